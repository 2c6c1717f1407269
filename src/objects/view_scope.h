#pragma once
// The view transform set for as long as a scope lasts, and the one before it
// put back at its end: the print loop sets the printer's view over the
// surface's, a test sets its own over none.
#include "objects/ctrl_object.h"

struct TView
{
    int32_t ScaleX = 0, ScaleY = 0, OriginX = 0, OriginY = 0;
    // The printer's canvas, or a canvas in its place; none on the screen.
    Canvas *Printer = nullptr;

    static TView Current();
    // Sets the view for good: the design surface's view stays in force after
    // it has painted, since the mouse maps positions through it.
    void Apply() const;
};

class TViewScope
{
public:
    explicit TViewScope(const TView &view);
    ~TViewScope();
    TViewScope(const TViewScope &) = delete;
    TViewScope &operator=(const TViewScope &) = delete;

    // Moves the label's bottom-left corner: the print loop's next position.
    void MoveOrigin(int32_t x, int32_t y);

private:
    TView m_before;
};
