#include "objects/ctrl_object.h"

#include "objects/font_descr.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/paper_metrics.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"

#include <cmath>
#include <limits>

int32_t ScaleX = 0, ScaleY = 0, OriginX = 0, OriginY = 0;
bool Printing = false;
Canvas *PrinterCanvas = nullptr;

// The rounding below takes 2^63 as the value whose neighbours are one apart.
static_assert(std::numeric_limits<long double>::digits == 64, "RoundToInt needs a 64-bit long double mantissa");

int32_t RoundToInt(long double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0L)
        return INT32_MAX;
    if (v <= -2147483648.0L)
        return INT32_MIN;
    // Every draw converts each object's place through here, so neither a
    // library call nor a change of the FPU's rounding mode, which a plain
    // conversion of a long double makes twice. Adding and taking away 2^63
    // rounds the magnitude to the nearest whole number with ties to even,
    // exactly for values of this size; a tie that went down goes up. The
    // whole number is exact in a double, whose conversion truncates without
    // a mode.
    const long double magnitude = v < 0 ? -v : v;
    long double whole = (magnitude + 0x1p63L) - 0x1p63L;
    if (magnitude - whole == 0.5L)
        whole += 1;
    const int64_t rounded = int64_t(double(whole));
    return int32_t(v < 0 ? -rounded : rounded);
}

// Round(v × (scale / 100) / 100).
int32_t ToDevice(int32_t v, int32_t scale)
{
    const long double factor = (long double)scale / 100;
    return RoundToInt((long double)v * factor / 100);
}

namespace {

// Label length of a device length; a scale of 0 (no view yet) gives 0.
int32_t FromDevice(int64_t px, int32_t scale)
{
    if (scale == 0)
        return 0;
    const long double factor = (long double)scale / 100;
    return RoundToInt((long double)px / factor * 100);
}

} // namespace

int32_t Saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

TCtrlObject::TCtrlObject(RetainedPanel *owner) : Owner(owner)
{
    SetLeft(100);
    SetBottom(100);
    SetWidth(100);
    SetHeight(100);
}

void TCtrlObject::Draw() { throw EAbstractError(QStringLiteral("Abstract method called")); }

bool TCtrlObject::PaintsOver(TRect &) const { return false; }

QString TCtrlObject::Caption() { throw EAbstractError(QStringLiteral("Abstract method called")); }

void TCtrlObject::LoadFromStream(Stream &s)
{
    RecordVersion = s.ReadInt32();
    X = s.ReadInt32();
    Y = s.ReadInt32();
    H = s.ReadInt32();
    W = s.ReadInt32();
}

void TCtrlObject::SaveToStream(Stream &s)
{
    s.WriteInt32(TypeCode);
    s.WriteInt32(RecordVersion);
    s.WriteInt32(X);
    s.WriteInt32(Y);
    s.WriteInt32(H);
    s.WriteInt32(W);
}

bool TCtrlObject::Edit() { return true; }
bool TCtrlObject::KeyPress(char32_t) { return false; }
bool TCtrlObject::ScanKey(int32_t &) { return false; }

int32_t TCtrlObject::GetLeft() const { return Saturate(int64_t(ToDevice(X, ScaleX)) + OriginX); }
int32_t TCtrlObject::GetBottom() const { return Saturate(int64_t(ToDevice(Y, ScaleY)) + OriginY); }
int32_t TCtrlObject::GetWidth() const { return ToDevice(W, ScaleX); }
int32_t TCtrlObject::GetHeight() const { return ToDevice(H, ScaleY); }

void TCtrlObject::SetLeft(int32_t px) { X = FromDevice(int64_t(px) - OriginX, ScaleX); }
void TCtrlObject::SetBottom(int32_t px) { Y = FromDevice(int64_t(px) - OriginY, ScaleY); }
void TCtrlObject::SetWidth(int32_t px) { W = FromDevice(px, ScaleX); }
void TCtrlObject::SetHeight(int32_t px) { H = FromDevice(px, ScaleY); }

void TCtrlObject::GetRect(TRect &r) const
{
    r.Left = GetLeft();
    r.Bottom = GetBottom();
    r.Right = Saturate(int64_t(GetLeft()) + GetWidth());
    r.Top = Saturate(int64_t(GetBottom()) + GetHeight());
}

TRect TCtrlObject::GetRect() const
{
    TRect r;
    GetRect(r);
    return r;
}

void TCtrlObject::SetRect(TRect r)
{
    SetLeft(r.Left);
    SetBottom(r.Bottom);
    SetWidth(Saturate(int64_t(r.Right) - GetLeft()));
    SetHeight(Saturate(int64_t(r.Top) - GetBottom()));
}

bool TCtrlObject::ContainsPoint(int32_t x, int32_t y) const
{
    const int64_t l = GetLeft(), b = GetBottom();
    return l <= x && x <= l + GetWidth() && b <= y && y <= b + GetHeight();
}

void TCtrlObject::Invalidate()
{
    if (Owner)
        Owner->Invalidate(GetRect());
}

void TCtrlObject::InvertFrame()
{
    if (!Owner)
        return;
    Canvas &c = Owner->GetCanvas();
    TRect r = GetRect();
    // The rectangle widened by one at the right and top: the border runs along
    // the columns left and right and the rows bottom and top of the object.
    c.SetPenWidth(1);
    c.SetLineStyle(LineStyle::Solid);
    c.SetMix(Mix::Invert);
    c.Outline(r);
    c.SetMix(Mix::Overpaint);
}

bool TCtrlObject::DrawsOnPrinter() { return Printing && PrinterCanvas; }

Canvas &TCtrlObject::GetCanvas()
{
    if (DrawsOnPrinter())
        return *PrinterCanvas;
    return Owner->GetCanvas();
}

QFont TCtrlObject::DrawingFont(const TFontDescr &font)
{
    const QFont printed = font.GetFont();
    if (DrawsOnPrinter())
        return printed;
    // The last font made is given again while the font and the view stay:
    // the same font object is known at once by the caches of the canvas,
    // where a new one would be compared field by field.
    struct Made
    {
        QFont Printed, Drawn;
        decltype(ScaleX) X = 0;
        decltype(ScaleY) Y = 0;
    };
    static Made last;
    if (last.X != ScaleX || last.Y != ScaleY || last.Printed != printed) {
        // The PDF queue's size of the font, in its dots, taken to the view.
        const long double dots = PaperFontDots(printed), paper = PaperScale();
        last = Made{printed, FontOfPixels(printed, double(dots * ScaleY / paper), double(dots * ScaleX / paper)), ScaleX, ScaleY};
    }
    return last.Drawn;
}
