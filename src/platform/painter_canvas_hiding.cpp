// Drawing left out where what follows paints over it: only pixels that are
// painted over wholly, so that the picture is the same.
#include "platform/painter_canvas.h"

namespace {

bool Inside(const QRect &r, const QRegion &area)
{
    if (!area.boundingRect().contains(r))
        return false;
    // A region is kept as bands of rows, each of boxes side by side that
    // neither touch nor overlap, top band first: the rows of r are inside
    // when each band they cross holds a box as wide as r, with no rows
    // missing between them.
    int row = r.top();
    for (const QRect &box : area) {
        if (box.bottom() < row)
            continue;
        if (box.top() > row)
            return false;
        if (box.left() <= r.left() && box.right() >= r.right()) {
            row = box.bottom() + 1;
            if (row > r.bottom())
                return true;
        }
    }
    return false;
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
