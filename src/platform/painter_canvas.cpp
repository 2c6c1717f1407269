#include "platform/painter_canvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

QPainterCanvas::QPainterCanvas(QPainter &painter) : m_painter(painter) {}

void QPainterCanvas::SetCharDirection(int dx, int dy)
{
    // A null vector has no direction; GPI takes it as the normal one.
    if (dx == 0 && dy == 0)
        dx = 1;
    m_dirX = dx;
    m_dirY = dy;
}

int QPainterCanvas::DeviceWidth() const
{
    return m_painter.device() ? m_painter.device()->width() : 0;
}

int QPainterCanvas::DeviceHeight() const
{
    return m_painter.device() ? m_painter.device()->height() : 0;
}

QRect QPainterCanvas::ToQt(const TRect &r) const
{
    const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const int bottom = std::min(r.Bottom, r.Top), top = std::max(r.Bottom, r.Top);
    return QRect(left, DeviceHeight() - 1 - top, right - left + 1, top - bottom + 1);
}

uint32_t QPainterCanvas::InvertedColor(int, int)
{
    return 0x000000;
}

bool QPainterCanvas::CanInvert() const
{
    // Vector engines (PDF, printer) accept raster operations without
    // honouring them; only the raster engine has pixels to flip.
    const QPaintEngine *engine = m_painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

std::optional<QColor> QPainterCanvas::Prepare(uint32_t color, int x, int y)
{
    if (!m_painter.isActive())
        return std::nullopt;
    // Only what differs from the painter's state is set: every change makes a
    // vector device write its graphics state again, a PDF file its clip path
    // and state for each call.
    if (!m_painter.transform().isIdentity())
        m_painter.resetTransform();
    if (m_painter.testRenderHint(QPainter::Antialiasing))
        m_painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_painter.brush().style() != Qt::NoBrush)
        m_painter.setBrush(Qt::NoBrush);
    QColor c;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    bool smoothText = true;
    if (m_mix == Mix::Invert && CanInvert()) {
        // XOR with white flips every bit of the pixel, so a second drawing
        // restores it; smoothed edges would not come back.
        mode = QPainter::RasterOp_SourceXorDestination;
        smoothText = false;
        c = Qt::white;
    } else {
        c = QColor::fromRgb(m_mix == Mix::Invert ? InvertedColor(x, y) : color);
    }
    if (m_painter.compositionMode() != mode)
        m_painter.setCompositionMode(mode);
    if (m_painter.testRenderHint(QPainter::TextAntialiasing) != smoothText)
        m_painter.setRenderHint(QPainter::TextAntialiasing, smoothText);
    if (m_clip || m_deviceClip) {
        QRegion region = m_deviceClip ? *m_deviceClip : QRegion(0, 0, DeviceWidth(), DeviceHeight());
        if (m_clip)
            region &= ToQt(*m_clip);
        // A painter begun again has lost its clip.
        if (!m_painter.hasClipping() || region != m_painterClip) {
            if (region.rectCount() == 1) {
                m_painter.setClipRect(region.boundingRect());
            } else {
                // Qt's raster engine ignores a region of several rectangles
                // that is set right after clipping was switched off; a plain
                // rectangle first switches it on properly.
                m_painter.setClipRect(QRect(0, 0, DeviceWidth(), DeviceHeight()));
                m_painter.setClipRegion(region);
            }
            m_painterClip = region;
        }
    } else if (m_painter.hasClipping()) {
        m_painter.setClipping(false);
    }
    return c;
}

void QPainterCanvas::FillQtRect(const QRect &r, uint32_t color, int x, int y)
{
    if (auto c = Prepare(color, x, y)) {
        m_painter.fillRect(r, *c);
        Drawn();
    }
}

QPainterPath QPainterCanvas::Segment(int x1, int y1, int x2, int y2) const
{
    // The pen square's centre at each end, lengthened by half the width at
    // both ends so that flat caps cover the end pixels and dashes stay put.
    const double w = std::max(1, m_penWidth), h = DeviceHeight();
    const QPointF p1(x1 + w / 2, h - y1 - w / 2), p2(x2 + w / 2, h - y2 - w / 2);
    const QPointF d = p2 - p1;
    const double length = std::hypot(d.x(), d.y());
    const QPointF half = length > 0 ? d * (w / 2 / length) : QPointF(w / 2, 0);
    QPainterPath path;
    path.moveTo(p1 - half);
    path.lineTo(p2 + half);
    return path;
}

void QPainterCanvas::StrokePath(const QPainterPath &path, int x, int y)
{
    auto c = Prepare(m_penColor, x, y);
    if (!c)
        return;
    QPen pen(*c, std::max(1, m_penWidth), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Pattern lengths count in pen widths: one pixel on, one off for dots.
    if (m_lineStyle == LineStyle::Dot)
        pen.setDashPattern({1, 1});
    else if (m_lineStyle == LineStyle::Dash)
        pen.setDashPattern({4, 2});
    m_painter.strokePath(path, pen);
    Drawn();
}

void QPainterCanvas::FillRect(const TRect &r)
{
    FillQtRect(ToQt(r), m_brushColor, std::min(r.Left, r.Right), std::min(r.Bottom, r.Top));
}

void QPainterCanvas::Outline(const TRect &r)
{
    const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const int bottom = std::min(r.Bottom, r.Top), top = std::max(r.Bottom, r.Top);
    if (m_tracing) {
        QPainterPath box;
        box.addRect(QRectF(QtPoint(left, top), QtPoint(right, bottom)));
        Figure(box, left, bottom);
        return;
    }
    // Four sides that share no pixel, so that an inverted outline inverts
    // its corners once. The sides between the bottom and top rows start
    // and end one pen width inside them.
    const int w = std::max(1, m_penWidth);
    StrokePath(Segment(left, bottom, right, bottom), left, bottom);
    if (top - bottom >= 2 * w) {
        StrokePath(Segment(right, bottom + w, right, top - w), left, bottom);
        if (right - left >= w)
            StrokePath(Segment(left, top - w, left, bottom + w), left, bottom);
    }
    if (top - bottom >= w)
        StrokePath(Segment(right, top, left, top), left, bottom);
}

void QPainterCanvas::Line(int x1, int y1, int x2, int y2)
{
    if (m_tracing) {
        if (m_path->elementCount() == 0)
            m_pathStart = QPoint(x1, y1);
        const QPointF half(0.5, -0.5);
        if (m_path->elementCount() == 0 || m_path->currentPosition() != QtPoint(x1, y1) + half)
            m_path->moveTo(QtPoint(x1, y1) + half);
        m_path->lineTo(QtPoint(x2, y2) + half);
        m_arcOpen = false;
        return;
    }
    if (x1 == x2 && y1 == y2) {
        const int w = std::max(1, m_penWidth);
        FillQtRect(QRect(x1, DeviceHeight() - y1 - w, w, w), m_penColor, x1, y1);
        return;
    }
    StrokePath(Segment(x1, y1, x2, y2), x1, y1);
}

void QPainterCanvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    auto c = Prepare(m_penColor, x, y);
    if (!c)
        return;
    m_painter.setPen(*c);
    m_painter.setFont(m_font);
    const QFontMetricsF fm(m_font, m_painter.device());
    // Qt draws at the baseline; the canvas point is the bottom of the cell.
    const QPointF origin(x, DeviceHeight() - y - QFontMetrics(m_font, m_painter.device()).descent());
    const bool upright = m_dirX > 0 && m_dirY == 0;
    if (upright) {
        // No transform, so that the next call need not undo one.
        m_painter.drawText(origin, text);
    } else if (m_charMode == 2) {
        m_painter.translate(origin);
        m_painter.rotate(-qRadiansToDegrees(std::atan2(double(m_dirY), double(m_dirX))));
        m_painter.drawText(QPointF(0, 0), text);
    } else {
        // Upright characters, each one advancing along the direction.
        const double length = std::hypot(double(m_dirX), double(m_dirY));
        const QPointF step(m_dirX / length, -m_dirY / length);
        double advance = 0;
        for (int i = 0; i < text.size(); ++i) {
            const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, n);
            m_painter.drawText(origin + step * advance, ch);
            advance += fm.horizontalAdvance(ch);
            i += n - 1;
        }
    }
    Drawn();
}

int QPainterCanvas::TextWidth(const QString &text)
{
    return QFontMetrics(m_font, m_painter.device()).horizontalAdvance(text);
}

int QPainterCanvas::TextHeight(const QString &)
{
    return QFontMetrics(m_font, m_painter.device()).height();
}

void QPainterCanvas::Figure(const QPainterPath &corners, int x, int y, Qt::PenJoinStyle join, Qt::PenCapStyle cap)
{
    if (m_tracing) {
        if (m_path->elementCount() == 0)
            m_pathStart = QPoint(x, y);
        m_path->addPath(corners.translated(0.5, -0.5));
        m_arcOpen = false;
        return;
    }
    auto c = Prepare(m_penColor, x, y);
    if (!c)
        return;
    // The band the pen sweeps, filled as one area: Qt's thin-pen stroker
    // would draw a curve piece by piece and invert the joints twice.
    const int w = std::max(1, m_penWidth);
    QPainterPathStroker band;
    // A tenth of a pixel wider than the pen and curves followed closely, so
    // that the rasteriser's rounding drops no pixel that the middle of the
    // pen passes over: the outline has no gaps.
    band.setWidth(w + 0.1);
    band.setCurveThreshold(0.01);
    band.setCapStyle(cap);
    band.setJoinStyle(join);
    if (m_lineStyle == LineStyle::Dot)
        band.setDashPattern(QList<qreal>{1, 1});
    else if (m_lineStyle == LineStyle::Dash)
        band.setDashPattern(QList<qreal>{4, 2});
    m_painter.fillPath(band.createStroke(corners.translated(w / 2.0, -w / 2.0)), *c);
    Drawn();
}

void QPainterCanvas::RoundedOutline(const TRect &r, int rx, int ry)
{
    const int left = std::min(r.Left, r.Right), right = std::max(r.Left, r.Right);
    const int bottom = std::min(r.Bottom, r.Top), top = std::max(r.Bottom, r.Top);
    // Qt takes radii beyond half the box as half of it.
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0 || left == right || bottom == top) {
        Outline(r);
        return;
    }
    QPainterPath box;
    box.addRoundedRect(QRectF(QtPoint(left, top), QtPoint(right, bottom)), rx, ry, Qt::AbsoluteSize);
    Figure(box, left, bottom);
}

void QPainterCanvas::Ellipse(int cx, int cy, int rx, int ry)
{
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        // Flat: the line across it (a closed flat curve has no ends to cover).
        Line(cx - rx, cy - ry, cx + rx, cy + ry);
        return;
    }
    QPainterPath ellipse;
    ellipse.addEllipse(QtPoint(cx, cy), rx, ry);
    Figure(ellipse, cx - rx, cy);
}

void QPainterCanvas::Polygon(const QPolygon &points)
{
    if (points.isEmpty())
        return;
    if (points.size() == 1) {
        Line(points[0].x(), points[0].y(), points[0].x(), points[0].y());
        return;
    }
    QPainterPath polygon(QtPoint(points[0].x(), points[0].y()));
    for (qsizetype i = 1; i < points.size(); ++i)
        polygon.lineTo(QtPoint(points[i].x(), points[i].y()));
    polygon.closeSubpath();
    // Round joins keep sharp corners from poking out beyond their points.
    Figure(polygon, points[0].x(), points[0].y(), Qt::RoundJoin);
}

void QPainterCanvas::BeginPath()
{
    m_path = QPainterPath();
    m_path->setFillRule(Qt::OddEvenFill);
    m_tracing = true;
    m_arcOpen = false;
}

void QPainterCanvas::EndPath() { m_tracing = false; }

void QPainterCanvas::FillPath()
{
    if (!m_path)
        return;
    const QPainterPath path = *m_path;
    m_path.reset();
    m_tracing = false;
    if (path.isEmpty())
        return;
    auto c = Prepare(m_penColor, m_pathStart.x(), m_pathStart.y());
    if (!c)
        return;
    m_painter.fillPath(path, *c);
    Drawn();
}

void QPainterCanvas::Arc(int cx, int cy, int rx, int ry, double start, double sweep)
{
    if (sweep == 0 || !std::isfinite(start) || !std::isfinite(sweep))
        return;
    if (rx == 0 && ry == 0) {
        Line(cx, cy, cx, cy);
        return;
    }
    const bool whole = std::abs(sweep) >= 360;
    if (whole)
        sweep = 360;
    start = std::fmod(start, 360.0);
    // A polyline fine enough (about two pixels a piece) that no pixel of the
    // curve is missed; negative radii mirror it as the formula does.
    const double reach = std::max(std::abs(rx), std::abs(ry));
    const int pieces = std::clamp(int(std::ceil(std::abs(sweep) / 180.0 * M_PI * reach / 2)), 8, 4096);
    const QPointF centre = QtPoint(cx, cy);
    QPainterPath arc;
    for (int i = 0; i <= pieces; ++i) {
        const double a = qDegreesToRadians(start + sweep * i / pieces);
        const QPointF p = centre + QPointF(rx * std::sin(a), -ry * std::cos(a));
        if (i == 0)
            arc.moveTo(p);
        else
            arc.lineTo(p);
    }
    if (whole)
        arc.closeSubpath();
    if (m_tracing && m_arcOpen) {
        // Joined to the arc before it by a straight line, so that two arcs
        // enclose a band.
        m_path->connectPath(arc.translated(0.5, -0.5));
    } else {
        // Square caps cover the end pixels, as a line's lengthened ends do.
        Figure(arc, cx, cy, Qt::RoundJoin, whole ? Qt::FlatCap : Qt::SquareCap);
    }
    if (m_tracing)
        m_arcOpen = !whole;
}

void QPainterCanvas::StretchBitmap(const TRect &r, const QImage &image)
{
    if (image.isNull())
        return;
    if (!Prepare(0, std::min(r.Left, r.Right), std::min(r.Bottom, r.Top)))
        return;
    // A picture is copied, not mixed with the pen; pixels are repeated or
    // dropped, never blended, as the label's printer would show them.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_painter.testRenderHint(QPainter::SmoothPixmapTransform))
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(ToQt(r), image);
    Drawn();
}
