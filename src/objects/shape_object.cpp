/*
 * Draws a label's geometric shape and carries its fields to and from the design stream. Draw
 * insets the object's device box and passes it with the stored fields to DrawInto, which runs
 * DrawShape once to trace the fill path, if filled, and once more for the visible outline. Both
 * helpers are static and work from their arguments alone.
 */
#include "objects/shape_object.h"

#include "platform/canvas.h"
#include "platform/stream.h"

#include <algorithm>

TGeometricCtrlObject::TGeometricCtrlObject(RetainedPanel *owner) : TCtrlObject(owner)
{
    TypeCode = tcShape;
}

void TGeometricCtrlObject::DrawShape(Canvas &c, int32_t kind, uint32_t lineColor, const TRect &r)
{
    c.SetPenColor(lineColor);
    // The subtraction is done in 64 bits because a saturated box can span more than 32 bits hold.
    // Halves truncate: a box 5 wide gives hw 2, so an ellipse ends at Left + 4.
    const int hw = int((int64_t(r.Right) - r.Left) / 2), hh = int((int64_t(r.Top) - r.Bottom) / 2);
    switch (kind) {
    case skRectangle: c.Outline(r); break;
    case skRoundedRectangle:
        // Corners that would meet or cross shrink to half the side.
        c.RoundedOutline(r, std::min(ShapeCornerRadius, hw), std::min(ShapeCornerRadius, hh));
        break;
    case skEllipse: c.Ellipse(r.Left + hw, r.Bottom + hh, hw, hh); break;
    case skTriangle:
        c.Polygon(QPolygon({QPoint(r.Left, r.Bottom), QPoint(r.Left + hw, r.Top), QPoint(r.Right, r.Bottom)}));
        break;
    default: break;
    }
}

void TGeometricCtrlObject::DrawInto(Canvas &c, int32_t kind, uint32_t lineColor, bool filled, uint32_t fillColor,
                                    const TRect &r)
{
    if (filled) {
        c.BeginPath();
        DrawShape(c, kind, lineColor, r);
        c.EndPath();
        // The pen holds the fill colour just for FillPath; the DrawShape below sets the line
        // colour again.
        c.SetPenColor(fillColor);
        c.FillPath();
    }
    DrawShape(c, kind, lineColor, r);
}

void TGeometricCtrlObject::Draw()
{
    Canvas &c = GetCanvas();
    // One unit inside the object's rectangle, so that the outline stays clear
    // of the selection frame.
    const int64_t left = GetLeft(), bottom = GetBottom();
    // Left 100 with width 100 gives 101 to 199.
    const TRect r{Saturate(left + 1), Saturate(bottom + 1), Saturate(left + GetWidth() - 1),
                  Saturate(bottom + GetHeight() - 1)};
    c.SetLineStyle(LineStyle::Solid);
    c.SetMix(Mix::Overpaint);
    DrawInto(c, ShapeKind, LineColor, Filled, FillColor, r);
}

QString TGeometricCtrlObject::Caption() { return QStringLiteral("Shape"); }

void TGeometricCtrlObject::SaveToStream(Stream &s)
{
    TCtrlObject::SaveToStream(s);
    s.WriteInt32(int32_t(LineColor));
    s.WriteInt32(int32_t(FillColor));
    s.WriteInt32(ShapeKind);
    s.WriteBool(Filled);
}

// Reads must keep the order of the writes in SaveToStream.
void TGeometricCtrlObject::LoadFromStream(Stream &s)
{
    TCtrlObject::LoadFromStream(s);
    LineColor = uint32_t(s.ReadInt32());
    FillColor = uint32_t(s.ReadInt32());
    ShapeKind = s.ReadInt32();
    Filled = s.ReadBool();
}
