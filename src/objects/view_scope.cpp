/*
 * Reads and sets the global scale, origin and printer canvas as one set; a scope saves the old set
 * before it applies its own.
 */
#include "objects/view_scope.h"

// A null canvas means not printing, as in Apply.
TView TView::Current() { return {::ScaleX, ::ScaleY, ::OriginX, ::OriginY, ::Printing ? PrinterCanvas : nullptr}; }

void TView::Apply() const
{
    ::ScaleX = ScaleX;
    ::ScaleY = ScaleY;
    ::OriginX = OriginX;
    ::OriginY = OriginY;
    ::Printing = Printer != nullptr;
    PrinterCanvas = Printer;
}

TViewScope::TViewScope(const TView &view) : m_before(TView::Current()) { view.Apply(); }

TViewScope::~TViewScope() { m_before.Apply(); }

void TViewScope::MoveOrigin(int32_t x, int32_t y)
{
    OriginX = x;
    OriginY = y;
}
