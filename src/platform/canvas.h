#pragma once
// GPI-style drawing on any paint device, in device units with the origin at
// the bottom left and y growing upward. Objects, the design surface, dialog
// previews and the printer all draw through it, so one object draws the same
// way on every device.
#include "platform/rect.h"

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <cstdint>

enum class LineStyle { Solid, Dot, Dash };
// Overpaint draws normally; Invert inverts every pixel drawn, so that drawing
// the same thing twice restores the picture.
enum class Mix { Overpaint, Invert };

class Canvas
{
public:
    virtual ~Canvas() = default;

    // Pen, brush and font. Colours are 0x00RRGGBB.
    virtual void SetPenColor(uint32_t rgb) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetLineStyle(LineStyle style) = 0;
    virtual void SetMix(Mix mix) = 0;
    virtual void SetBrushColor(uint32_t rgb) = 0;
    virtual void SetFont(const QFont &font) = 0;
    // Direction of the baseline: (1, 0) normal, (0, -1) reads downward, (0, 1) upward.
    virtual void SetCharDirection(int dx, int dy) = 0;
    // 1: characters upright; 2: each character turns with the direction.
    virtual void SetCharMode(int mode) = 0;

    // A box filled with the brush colour, its edges included: the columns
    // left..right and rows bottom..top.
    virtual void FillRect(const TRect &r) = 0;
    // The outline of the box from (left, bottom) to (right, top), drawn with the pen.
    virtual void Outline(const TRect &r) = 0;
    // A line with the pen; a line of zero length is one dot of the pen's width.
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // Text whose character cell has its bottom at Y: the baseline lies one
    // maximum descender above it, along the character direction.
    virtual void TextOut(int x, int y, const QString &text) = 0;
    virtual int TextWidth(const QString &text) = 0;
    virtual int TextHeight(const QString &text) = 0;

    // Clipping to a rectangle, edges included; cleared by ClearClip.
    virtual void SetClip(const TRect &r) = 0;
    virtual void ClearClip() = 0;

    // The drawable size in device units.
    virtual int DeviceWidth() const = 0;
    virtual int DeviceHeight() const = 0;

    // Figures, drawn with the pen like Outline. A box from (left, bottom) to
    // (right, top) whose corners are quarter ellipses of radii Rx and Ry; a
    // radius beyond half the box's size is taken as half of it.
    virtual void RoundedOutline(const TRect &r, int rx, int ry) = 0;
    // The ellipse with centre (Cx, Cy) and radii Rx and Ry: it reaches the
    // columns cx - rx and cx + rx and the rows cy - ry and cy + ry.
    virtual void Ellipse(int cx, int cy, int rx, int ry) = 0;
    // The closed outline through the points, back to the first.
    virtual void Polygon(const QPolygon &points) = 0;
    // Paths. Between BeginPath and EndPath, Line, Outline, RoundedOutline,
    // Ellipse, Polygon and Arc draw nothing and trace their figure into the path
    // instead (a line that starts where the last one ended continues it).
    // FillPath fills the inside of the path by the alternate rule in the pen
    // colour and then drops the path. The path runs through the middle of
    // its outline's pixels, which the fill may or may not reach: a figure
    // drawn over the fill covers them.
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    virtual void FillPath() = 0;
    // Areas. Between BeginArea and FillArea, Line, Outline, RoundedOutline,
    // Ellipse, Polygon and Arc draw nothing one by one: FillArea then fills
    // the pixels they would all have covered at once, in the pen colour, as
    // one figure.
    virtual void BeginArea() = 0;
    virtual void FillArea() = 0;
    // The elliptic arc through the points (cx + rx sin a, cy + ry cos a) for
    // a from Start over Sweep degrees, angles counted clockwise from straight
    // up (a negative sweep runs the other way), drawn with the pen like Line.
    // A sweep of 360 or more is the whole ellipse, one of 0 draws nothing.
    // Negative radii mirror the arc, as the formula says. In a path, an arc
    // that follows an open arc is joined to its end by a straight line, so
    // that an arc out and one back enclose a band; the fill closes it.
    virtual void Arc(int cx, int cy, int rx, int ry, double start, double sweep) = 0;

    // The image stretched over the box from (left, bottom) to (right, top),
    // edges included, its first row at the top; each device pixel takes the
    // image pixel under it. It is drawn over what is there, whatever the
    // pen's mix, and keeps to the clip.
    virtual void StretchBitmap(const TRect &r, const QImage &image) = 0;

    // Drawing painted over. Covering gives the area of the device that is
    // painted over wholly once the box is too, where covered already is.
    // SetHidden names such an area for the drawing that follows: all of it
    // will be painted over, so a canvas may leave out any drawing that lies
    // wholly inside. A canvas that keeps what is drawn, rather than pixels,
    // covers and hides nothing.
    virtual QRegion Covering(const QRegion &covered, const TRect &) const { return covered; }
    virtual void SetHidden(const QRegion &) {}
};
