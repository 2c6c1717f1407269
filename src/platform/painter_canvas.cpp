#include "platform/painter_canvas.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

QPainterCanvas::QPainterCanvas(QPainter &painter, int shapedTexts, qsizetype keptBytes, qsizetype shapedBytes)
    : m_painter(painter), m_shaped(shapedBytes), m_leastShapedCost(std::max<qsizetype>(1, shapedBytes / std::max(1, shapedTexts))),
      m_kept(keptBytes)
{
}

namespace {

// Pattern lengths count in pen widths: one pixel on, one off for dots.
QList<qreal> DashPattern(LineStyle style)
{
    switch (style) {
    case LineStyle::Dot: return {1, 1};
    case LineStyle::Dash: return {4, 2};
    default: return {};
    }
}

// An arc is drawn as a polyline of at least this many pieces and at most
// the other.
constexpr int MinArcPieces = 8, MaxArcPieces = 4096;

} // namespace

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
    if (Hidden(r))
        return;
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
    QPen pen(QColor(), std::max(1, m_penWidth), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (m_lineStyle != LineStyle::Solid)
        pen.setDashPattern(DashPattern(m_lineStyle));
    if (m_area) {
        AddToArea([pen, path] { return QPainterPathStroker(pen).createStroke(path); }, x, y);
        return;
    }
    // Joins and caps reach at most a pen's width past the path.
    const int w = pen.width();
    if (Hidden(path.controlPointRect().adjusted(-w, -w, w, w)))
        return;
    auto c = Prepare(m_penColor, x, y);
    if (!c)
        return;
    pen.setColor(*c);
    // The painter keeps the pen, so that a vector device writes it once for
    // a run of figures in it.
    if (m_painter.pen() != pen)
        m_painter.setPen(pen);
    m_painter.drawPath(path);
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
    const int w = std::max(1, m_penWidth);
    if (!CanInvert() && m_lineStyle == LineStyle::Solid && top - bottom >= 2 * w && right - left >= w) {
        // The same ring in one stroke: a vector device writes one figure
        // and one pen rather than four.
        const double h = DeviceHeight();
        QPainterPath ring;
        ring.addRect(QRectF(QPointF(left + w / 2.0, h - top - w / 2.0), QPointF(right + w / 2.0, h - bottom - w / 2.0)));
        StrokePath(ring, left, bottom);
        return;
    }
    // Four sides that share no pixel, so that an inverted outline inverts
    // its corners once. The sides between the bottom and top rows start
    // and end one pen width inside them.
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
        if (m_area) {
            const QRect square(x1, DeviceHeight() - y1 - w, w, w);
            AddToArea([square] {
                QPainterPath path;
                path.addRect(square);
                return path;
            }, x1, y1);
            return;
        }
        FillQtRect(QRect(x1, DeviceHeight() - y1 - w, w, w), m_penColor, x1, y1);
        return;
    }
    StrokePath(Segment(x1, y1, x2, y2), x1, y1);
}

void QPainterCanvas::Figure(const QPainterPath &corners, int x, int y, Qt::PenJoinStyle join, Qt::PenCapStyle cap,
                            std::initializer_list<double> key)
{
    if (m_tracing) {
        if (m_path->elementCount() == 0)
            m_pathStart = QPoint(x, y);
        m_path->addPath(corners.translated(0.5, -0.5));
        m_arcOpen = false;
        return;
    }
    if (m_area) {
        const int w = std::max(1, m_penWidth);
        AddToArea([this, corners, w, join, cap] { return Band(corners, w, join, cap); }, x, y, key);
        return;
    }
    // The band lies half a pen off its corners, and a mitred join reaches
    // at most a pen's width past them.
    const int w = std::max(1, m_penWidth);
    if (Hidden(corners.controlPointRect().adjusted(-2 * w, -2 * w, 2 * w, 2 * w)))
        return;
    auto c = Prepare(m_penColor, x, y);
    if (!c)
        return;
    m_painter.fillPath(Band(corners, std::max(1, m_penWidth), join, cap), *c);
    Drawn();
}

void QPainterCanvas::BeginArea() { m_area = GatheredArea(); }

void QPainterCanvas::AddToArea(std::function<QPainterPath()> band, int x, int y, std::initializer_list<double> key)
{
    if (m_area->Bands.empty())
        m_area->Start = QPoint(x, y);
    m_area->Bands.push_back(std::move(band));
    if (key.size() == 0) {
        m_area->Keyed = false;
        return;
    }
    // The figure's point counts from the area's first one, so that the same
    // area moved elsewhere is the same.
    const double at[2] = {double(x - m_area->Start.x()), double(y - m_area->Start.y())};
    m_area->Key.append(reinterpret_cast<const char *>(at), sizeof at);
    for (const double v : key)
        m_area->Key.append(reinterpret_cast<const char *>(&v), sizeof v);
}

namespace {

// Adds a band to an area filled by the winding rule. Every band must wind
// the same way, or two that overlap would cancel out where they meet.
void AddBand(QPainterPath &area, const QPainterPath &band)
{
    double twiceArea = 0;
    for (const QPolygonF &polygon : band.toSubpathPolygons())
        for (qsizetype i = 0, n = polygon.size(); i < n; ++i) {
            const QPointF &a = polygon[i], &b = polygon[(i + 1) % n];
            twiceArea += a.x() * b.y() - b.x() * a.y();
        }
    area.addPath(twiceArea < 0 ? band.toReversed() : band);
}

} // namespace

void QPainterCanvas::FillArea()
{
    if (!m_area)
        return;
    GatheredArea area = std::move(*m_area);
    m_area.reset();
    if (area.Bands.empty())
        return;
    auto c = Prepare(m_penColor, area.Start.x(), area.Start.y());
    if (!c)
        return;
    const auto gathered = [&] {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const auto &band : area.Bands)
            AddBand(path, band());
        return path;
    };
    if (!CanInvert() || m_mix == Mix::Invert) {
        const QPainterPath path = gathered();
        if (Hidden(path.controlPointRect()))
            return;
        m_painter.fillPath(path, *c);
        Drawn();
        return;
    }
    // On pixels a pixel belongs to the area when it belongs to one of its
    // bands, so they are filled one by one: the same pixels, without making
    // one path of them all. The area is filled once into an image and copied
    // while the same figures are drawn in the same colour, moved by whole
    // pixels, without sweeping its bands again.
    const QRgb rgba = c->rgba();
    area.Key.append(reinterpret_cast<const char *>(&rgba), sizeof rgba);
    const QPoint anchor = QtPoint(area.Start.x(), area.Start.y()).toPoint();
    const KeptArea *kept = area.Keyed ? m_keptAreas.object(area.Key) : nullptr;
    if (!kept) {
        // Kept only when filled a second time, as texts are.
        const size_t hash = qHash(area.Key);
        const bool again = area.Keyed && m_seenAreas.object(hash);
        if (area.Keyed && !again)
            m_seenAreas.insert(hash, new char(0));
        std::vector<QPainterPath> bands;
        QRectF box;
        for (const auto &band : area.Bands) {
            bands.push_back(band());
            box |= bands.back().boundingRect();
        }
        const QRect bounds = box.toAlignedRect().adjusted(-1, -1, 1, 1);
        if (Hidden(bounds))
            return;
        if (!again || qint64(bounds.width()) * bounds.height() * 4 > m_keptAreas.maxCost()) {
            for (const QPainterPath &band : bands)
                m_painter.fillPath(band, *c);
            Drawn();
            return;
        }
        QImage filled(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        filled.fill(Qt::transparent);
        QPainter fill(&filled);
        for (const QPainterPath &band : bands)
            fill.fillPath(band.translated(-bounds.topLeft()), *c);
        fill.end();
        auto *made = new KeptArea{Pieces(filled, bounds.topLeft() - anchor), bounds.translated(-anchor)};
        qsizetype bytes = 0;
        for (const auto &piece : made->Pieces)
            bytes += piece.second.sizeInBytes() + qsizetype(sizeof piece);
        m_keptAreas.insert(area.Key, made, bytes);
        kept = made;
    } else if (Hidden(kept->Bounds.translated(anchor))) {
        return;
    }
    for (const auto &[corner, pixels] : kept->Pieces)
        m_painter.drawImage(anchor + corner, pixels);
    Drawn();
}

QPainterPath QPainterCanvas::Band(const QPainterPath &corners, int w, Qt::PenJoinStyle join, Qt::PenCapStyle cap) const
{
    // The band the pen sweeps, filled as one area: Qt's thin-pen stroker
    // would draw a curve piece by piece and invert the joints twice.
    QPainterPathStroker band;
    // A tenth of a pixel wider than the pen and curves followed closely, so
    // that the rasteriser's rounding drops no pixel that the middle of the
    // pen passes over: the outline has no gaps.
    band.setWidth(w + 0.1);
    band.setCurveThreshold(0.01);
    band.setCapStyle(cap);
    band.setJoinStyle(join);
    if (m_lineStyle != LineStyle::Solid)
        band.setDashPattern(DashPattern(m_lineStyle));
    return band.createStroke(corners.translated(w / 2.0, -w / 2.0));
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
    if (m_tracing) {
        QPainterPath ellipse;
        ellipse.addEllipse(QtPoint(cx, cy), rx, ry);
        Figure(ellipse, cx - rx, cy);
        return;
    }
    // The band depends on the radii and the pen alone: it is swept once and
    // moved to each centre.
    const int w = std::max(1, m_penWidth);
    const auto key = std::make_tuple(rx, ry, w, int(m_lineStyle));
    if (m_ellipseBand.first != key) {
        QPainterPath ellipse;
        ellipse.addEllipse(QPointF(0, 0), rx, ry);
        m_ellipseBand = {key, Band(ellipse, w, Qt::MiterJoin, Qt::FlatCap)};
    }
    const QPointF centre = QtPoint(cx, cy);
    if (m_area) {
        AddToArea([band = m_ellipseBand.second, centre] { return band.translated(centre); }, cx, cy,
                  {2, double(rx), double(ry), double(w), double(m_lineStyle)});
        return;
    }
    if (Hidden(m_ellipseBand.second.controlPointRect().translated(centre)))
        return;
    auto c = Prepare(m_penColor, cx - rx, cy);
    if (!c)
        return;
    if (!CanInvert() || m_mix == Mix::Invert) {
        m_painter.fillPath(m_ellipseBand.second.translated(centre), *c);
        Drawn();
        return;
    }
    // On pixels the band is filled once into an image, moved by whole pixels
    // as the path would be, and copied to each centre: the same pixels, with
    // nothing of the path to rasterise again.
    EllipsePixels &kept = m_ellipsePixels;
    if (kept.Band != key || kept.Color != c->rgba()) {
        const QRect bounds = m_ellipseBand.second.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        kept.Band = key;
        kept.Color = c->rgba();
        kept.Corner = bounds.topLeft();
        kept.Pixels = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        kept.Pixels.fill(Qt::transparent);
        QPainter band(&kept.Pixels);
        band.fillPath(m_ellipseBand.second.translated(-kept.Corner), *c);
    }
    m_painter.drawImage(centre.toPoint() + kept.Corner, kept.Pixels);
    Drawn();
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
    if (path.isEmpty() || Hidden(path.controlPointRect()))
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
    const int pieces = std::clamp(int(std::ceil(std::abs(sweep) / 180.0 * M_PI * reach / 2)), MinArcPieces, MaxArcPieces);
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
        const Qt::PenCapStyle cap = whole ? Qt::FlatCap : Qt::SquareCap;
        Figure(arc, cx, cy, Qt::RoundJoin, cap,
               {1, double(rx), double(ry), start, sweep, double(std::max(1, m_penWidth)), double(m_lineStyle)});
    }
    if (m_tracing)
        m_arcOpen = !whole;
}

void QPainterCanvas::StretchBitmap(const TRect &r, const QImage &image)
{
    if (image.isNull() || Hidden(ToQt(r)))
        return;
    if (!Prepare(0, std::min(r.Left, r.Right), std::min(r.Bottom, r.Top)))
        return;
    // A picture is copied, not mixed with the pen; pixels are repeated or
    // dropped, never blended, as the label's printer would show them.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_painter.testRenderHint(QPainter::SmoothPixmapTransform))
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect target = ToQt(r);
    // A vector device keeps the picture as it is; pixels take it stretched
    // once, which samples the same source pixels for each target pixel.
    if (CanInvert() && qint64(target.width()) * target.height() <= MaxStretchedPixels)
        m_painter.drawImage(target.topLeft(), Stretched(image, target.size()));
    else
        m_painter.drawImage(target, image);
    Drawn();
}
