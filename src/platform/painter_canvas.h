#pragma once
// The canvas on a QPainter over any paint device.
//
// Device units are the device's pixels (printer dots on paper). The canvas
// counts y upward from the bottom row; Qt counts downward from the top, so a
// canvas row y is Qt row DeviceHeight() - 1 - y. Only this class converts.
//
// Pen footprint: a pen of width w paints the w x w square whose bottom-left
// pixel is the point, swept along the line; a width of 1 covers exactly the
// columns and rows between the end points, both ends included. A width
// below 1 counts as 1.
//
// Fonts are taken at their point size in the device's own resolution: on a
// QImage of 96 dpi (dotsPerMeter 3780) one point is 96/72 pixels, so 12 points
// are 16 pixels; on a 600 dpi printer 12 points are 100 dots. A font sized in
// pixels keeps its size: the design surface sizes its texts so, from its scale.
//
// Every drawing call brings the painter to the whole canvas state, setting
// only what differs, so the painter may be ended and begun again (a panel that
// re-makes its image) and nothing the canvas relies on is lost.
//
// A text is shaped once per font: its width and glyphs are kept, so that
// measuring it and then drawing it, or drawing it again, shapes it no more.
// At most shapedTexts texts of all fonts are kept shaped, in shapedBytes,
// the least recently used dropped first: room for the texts of a surface of
// many objects, since a repaint of more texts than are kept would shape each
// of them again. A text is kept once whatever its direction. On pixels a
// text is kept as drawn, per direction and colour, and copied: Qt blends a
// glyph pixel by pixel, and keeps the images of a few turns of a font only.
// A font whose kept pixels come out otherwise than drawn in place (some are
// blended onto an opaque surface in another way) is drawn in place.
#include "platform/canvas.h"
#include "platform/kept_texts.h"

#include <QColor>
#include <QFont>
#include <QCache>
#include <QGlyphRun>
#include <QImage>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <QTransform>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>
#include <optional>
#include <tuple>

class QPainter;

class QPainterCanvas : public Canvas
{
public:
    // As many texts shaped as a surface of many objects draws in one
    // repaint, and texts as pixels up to a bound that a window affords.
    static constexpr int DefaultShapedTexts = 1 << 16;
    static constexpr qsizetype DefaultKeptBytes = 48 << 20;
    static constexpr qsizetype DefaultShapedBytes = 48 << 20;

    // At most shapedTexts texts are kept shaped, in shapedBytes, and texts
    // are kept as pixels up to keptBytes.
    explicit QPainterCanvas(QPainter &painter, int shapedTexts = DefaultShapedTexts,
                            qsizetype keptBytes = DefaultKeptBytes, qsizetype shapedBytes = DefaultShapedBytes);

    void SetPenColor(uint32_t rgb) override { m_penColor = rgb; }
    void SetPenWidth(int width) override { m_penWidth = width; }
    void SetLineStyle(LineStyle style) override { m_lineStyle = style; }
    void SetMix(Mix mix) override { m_mix = mix; }
    void SetBrushColor(uint32_t rgb) override { m_brushColor = rgb; }
    void SetFont(const QFont &font) override { m_font = font; }
    void SetCharDirection(int dx, int dy) override;
    void SetCharMode(int mode) override { m_charMode = mode; }

    void FillRect(const TRect &r) override;
    void Outline(const TRect &r) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const QString &text) override;
    int TextWidth(const QString &text) override;
    int TextHeight(const QString &text) override;

    void SetClip(const TRect &r) override { m_clip = r; }
    void ClearClip() override { m_clip.reset(); }

    int DeviceWidth() const override;
    int DeviceHeight() const override;

    void RoundedOutline(const TRect &r, int rx, int ry) override;
    void Ellipse(int cx, int cy, int rx, int ry) override;
    void Polygon(const QPolygon &points) override;
    void BeginPath() override;
    void EndPath() override;
    void FillPath() override;
    void BeginArea() override;
    void FillArea() override;
    void Arc(int cx, int cy, int rx, int ry, double start, double sweep) override;
    void StretchBitmap(const TRect &r, const QImage &image) override;
    QRegion Covering(const QRegion &covered, const TRect &box) const override;
    void SetHidden(const QRegion &hidden) override { m_hidden = hidden; }

    // A clip of the device itself, in Qt pixels, that every drawing keeps
    // to; SetClip narrows it and ClearClip returns to it. A window panel
    // sets it to the region being repainted.
    void SetDeviceClip(const QRegion &qtRegion) { m_deviceClip = qtRegion; }
    void ClearDeviceClip() { m_deviceClip.reset(); }

    // A box in canvas units as the Qt rectangle of the same pixels.
    QRect ToQt(const TRect &r) const;

    // The texts kept as pixels, and the serial they know the canvas font by.
    const KeptTexts &Kept() const { return m_kept; }
    quint64 FontSerial() { return Shapes().Serial; }
    // The texts kept shaped: how many, what they take, and whether a text in
    // the canvas font is one of them.
    qsizetype ShapedCount() const { return m_shaped.count(); }
    qsizetype ShapedBytes() const { return m_shaped.totalCost(); }
    bool IsShaped(const QString &text) const;

protected:
    // The colour that stands for "inverted" at canvas point (x, y) on a
    // device that has no pixels to invert (a printer or a PDF file).
    virtual uint32_t InvertedColor(int x, int y);
    // Called after every drawing call, so that a window can show the change.
    virtual void Drawn() {}

private:
    // Sets mix, clip and transform on the painter for one call whose first
    // point is (x, y); gives the colour to draw in, none without a device.
    std::optional<QColor> Prepare(uint32_t color, int x, int y);
    bool CanInvert() const;
    // True where drawing that reaches no further than the extent, in Qt
    // pixels, lies under the hidden area and need not be drawn.
    bool Hidden(const QRectF &extent) const;
    QPainterPath Segment(int x1, int y1, int x2, int y2) const;
    void StrokePath(const QPainterPath &path, int x, int y);
    void FillQtRect(const QRect &r, uint32_t color, int x, int y);
    // Canvas point (x, y) in Qt pixels: the top-left corner of the pen
    // square, whose centre lies half the pen's width right and down of it.
    QPointF QtPoint(int x, int y) const { return QPointF(x, DeviceHeight() - y); }
    // A figure through QtPoint corners: traced into the open path, or
    // stroked with the pen; (x, y) is its first canvas point. In an area,
    // key tells it apart as AddToArea's does.
    void Figure(const QPainterPath &corners, int x, int y, Qt::PenJoinStyle join = Qt::MiterJoin,
                Qt::PenCapStyle cap = Qt::FlatCap, std::initializer_list<double> key = {});
    // Adds what a figure whose first canvas point is (x, y) covers to the
    // area being gathered, swept only when the area is filled; key tells
    // the figure apart from all others at that point (none: it cannot be).
    void AddToArea(std::function<QPainterPath()> band, int x, int y, std::initializer_list<double> key = {});
    // The area a pen of width w sweeps along a figure through QtPoint corners.
    QPainterPath Band(const QPainterPath &corners, int w, Qt::PenJoinStyle join, Qt::PenCapStyle cap) const;

    // A text as shaped in the canvas font on the painter's device: glyphs on
    // a baseline through (0, 0) in Qt pixels, and the box they may cover.
    struct ShapedGlyphs
    {
        QList<QGlyphRun> Runs;
        QRectF Ink;
    };
    // A text's width, and its glyphs when it is plain.
    struct ShapedText
    {
        int Width = 0;
        std::optional<ShapedGlyphs> Glyphs;
    };
    struct ShapedFont
    {
        // Tells its shaped texts apart from those of every other font: a
        // number is cheaper to look up than a font.
        quint64 Serial = 0;
        int Height = 0;
        int Descent = 0;
        QHash<std::pair<QRawFont, quint32>, QRectF> GlyphInk;
        // Its kept pixels were found to differ from its glyphs drawn in place.
        bool Inexact = false;
        // Qt fills its glyphs as outlines, whose smoothing shifts with where
        // on the device they fall: no copy of its texts is the same pixels.
        bool Outlined = false;
    };
    // The shapes of the canvas font; a call may drop what earlier calls gave.
    ShapedFont &Shapes();
    // False where Qt's own text drawing must lay the text out.
    bool PlainText(const QString &text) const;
    // A text's width and glyphs, shaped now unless kept.
    ShapedText &ShapedOf(ShapedFont &font, const QString &text);
    // The glyphs of a text, shaped now unless kept; none for a text that is
    // not plain.
    ShapedGlyphs *Glyphs(ShapedFont &font, const QString &text);
    // The turn of the canvas direction, about the origin.
    QTransform Turn() const;
    // The last turn worked out, and the direction it is for.
    mutable std::pair<int, int> m_turnDirection{1, 0};
    mutable QTransform m_turn;
    // The pixels of a text in the canvas direction and colour, kept now in
    // the box given by KeptBox; none for a font whose pixels would not be
    // the same.
    const KeptText *Keep(ShapedFont &font, const ShapedGlyphs &glyphs, const QRect &box, const KeptTextKey &key);
    // The box a text's kept pixels cover about its origin, and the bytes
    // they take in a colour.
    QRect KeptBox(const ShapedGlyphs &glyphs) const;
    static qsizetype KeptPixelBytes(const QRect &box, QRgb color);
    // The glyphs drawn in place on an image of the box around them, in
    // colour over ground.
    QImage GlyphImage(const ShapedGlyphs &glyphs, const QRect &box, const QColor &color, const QColor &ground,
                 QImage::Format format) const;
    ShapedGlyphs Shape(ShapedFont &font, const QString &text, int &width) const;
    // Keeps a text shaped in the canvas font, dropping the least recently
    // used ones to make room.
    ShapedText *KeepShaped(const ShapedFont &font, const QString &text, ShapedText shaped);
    // What a glyph may cover, about its origin; kept per glyph.
    QRectF GlyphInk(QHash<std::pair<QRawFont, quint32>, QRectF> &kept, const QRawFont &font, quint32 glyph) const;

    QPainter &m_painter;
    uint32_t m_penColor = 0x000000;
    int m_penWidth = 1;
    LineStyle m_lineStyle = LineStyle::Solid;
    Mix m_mix = Mix::Overpaint;
    uint32_t m_brushColor = 0xFFFFFF;
    QFont m_font;
    int m_dirX = 1, m_dirY = 0;
    int m_charMode = 1;
    std::optional<TRect> m_clip;
    std::optional<QRegion> m_deviceClip;
    QRegion m_hidden; // in Qt pixels
    QRegion m_painterClip; // the clip last set on the painter
    // The path being traced (open) or waiting to be filled, in Qt pixels
    // through the centres of a width-1 pen; none outside a path.
    std::optional<QPainterPath> m_path;
    bool m_tracing = false;
    // The area being gathered; none outside one.
    struct GatheredArea
    {
        std::vector<std::function<QPainterPath()>> Bands; // in Qt pixels
        QPoint Start; // canvas point where the first figure starts
        QByteArray Key; // the figures about Start
        bool Keyed = true;
    };
    std::optional<GatheredArea> m_area;
    // Areas as filled on a raster device, by their figures and colour, with
    // where the image's corner lies from the first figure's point.
    struct KeptArea
    {
        std::vector<std::pair<QPoint, QImage>> Pieces; // by where each corner lies
        QRect Bounds; // of all pieces, about the same point
    };
    // The pixels of a filled area in pieces that leave out most of what it
    // does not cover, their corners from corner.
    static std::vector<std::pair<QPoint, QImage>> Pieces(const QImage &filled, const QPoint &corner);
    static constexpr qsizetype KeptAreaBytes = 16 << 20;
    static constexpr int SeenAreas = 256;
    QCache<QByteArray, KeptArea> m_keptAreas{KeptAreaBytes};
    QCache<size_t, char> m_seenAreas{SeenAreas}; // the areas filled before, by their keys' hashes
    bool m_arcOpen = false; // the path's last figure is an arc that the next one continues
    QPoint m_pathStart; // canvas point where the path's first figure starts
    // The band of the last ellipse about its centre, by radii, pen width and line style.
    std::pair<std::tuple<int, int, int, int>, QPainterPath> m_ellipseBand{{-1, -1, -1, -1}, {}};
    // The pixels that band covers on a raster device, in the colour they were
    // drawn in, and where the image's corner lies from the centre.
    struct EllipsePixels
    {
        std::tuple<int, int, int, int> Band{-1, -1, -1, -1};
        QRgb Color = 0;
        QImage Pixels;
        QPoint Corner;
    };
    EllipsePixels m_ellipsePixels;
    // Pictures as stretched to a size on a raster device, so that a redraw
    // copies pixels rather than sampling them again.
    struct StretchedPicture
    {
        QImage Source; // a small one, whose key is its pixels
        QImage Stretched;
    };
    const QImage &Stretched(const QImage &image, const QSize &size);
    // Stretched pictures kept, in kilobytes; a picture up to SmallPicture
    // bytes is known by its pixels; one stretched to more than
    // MaxStretchedPixels is drawn scaled each time instead.
    static constexpr int StretchedKilobytes = 32 * 1024;
    static constexpr qsizetype SmallPicture = 16 * 1024;
    static constexpr qint64 MaxStretchedPixels = 1024 * 1024;
    QCache<std::pair<qint64, qint64>, StretchedPicture> m_stretched{StretchedKilobytes}; // by picture and (width, height)
    QHash<QFont, std::shared_ptr<ShapedFont>> m_shapes;
    // The font of the last call and its shapes: most calls draw in the font
    // of the one before.
    QFont m_lastFont;
    ShapedFont *m_lastShapes = nullptr;
    QSize m_shapesDpi; // the device resolution they were shaped for
    // Fonts beyond this many, each made for a view of its own, start afresh.
    static constexpr qsizetype MaxShapedFonts = 256;
    // The texts shaped, by font and text; each counts as at least a
    // shapedTexts-th of the bound.
    QCache<std::pair<quint64, QString>, ShapedText> m_shaped; // by font serial and text
    quint64 m_fontSerials = 0;
    qsizetype m_leastShapedCost = 1;
    // A text too large for the bound, kept only until the next one.
    std::unique_ptr<ShapedText> m_unkeptShape;
    KeptTexts m_kept;
    // One large text must not take the room of many.
    static constexpr qsizetype MaxKeptTextBytes = 1 << 20;
    // The largest glyphs, in pixels of font size, that Qt's raster engine
    // draws from images of them rather than filling their outlines.
    static constexpr int MaxImagedGlyphPixels = 64;
};
