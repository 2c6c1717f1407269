// What the painter canvas keeps between calls: texts shaped per font, texts
// and areas as pixels, pictures as stretched.
#include "platform/painter_canvas.h"

#include "platform/fonts.h"
#include "platform/resolution.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

QPainterCanvas::ShapedFont &QPainterCanvas::Shapes()
{
    const QPaintDevice *device = m_painter.device();
    const QSize dpi = device ? QSize(device->logicalDpiX(), device->logicalDpiY()) : QSize();
    if (dpi != m_shapesDpi) {
        m_shapes.clear();
        m_shaped.clear();
        m_kept.Clear();
        m_shapesDpi = dpi;
        m_lastShapes = nullptr;
    }
    if (m_lastShapes && m_lastFont == m_font)
        return *m_lastShapes;
    if (m_shapes.size() >= MaxShapedFonts && !m_shapes.contains(m_font)) {
        // The texts shaped and kept in them go too: no font will have their
        // serials again.
        m_shapes.clear();
        m_shaped.clear();
        m_kept.Clear();
    }
    std::shared_ptr<ShapedFont> &font = m_shapes[m_font];
    if (!font) {
        font = std::make_shared<ShapedFont>();
        font->Serial = ++m_fontSerials;
        const QFontMetrics fm(m_font, m_painter.device());
        font->Height = fm.height();
        font->Descent = fm.descent();
        // Qt fills glyphs larger than those it keeps as images as outlines.
        font->Outlined = device && FontPixelSize(m_font, device->logicalDpiY()) > MaxImagedGlyphPixels;
    }
    m_lastFont = m_font;
    m_lastShapes = font.get();
    return *font;
}

bool QPainterCanvas::IsShaped(const QString &text) const
{
    const auto font = m_shapes.constFind(m_font);
    return font != m_shapes.cend() && m_shaped.contains(std::make_pair((*font)->Serial, text));
}

QRectF QPainterCanvas::GlyphInk(QHash<std::pair<QRawFont, quint32>, QRectF> &kept, const QRawFont &font, quint32 glyph) const
{
    const auto key = std::make_pair(font, glyph);
    if (auto it = kept.constFind(key); it != kept.cend())
        return *it;
    // Pixels take what a glyph's box in whole pixels holds; a vector device
    // draws the outline itself.
    const QRectF ink = CanInvert() ? font.boundingRect(glyph) : font.pathForGlyph(glyph).boundingRect();
    kept.insert(key, ink);
    return ink;
}

QPainterCanvas::ShapedGlyphs QPainterCanvas::Shape(ShapedFont &font, const QString &text, int &width) const
{
    // One line laid out as QPainter::drawText lays it out: the same glyphs
    // at the same places, and as wide as QFontMetrics measures it.
    QTextLayout layout(text, m_font, m_painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(m_painter.layoutDirection());
    layout.setTextOption(option);
    // Kept through endLayout, or the glyph runs would shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    width = qRound(line.horizontalAdvance());
    ShapedGlyphs shaped;
    shaped.Runs = layout.glyphRuns();
    for (QGlyphRun &run : shaped.Runs) {
        QList<QPointF> at = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont raw = run.rawFont();
        for (qsizetype i = 0; i < at.size(); ++i) {
            at[i].ry() -= line.ascent();
            shaped.Ink |= GlyphInk(font.GlyphInk, raw, glyphs[i]).translated(at[i]);
        }
        run.setPositions(at);
    }
    return shaped;
}

QPainterCanvas::ShapedText &QPainterCanvas::ShapedOf(ShapedFont &font, const QString &text)
{
    if (ShapedText *kept = m_shaped.object(std::make_pair(font.Serial, text)))
        return *kept;
    ShapedText shaped;
    if (!PlainText(text))
        shaped.Width = QFontMetrics(m_font, m_painter.device()).horizontalAdvance(text);
    else
        // Measured by shaping it for drawing: a text is measured before it
        // is drawn, and then drawn without shaping it again.
        shaped.Glyphs = Shape(font, text, shaped.Width);
    return *KeepShaped(font, text, std::move(shaped));
}

QPainterCanvas::ShapedGlyphs *QPainterCanvas::Glyphs(ShapedFont &font, const QString &text)
{
    return PlainText(text) ? &*ShapedOf(font, text).Glyphs : nullptr;
}

QPainterCanvas::ShapedText *QPainterCanvas::KeepShaped(const ShapedFont &font, const QString &text, ShapedText shaped)
{
    // What the text, its glyphs and the bookkeeping take.
    qsizetype bytes = 256 + text.size() * qsizetype(sizeof(QChar));
    if (shaped.Glyphs)
        for (const QGlyphRun &run : shaped.Glyphs->Runs)
            bytes += 160 + run.glyphIndexes().size() * qsizetype(sizeof(quint32) + sizeof(QPointF));
    bytes = std::max(bytes, m_leastShapedCost);
    if (bytes > m_shaped.maxCost()) {
        m_unkeptShape = std::make_unique<ShapedText>(std::move(shaped));
        return m_unkeptShape.get();
    }
    auto *kept = new ShapedText(std::move(shaped));
    m_shaped.insert(std::make_pair(font.Serial, text), kept, bytes);
    return kept;
}

QImage QPainterCanvas::GlyphImage(const ShapedGlyphs &glyphs, const QRect &box, const QColor &color,
                                  const QColor &ground, QImage::Format format) const
{
    QImage image(box.size(), format);
    const QPaintDevice *device = m_painter.device();
    image.setDotsPerMeterX(PelsPerMetre(device->logicalDpiX()));
    image.setDotsPerMeterY(PelsPerMetre(device->logicalDpiY()));
    image.fill(ground);
    QPainter p(&image);
    // The hints the canvas draws text with.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(color);
    p.setTransform(Turn() * QTransform::fromTranslate(-box.left(), -box.top()));
    for (const QGlyphRun &run : glyphs.Runs)
        p.drawGlyphRun(QPointF(0, 0), run);
    return image;
}

namespace {

// No colour channel of two images of one size and format lies more than a
// level apart.
bool Alike(const QImage &a, const QImage &b)
{
    const int width = a.width(), height = a.height();
    const size_t row = size_t(width) * sizeof(QRgb);
    for (int y = 0; y < height; ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        if (std::memcmp(p, q, row) == 0)
            continue;
        for (int x = 0; x < width; ++x)
            if (p[x] != q[x]
                && (std::abs(qRed(p[x]) - qRed(q[x])) > 1 || std::abs(qGreen(p[x]) - qGreen(q[x])) > 1
                    || std::abs(qBlue(p[x]) - qBlue(q[x])) > 1))
                return false;
    }
    return true;
}

// Black text over transparency is its coverage alone: kept as that, it
// takes a quarter of the bytes, and Qt copies it as the same pixels. Qt
// blends coverage at half the speed of colour, though: a large text, of
// which a surface holds few, is kept in colour.
bool OfCoverage(const QRect &box, QRgb color)
{
    constexpr qsizetype MaxCoveragePixels = 1 << 14;
    return qRed(color) == 0 && qGreen(color) == 0 && qBlue(color) == 0
           && qsizetype(box.width()) * box.height() <= MaxCoveragePixels;
}

} // namespace

QRect QPainterCanvas::KeptBox(const ShapedGlyphs &glyphs) const
{
    return Turn().mapRect(glyphs.Ink).toAlignedRect().adjusted(-1, -1, 1, 1);
}

qsizetype QPainterCanvas::KeptPixelBytes(const QRect &box, QRgb color)
{
    return qsizetype(box.width()) * box.height() * (OfCoverage(box, color) ? 1 : 4);
}

const KeptText *QPainterCanvas::Keep(ShapedFont &font, const ShapedGlyphs &glyphs, const QRect &box, const KeptTextKey &key)
{
    // Drawn by Qt as it would draw it in place, at a whole-pixel offset, so
    // that the pixels are the same.
    const QColor color = QColor::fromRgb(key.Color);
    KeptText kept{GlyphImage(glyphs, box, color, Qt::transparent, QImage::Format_ARGB32_Premultiplied), box.topLeft()};
    if (OfCoverage(box, key.Color)) {
        QImage coverage = kept.Pixels.convertToFormat(QImage::Format_Alpha8);
        if (coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied) == kept.Pixels)
            kept.Pixels = std::move(coverage);
    }
    // Some faces are blended onto an opaque surface otherwise than onto a
    // transparent one, to a look that copying cannot give. The pixels, as
    // kept, are checked against the glyphs drawn in place over a ground far
    // from the colour in every channel, where any such blending shows; a
    // font that fails once is drawn in place from then on.
    const QPaintDevice *device = m_painter.device();
    const QImage::Format format = device->devType() == QInternal::Image && !static_cast<const QImage *>(device)->hasAlphaChannel()
                                      ? static_cast<const QImage *>(device)->format()
                                      : QImage::Format_RGB32;
    const QColor ground(color.red() < 128 ? 255 : 0, color.green() < 128 ? 255 : 0, color.blue() < 128 ? 255 : 0);
    QImage copied(box.size(), format);
    copied.fill(ground);
    QPainter(&copied).drawImage(0, 0, kept.Pixels);
    if (!Alike(copied, GlyphImage(glyphs, box, color, ground, format))) {
        font.Inexact = true;
        return nullptr;
    }
    return m_kept.Keep(key, std::move(kept));
}

std::vector<std::pair<QPoint, QImage>> QPainterCanvas::Pieces(const QImage &filled, const QPoint &corner)
{
    // A ring's box is mostly the hole inside it: the pixels are kept in
    // strips of rows, each cut to the runs of columns that hold any, so that
    // a copy blends little more than the area itself.
    constexpr int Rows = 16, Gap = 32;
    std::vector<std::pair<QPoint, QImage>> pieces;
    std::vector<char> used(size_t(filled.width()));
    for (int top = 0; top < filled.height(); top += Rows) {
        const int rows = std::min(Rows, filled.height() - top);
        std::fill(used.begin(), used.end(), 0);
        for (int y = top; y < top + rows; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(filled.constScanLine(y));
            for (int x = 0; x < filled.width(); ++x)
                used[size_t(x)] |= qAlpha(line[x]) != 0;
        }
        for (int x = 0; x < filled.width();) {
            if (!used[size_t(x)]) {
                ++x;
                continue;
            }
            // A run ends where Gap columns in a row hold nothing.
            const int start = x;
            int last = x;
            for (; x < filled.width() && x - last <= Gap; ++x)
                if (used[size_t(x)])
                    last = x;
            pieces.emplace_back(corner + QPoint(start, top), filled.copy(start, top, last - start + 1, rows));
        }
    }
    return pieces;
}

const QImage &QPainterCanvas::Stretched(const QImage &image, const QSize &size)
{
    // A small picture is known by its pixels, so that the same picture in
    // many objects is stretched once; a large one by its data, whose key
    // changes with every change of the picture and is never given again.
    const bool small = image.sizeInBytes() <= SmallPicture;
    const qint64 id = small ? qint64(qHashMulti(0, image.width(), image.height(), int(image.format()),
                                                 qHashBits(image.constBits(), size_t(image.sizeInBytes()))))
                            : image.cacheKey();
    const auto key = std::make_pair(id, qint64(size.width()) << 32 | size.height());
    if (StretchedPicture *kept = m_stretched.object(key); kept && (!small || kept->Source == image))
        return kept->Stretched;
    auto *picture = new StretchedPicture;
    if (small)
        picture->Source = image;
    picture->Stretched = QImage(size, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    picture->Stretched.fill(Qt::transparent);
    QPainter stretch(&picture->Stretched);
    stretch.setCompositionMode(QPainter::CompositionMode_Source);
    stretch.drawImage(QRect(QPoint(0, 0), size), image);
    stretch.end();
    const QImage &stretched = picture->Stretched;
    m_stretched.insert(key, picture, (stretched.sizeInBytes() + picture->Source.sizeInBytes()) / 1024 + 1);
    return stretched;
}
