// The texts a canvas keeps as pixels: one bound in bytes, the least recently
// drawn dropped first, and room for new texts whatever was drawn before.
#include "image_canvas.h"
#include "platform/kept_texts.h"
#include "platform/painter_canvas.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

KeptTextKey Key(const QString &text, QRgb color = 0)
{
    return KeptTextKey{1, text, 1, 0, color};
}

KeptText Pixels(int width, int height)
{
    KeptText kept{QImage(width, height, QImage::Format_ARGB32_Premultiplied), QPoint(-1, -2)};
    kept.Pixels.fill(Qt::transparent);
    return kept;
}

} // namespace

TEST(KeptTexts, HoldNoMoreBytesThanTheirBoundAndDropTheLeastRecentlyDrawn)
{
    // Texts of 40 by 25 pixels (4,000 bytes) under a bound of 20,000 bytes:
    // four fit with what each key takes.
    KeptTexts kept(20000);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(kept.Keep(Key(QString::number(i)), Pixels(40, 25)), nullptr);
    EXPECT_EQ(kept.Count(), 4);
    // Drawn again, the first becomes the last to go.
    const KeptText *first = kept.Find(Key(QStringLiteral("0")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Corner, QPoint(-1, -2));
    for (int i = 4; i < 40; ++i) {
        ASSERT_NE(kept.Keep(Key(QString::number(i)), Pixels(40, 25)), nullptr) << i;
        EXPECT_LE(kept.Bytes(), kept.MaxBytes()) << i;
        EXPECT_TRUE(kept.Contains(Key(QString::number(i)))) << i;
        if (i == 4) {
            EXPECT_TRUE(kept.Contains(Key(QStringLiteral("0"))));
            EXPECT_FALSE(kept.Contains(Key(QStringLiteral("1"))));
        }
    }
    EXPECT_GE(kept.Bytes(), 4 * 4000);
    // Another colour is another text.
    EXPECT_EQ(kept.Find(Key(QStringLiteral("39"), 0xFF0000)), nullptr);
    // One text larger than the bound is not kept and drops nothing.
    const qsizetype count = kept.Count();
    EXPECT_EQ(kept.Keep(Key(QStringLiteral("large")), Pixels(100, 100)), nullptr);
    EXPECT_EQ(kept.Count(), count);
}

TEST(KeptTexts, ACanvasKeepsNewTextsAfterManyWithinItsBound)
{
    // Many more texts than the bound holds: each new one is still kept and
    // drawn from its pixels, and the room the older ones took comes back.
    QImage image = MakeImage(400, 60);
    QPainter painter(&image);
    QPainterCanvas canvas(painter, 1 << 16, 200 * 1024);
    canvas.SetFont(Sans(24));
    for (int i = 0; i < 600; ++i) {
        image.fill(Qt::white);
        const QString text = QStringLiteral("Typed %1").arg(i);
        // Kept when it is drawn again.
        canvas.TextOut(5, 10, text);
        EXPECT_FALSE(canvas.Kept().Contains(KeptTextKey{canvas.FontSerial(), text, 1, 0, qRgb(0, 0, 0)})) << i;
        canvas.TextOut(5, 10, text);
        ASSERT_TRUE(canvas.Kept().Contains(KeptTextKey{canvas.FontSerial(), text, 1, 0, qRgb(0, 0, 0)})) << i;
        ASSERT_LE(canvas.Kept().Bytes(), 200 * 1024) << i;
    }
    EXPECT_GT(canvas.Kept().Count(), 3);
}

namespace {

// A canvas on a white image of 96 dpi in DejaVu Sans of 24 points.
struct TextSurface
{
    QImage Image = MakeImage(700, 200);
    QPainter Painter{&Image};
    QPainterCanvas Canvas;
    QFont Font = Sans(24);
    explicit TextSurface(qsizetype keptBytes) : Canvas(Painter, 1 << 16, keptBytes) { Canvas.SetFont(Font); }
    KeptTextKey Key(const QString &text, QRgb color = qRgb(0, 0, 0))
    {
        return KeptTextKey{Canvas.FontSerial(), text, 1, 0, color};
    }
};

} // namespace

TEST(KeptTexts, TextsDrawnAgainOnlyAfterMoreThanTheBoundAreNotKept)
{
    // Texts of "Cycled N" take about 4 KB as coverage. A round of them that
    // holds more than the bound is drawn in place round after round, none
    // kept (each would be dropped before its next draw); a round that fits
    // is kept from its second draw on.
    for (const auto &[texts, kept] : {std::pair{60, false}, std::pair{8, true}}) {
        TextSurface surface(100 * 1024);
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < texts; ++i) {
                const QString text = QStringLiteral("Cycled %1").arg(i);
                surface.Canvas.TextOut(5, 10, text);
                if (round > 0)
                    EXPECT_EQ(surface.Canvas.Kept().Contains(surface.Key(text)), kept) << texts << " " << i;
            }
        EXPECT_EQ(surface.Canvas.Kept().Count(), kept ? texts : 0) << texts;
        EXPECT_LE(surface.Canvas.Kept().Bytes(), 100 * 1024);
    }
}

TEST(KeptTexts, RememberNoMoreTextsDrawnOnceThanTheirBoundAllows)
{
    KeptTexts kept(1 << 20);
    for (int i = 0; i < 3 * KeptTexts::MaxSeen; ++i)
        EXPECT_FALSE(kept.SeenBefore(Key(QString::number(i)), 1));
    EXPECT_LE(kept.SeenCount(), KeptTexts::MaxSeen);
    // A text not larger than the bound is remembered, one larger is not.
    EXPECT_FALSE(kept.SeenBefore(Key(QStringLiteral("small")), 1000));
    EXPECT_TRUE(kept.SeenBefore(Key(QStringLiteral("small")), 1000));
    EXPECT_FALSE(kept.SeenBefore(Key(QStringLiteral("large")), 2 << 20));
    EXPECT_FALSE(kept.SeenBefore(Key(QStringLiteral("large")), 2 << 20));
}

TEST(KeptTexts, SmallBlackTextIsKeptAsItsCoverageAndCopiedAsTheSamePixels)
{
    // Black of 24 points takes a byte a pixel, another colour four; a text
    // whose glyphs Qt fills as outlines (96 points) is not kept at all. Each
    // ends as the pixels drawn in place.
    const struct { QRgb color; int points; int bytesPerPixel; } cases[] = {
        {qRgb(0, 0, 0), 24, 1}, {qRgb(200, 30, 40), 24, 4}, {qRgb(0, 0, 0), 96, 0}, {qRgb(200, 30, 40), 96, 0}};
    for (const auto &t : cases) {
        TextSurface kept(4 << 20), direct(0);
        for (TextSurface *surface : {&kept, &direct}) {
            surface->Font.setPointSize(t.points);
            surface->Canvas.SetFont(surface->Font);
            surface->Canvas.SetPenColor(t.color & 0xFFFFFF);
            surface->Canvas.TextOut(5, 40, QStringLiteral("Coverage"));
            surface->Image.fill(Qt::white);
            surface->Canvas.TextOut(5, 40, QStringLiteral("Coverage"));
        }
        EXPECT_EQ(kept.Image, direct.Image) << std::hex << t.color << std::dec << " " << t.points;
        EXPECT_EQ(kept.Canvas.Kept().Contains(kept.Key(QStringLiteral("Coverage"), t.color)), t.bytesPerPixel > 0)
            << t.points;
        if (t.bytesPerPixel == 0)
            continue;
        // The text's box: about 5.5 by 1.6 of its pixel size.
        const double pixelSize = t.points * 96 / 72.0;
        const double pixels =
            double(kept.Canvas.Kept().Bytes() - KeptTexts::Overhead(kept.Key(QStringLiteral("Coverage"), t.color)))
            / t.bytesPerPixel;
        EXPECT_GT(pixels, 3 * pixelSize * pixelSize) << std::hex << t.color << std::dec << " " << t.points;
        EXPECT_LT(pixels, 12 * pixelSize * pixelSize) << std::hex << t.color << std::dec << " " << t.points;
    }
}
