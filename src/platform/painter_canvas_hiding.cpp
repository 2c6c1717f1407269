// Drawing left out where what follows paints over it: only pixels that are
// painted over wholly, so that the picture is the same.
#include "platform/painter_canvas.h"

namespace {

bool Inside(const QRect &r, const QRegion &area)
{
    if (area.isEmpty())
        return false;
    // Most often the area is one box: a layout's pictures soon cover it whole.
    if (area.rectCount() == 1)
        return area.boundingRect().contains(r);
    return QRegion(r).subtracted(area).isEmpty();
}

} // namespace

QRegion QPainterCanvas::Covering(const QRegion &covered, const TRect &box) const
{
    if (!CanInvert())
        return covered;
    // A pixel in from every edge, so that nothing hangs on how an edge of
    // the figure that covers rounds.
    const QRect inner = ToQt(box).adjusted(1, 1, -1, -1);
    if (inner.isEmpty() || Inside(inner, covered))
        return covered;
    return covered.united(inner);
}

bool QPainterCanvas::Hidden(const QRectF &extent) const
{
    // Two pixels round the extent: a glyph's smoothing, or a figure's pixels
    // rounded outward, may reach beyond its box.
    return !m_hidden.isEmpty() && CanInvert() && Inside(extent.toAlignedRect().adjusted(-2, -2, 2, 2), m_hidden);
}
