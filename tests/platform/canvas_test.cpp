// The painter canvas checked by its pixels on a 96 dpi image.
#include "image_canvas.h"
#include "platform/painter_canvas.h"
#include "platform/resolution.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>
#include <algorithm>
#include <optional>

namespace {

// Draws boxes, lines and text through the canvas into small images and measures the result by the
// box, count and colour of the pixels. The fixture ties image, painter and canvas together and
// reads pixels with y pointing up, as the canvas does. Tests of inverting draw twice and expect
// the first image back. Tests of what the canvas keeps compare a long-used canvas with a fresh
// one, or copied text pixels with glyphs drawn directly. The last tests leave the plain image for
// a printing resolution, a recorded picture and a painter without a device.
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000;

// The order of the members matters: the painter opens on the image and the canvas draws through
// the painter, so they are built in that order and taken down in reverse, the painter closing
// before its image goes. Reading a pixel turns the rows over, so canvas row 0 is image row 79, and
// drops the alpha byte to allow comparison with plain 0xRRGGBB values.
struct CanvasTest : ::testing::Test
{
    QImage image = MakeImage(120, 80);
    QPainter painter{&image};
    QPainterCanvas canvas{painter};

    // Canvas coordinates: origin bottom left, y up.
    uint32_t Pixel(int x, int y) const { return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF; }

    int Count(uint32_t color) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += Pixel(x, y) == color;
        return n;
    }

    // The box around the pixels that are not of colour NotColor.
    struct Ink { int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN, count = 0; };
    // The edges are inclusive, so a single pixel gives left == right and count 1. Without ink they
    // keep their INT_MAX and INT_MIN starts, so they mean something only when count is above 0.
    Ink InkOf(uint32_t notColor = White) const
    {
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Pixel(x, y) != notColor) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
                    ++ink.count;
                }
        return ink;
    }
};

TEST_F(CanvasTest, FilledBoxIncludesItsEdges)
{
    struct Case { TRect r; TRect covered; } cases[] = {
        {{10, 20, 15, 23}, {10, 20, 15, 23}},
        {{5, 5, 5, 5}, {5, 5, 5, 5}},
        {{15, 23, 10, 20}, {10, 20, 15, 23}}, // corners given the other way round
        {{0, 0, 119, 79}, {0, 0, 119, 79}},
    };
    for (const Case &c : cases) {
        image.fill(Qt::white);
        canvas.SetBrushColor(0x336699);
        canvas.FillRect(c.r);
        Ink ink = InkOf();
        EXPECT_EQ(ink.left, c.covered.Left);
        EXPECT_EQ(ink.bottom, c.covered.Bottom);
        EXPECT_EQ(ink.right, c.covered.Right);
        EXPECT_EQ(ink.top, c.covered.Top);
        // Both edges belong to the box: columns 10 to 15 and rows 20 to 23 make 6 * 4 = 24 pixels.
        // With the four edges already matched, this count leaves no room for holes.
        EXPECT_EQ(ink.count, (c.covered.Right - c.covered.Left + 1) * (c.covered.Top - c.covered.Bottom + 1));
        EXPECT_EQ(Pixel(c.covered.Left, c.covered.Bottom), 0x336699u);
    }
}

TEST_F(CanvasTest, OutlineCoversTheBorderColumnsAndRowsOnce)
{
    // The corners belong to the rows: a box of 11 columns and 6 rows has two rows of 11 and two
    // sides of the 4 rows between them, 30 in all. With two rows no side is left, and with a
    // single row, column or pixel the opposite edges fall together and must be drawn once.
    struct Case { TRect r; int pixels; } cases[] = {
        {{10, 10, 20, 15}, 2 * 11 + 2 * 4},
        {{10, 10, 20, 11}, 2 * 11},
        {{10, 10, 20, 10}, 11},
        {{10, 10, 10, 15}, 6},
        {{10, 10, 10, 10}, 1},
    };
    // Inverted on white, a pixel covered twice would stay white.
    for (Mix mix : {Mix::Overpaint, Mix::Invert})
        for (const Case &c : cases) {
            image.fill(Qt::white);
            canvas.SetMix(mix);
            canvas.Outline(c.r);
            Ink ink = InkOf();
            EXPECT_EQ(ink.count, c.pixels) << c.r.Left << "," << c.r.Bottom << "," << c.r.Right << "," << c.r.Top;
            EXPECT_EQ(ink.left, c.r.Left);
            EXPECT_EQ(ink.bottom, c.r.Bottom);
            EXPECT_EQ(ink.right, c.r.Right);
            EXPECT_EQ(ink.top, c.r.Top);
            for (int x = c.r.Left; x <= c.r.Right; ++x)
                EXPECT_EQ(Pixel(x, c.r.Top), Black);
            for (int y = c.r.Bottom; y <= c.r.Top; ++y)
                EXPECT_EQ(Pixel(c.r.Left, y), Black);
        }
}

TEST_F(CanvasTest, LinesIncludeBothEnds)
{
    // Width 2 adds a pixel to the right and upward, at the far end too: the line from (40,10) to
    // (40,20) covers columns 40 to 41 and rows 10 to 21, which is 24 pixels.
    struct Case { int x1, y1, x2, y2, width; TRect box; } cases[] = {
        {3, 4, 9, 4, 1, {3, 4, 9, 4}},
        {9, 4, 3, 4, 1, {3, 4, 9, 4}},
        {7, 2, 7, 30, 1, {7, 2, 7, 30}},
        {5, 5, 5, 5, 1, {5, 5, 5, 5}},   // a dot
        {5, 5, 5, 5, 2, {5, 5, 6, 6}},   // a dot of width 2 reaches right and up
        {40, 10, 40, 20, 2, {40, 10, 41, 21}},
    };
    for (Mix mix : {Mix::Overpaint, Mix::Invert})
        for (const Case &c : cases) {
            image.fill(Qt::white);
            canvas.SetMix(mix);
            canvas.SetPenWidth(c.width);
            canvas.Line(c.x1, c.y1, c.x2, c.y2);
            Ink ink = InkOf();
            EXPECT_EQ(ink.left, c.box.Left);
            EXPECT_EQ(ink.bottom, c.box.Bottom);
            EXPECT_EQ(ink.right, c.box.Right);
            EXPECT_EQ(ink.top, c.box.Top);
            // The cases are level lines, upright lines and dots, so the ink must fill its box
            // completely. A slanted line could not be checked by this count.
            EXPECT_EQ(ink.count, (c.box.Right - c.box.Left + 1) * (c.box.Top - c.box.Bottom + 1));
        }
}

TEST_F(CanvasTest, DottedLineLeavesEveryOtherPixel)
{
    canvas.SetLineStyle(LineStyle::Dot);
    canvas.Line(10, 5, 29, 5);
    // The pattern starts with ink on the first pixel, so even distances from column 10 are black
    // and odd ones white. Of the 20 columns 10 are inked, and the end column 29 is not among them.
    for (int x = 10; x <= 29; ++x)
        EXPECT_EQ(Pixel(x, 5), (x - 10) % 2 ? White : Black) << x;
    EXPECT_EQ(InkOf().count, 10);
}

TEST_F(CanvasTest, GridDotsAreInvertedAndComeOffAgain)
{
    // The design surface's grid: dotted, inverting, width 2, one zero-length
    // line at every multiple of the grid size.
    const int grid = 10;
    auto drawGrid = [&] {
        canvas.SetLineStyle(LineStyle::Dot);
        canvas.SetMix(Mix::Invert);
        canvas.SetPenWidth(2);
        // On 120 by 80 pixels i runs to 119 / 10 = 11 and j to 79 / 10 = 7. Subtracting 1 first
        // keeps a line from being placed at 120, one column past the last.
        for (int i = 0; i <= (canvas.DeviceWidth() - 1) / grid; ++i)
            for (int j = 0; j <= (canvas.DeviceHeight() - 1) / grid; ++j)
                canvas.Line(i * grid, j * grid, i * grid, j * grid);
        canvas.SetPenWidth(1);
    };
    // The box is painted before the mix changes to inverting, so that the dots fall on green as
    // well as on white.
    canvas.SetBrushColor(0x00FF00);
    canvas.FillRect({30, 30, 59, 49});
    const QImage before = image.copy();
    drawGrid();
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            // Each dot is a solid square of 2 by 2 pixels starting at the grid point and reaching
            // right and up. The dotted style must not thin out a line of zero length.
            const bool dot = x % grid < 2 && y % grid < 2;
            const uint32_t under = before.pixel(x, 79 - y) & 0xFFFFFF;
            EXPECT_EQ(Pixel(x, y), dot ? under ^ 0xFFFFFF : under) << x << "," << y;
        }
    drawGrid();
    EXPECT_EQ(image, before);
}

TEST_F(CanvasTest, InvertingTwiceRestores)
{
    for (uint32_t under : {White, 0x336699u}) {
        image.fill(QColor::fromRgb(under));
        canvas.SetMix(Mix::Invert);
        canvas.SetBrushColor(0x123456); // the colour plays no part in inverting
        canvas.FillRect({10, 10, 20, 20});
        // Inverting flips each bit of the colour, so 0x336699 becomes 0xCC9966 and a second pass
        // brings it back. Column 21, just past the right edge, must stay as it was.
        EXPECT_EQ(Pixel(10, 10), under ^ 0xFFFFFF);
        EXPECT_EQ(Pixel(20, 20), under ^ 0xFFFFFF);
        EXPECT_EQ(Pixel(21, 20), under);
        canvas.FillRect({10, 10, 20, 20});
        EXPECT_EQ(Pixel(10, 10), under);
        EXPECT_EQ(Pixel(20, 20), under);
    }
    // The alpha byte of the pixels stays opaque.
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
}

TEST_F(CanvasTest, DashedInvertedOutlineDrawnTwiceRestores)
{
    canvas.SetBrushColor(0xC08040);
    canvas.FillRect({0, 0, 59, 79});
    const QImage before = image.copy();
    canvas.SetLineStyle(LineStyle::Dash);
    canvas.SetMix(Mix::Invert);
    const TRect r{5, 7, 100, 60};
    canvas.Outline(r);
    int changed = 0, kept = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            // The places of the dashes are not fixed here: a border pixel may be inverted or kept,
            // but nothing else, and pixels off the border must not change. The outline runs over
            // both the coloured part and the white part.
            const bool border = ((x == r.Left || x == r.Right) && y >= r.Bottom && y <= r.Top)
                || ((y == r.Bottom || y == r.Top) && x >= r.Left && x <= r.Right);
            const uint32_t under = before.pixel(x, 79 - y) & 0xFFFFFF;
            if (!border)
                EXPECT_EQ(Pixel(x, y), under) << x << "," << y;
            else if (Pixel(x, y) == (under ^ 0xFFFFFF))
                ++changed;
            else if (Pixel(x, y) == under)
                ++kept;
            else
                ADD_FAILURE() << "neither inverted nor kept at " << x << "," << y;
        }
    EXPECT_GT(changed, 0);
    EXPECT_GT(kept, 0); // dashes leave gaps
    // The image comes back only if the second outline lays its dashes on the very same pixels, so
    // the pattern must start at the same place in each call.
    canvas.Outline(r);
    EXPECT_EQ(image, before);
}

TEST_F(CanvasTest, TextCellBottomLiesOneDescentBelowTheBaseline)
{
    canvas.SetFont(Sans(12));
    // The descent is measured for this image, since the same font has another descent in pixels at
    // another resolution.
    const int descent = QFontMetrics(Sans(12), &image).descent();
    ASSERT_GT(descent, 0);
    const int x = 60, y = 40;
    // The directions follow the canvas axes: (1,0) reads to the right, (0,-1) down and (0,1) up.
    // In each case the letter starts from the same point, x on the baseline at y + descent, and
    // turns about it. The margin of 4 pixels allows for the blank space in front of the letter.
    struct Case { int dx, dy; } cases[] = {{1, 0}, {0, -1}, {0, 1}};
    for (const Case &c : cases) {
        image.fill(Qt::white);
        canvas.SetCharDirection(c.dx, c.dy);
        // Mode 2 turns the letters along with the direction; mode 1, used in the next test, leaves
        // them upright and moves only the place of the next letter.
        canvas.SetCharMode(2);
        canvas.SetPenColor(0x0000FF);
        canvas.TextOut(x, y, QStringLiteral("H"));
        const Ink ink = InkOf();
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(Pixel(ink.left + 1, ink.bottom + 1) & 0xFF, 0xFFu) << "drawn in the pen colour";
        if (c.dx == 1) {
            // Upright: the foot of "H" sits on the baseline.
            EXPECT_EQ(ink.bottom, y + descent);
            EXPECT_GE(ink.left, x);
            EXPECT_LT(ink.left, x + 4);
        } else if (c.dy < 0) {
            // Reading downward: the feet point left, onto the baseline column x.
            EXPECT_EQ(ink.left, x);
            EXPECT_LT(ink.top, y + descent);
            EXPECT_GE(ink.top, y + descent - 4);
        } else {
            // Reading upward: the feet point right, onto the column before x.
            EXPECT_EQ(ink.right, x - 1);
            EXPECT_GE(ink.bottom, y + descent);
            EXPECT_LT(ink.bottom, y + descent + 4);
        }
        // "H" is taller than wide; turned, it lies on its side.
        EXPECT_EQ(ink.top - ink.bottom > ink.right - ink.left, c.dx == 1);
    }
}

TEST_F(CanvasTest, UprightCharactersCanAdvanceDownward)
{
    canvas.SetFont(Sans(12));
    canvas.SetCharDirection(0, -1);
    canvas.SetCharMode(1);
    canvas.TextOut(50, 60, QStringLiteral("HH"));
    const Ink ink = InkOf();
    // Two upright letters one above the other: taller than two letter
    // heights' worth of width, narrower than one letter's advance.
    EXPECT_LT(ink.right - ink.left, canvas.TextWidth(QStringLiteral("H")));
    EXPECT_GT(ink.top - ink.bottom, canvas.TextWidth(QStringLiteral("H")));
    EXPECT_GE(ink.left, 50);
}

TEST_F(CanvasTest, FontsKeepTheirPointSizeOnEveryDevice)
{
    // 12 points are 16 pixels at 96 dpi and 100 dots at 600 dpi.
    QImage print = MakeImage(10, 10, PelsPerMetre(600));
    QPainter p(&print);
    QPainterCanvas printCanvas(p);
    printCanvas.SetFont(Sans(12));
    canvas.SetFont(Sans(12));
    const double ratio = 600.0 / 96;
    EXPECT_NEAR(printCanvas.TextHeight("H"), canvas.TextHeight("H") * ratio, ratio);
    EXPECT_NEAR(printCanvas.TextWidth("Hello"), canvas.TextWidth("Hello") * ratio, 2 * ratio);
    EXPECT_EQ(canvas.TextHeight("H"), QFontMetrics(Sans(12), &image).height());
    EXPECT_EQ(canvas.TextWidth("HH"), QFontMetrics(Sans(12), &image).horizontalAdvance("HH"));
    EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST_F(CanvasTest, ClipIncludesItsEdgesAndCutsText)
{
    canvas.SetClip({10, 10, 19, 29});
    canvas.SetBrushColor(Black);
    canvas.FillRect({0, 0, 119, 79});
    Ink ink = InkOf();
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.bottom, 10);
    EXPECT_EQ(ink.right, 19);
    EXPECT_EQ(ink.top, 29);

    image.fill(Qt::white);
    canvas.SetFont(Sans(20));
    // This clip is wider than the first, which ended at column 19. Ink reaching column 30 shows
    // that a new clip replaces the old one and is not cut down by it.
    canvas.SetClip({0, 0, 30, 79});
    canvas.TextOut(10, 20, QStringLiteral("WWWW"));
    ink = InkOf();
    EXPECT_EQ(ink.right, 30);
    canvas.ClearClip();
    // The same text was just drawn cut off at column 30. Whatever the canvas kept of it then must
    // be the whole text, or the rest would be lacking now.
    canvas.TextOut(10, 20, QStringLiteral("WWWW"));
    EXPECT_GT(InkOf().right, 60);
}

TEST_F(CanvasTest, KeptTextsFollowTheTextTheFontAndTheDevice)
{
    // What the canvas keeps of a text it drew or measured must never stand
    // in for another text, another font or another resolution.
    auto fresh = [](const QFont &font, const QString &text, int dotsPerMeter) {
        QImage other = MakeImage(120, 80, dotsPerMeter);
        QPainter p(&other);
        QPainterCanvas c(p);
        c.SetFont(font);
        c.SetPenColor(Black);
        c.TextOut(5, 20, text);
        p.end();
        return std::make_pair(other, QFontMetrics(font, &other).horizontalAdvance(text));
    };
    canvas.SetPenColor(Black);
    canvas.SetFont(Sans(12));
    canvas.TextOut(5, 20, QStringLiteral("Alpha"));
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("Alpha")), fresh(Sans(12), QStringLiteral("Alpha"), 3780).second);

    image.fill(Qt::white);
    // This text has as many letters as the one before and the same font and place, so only the
    // text itself tells the two apart.
    canvas.TextOut(5, 20, QStringLiteral("Omega"));
    EXPECT_EQ(image, fresh(Sans(12), QStringLiteral("Omega"), 3780).first);

    image.fill(Qt::white);
    canvas.SetFont(Sans(20));
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("Omega")), fresh(Sans(20), QStringLiteral("Omega"), 3780).second);
    canvas.TextOut(5, 20, QStringLiteral("Omega"));
    EXPECT_EQ(image, fresh(Sans(20), QStringLiteral("Omega"), 3780).first);

    // The painter begun again on an image of twice the resolution.
    painter.end();
    image = MakeImage(120, 80, 2 * 3780);
    painter.begin(&image);
    EXPECT_EQ(canvas.TextWidth(QStringLiteral("Omega")), fresh(Sans(20), QStringLiteral("Omega"), 2 * 3780).second);
    canvas.TextOut(5, 20, QStringLiteral("Omega"));
    EXPECT_EQ(image, fresh(Sans(20), QStringLiteral("Omega"), 2 * 3780).first);
}

TEST_F(CanvasTest, KeptTurnedLettersFollowTheLetterTheFontAndTheColour)
{
    // A turned letter is kept as its outline; a kept one must never stand in
    // for another letter, font or colour, nor for the turn of another call.
    auto fresh = [](const QFont &font, const QString &text, int dx, int dy, uint32_t color) {
        QImage other = MakeImage(120, 80);
        QPainter p(&other);
        QPainterCanvas c(p);
        c.SetFont(font);
        c.SetPenColor(color);
        c.SetCharDirection(dx, dy);
        c.SetCharMode(2);
        c.TextOut(50, 30, text);
        p.end();
        return other;
    };
    // Going down the table one thing changes at a time: direction, letter, font size, colour. The
    // last case returns to the letter, font and direction of the first, but in another colour. The
    // directions do not follow an axis, so the letters stand aslant.
    struct Case { QFont font; const char *text; int dx, dy; uint32_t color; } cases[] = {
        {Sans(12), "W", 3, 2, Black},
        {Sans(12), "W", -2, 5, Black},
        {Sans(12), "g", -2, 5, Black},
        {Sans(20), "g", -2, 5, Black},
        {Sans(20), "g", -2, 5, 0x0000FF},
        {Sans(12), "W", 3, 2, 0x0000FF},
    };
    canvas.SetCharMode(2);
    for (const Case &c : cases) {
        image.fill(Qt::white);
        canvas.SetFont(c.font);
        canvas.SetPenColor(c.color);
        canvas.SetCharDirection(c.dx, c.dy);
        canvas.TextOut(50, 30, QString::fromLatin1(c.text));
        EXPECT_GT(InkOf().count, 0) << c.text;
        EXPECT_EQ(image, fresh(c.font, QString::fromLatin1(c.text), c.dx, c.dy, c.color)) << c.text << " " << c.dx << "," << c.dy;
    }
}

TEST(PainterCanvasKeptTexts, KeptPixelsAreThePixelsTheGlyphsGive)
{
    // A text copied from its kept pixels, the first time and again, and cut
    // by clip boxes on each side, against the glyphs drawn in place with
    // nothing kept. On white the pixels are the same; over other colours a
    // smoothed edge pixel may come out one level apart, as the copy blends
    // the text's own rounded pixels.
    auto shaded = [](QImage image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 255 / 159, (x + 3 * y) % 256, y * 255 / 59));
        return image;
    };
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(8);
    serif.setItalic(true);
    QFont bold = Sans(12);
    bold.setBold(true);
    const struct {
        QFont font;
        const char *text;
        int x, y;
        uint32_t color;
        std::optional<TRect> clip;
        bool shows;
    } cases[] = {
        {Sans(7), "Object 1234", 3, 5, Black, {}, true},
        {serif, "has two lines,\xC3\x85g", 10, 20, 0x0000FF, {}, true},
        {bold, "Wg|\xC3\x89" "fi", 1, 30, 0xFF8000, TRect{5, 28, 60, 45}, true},
        {Sans(20), "Wide Wg", -7, 2, Black, TRect{0, 0, 159, 59}, true},
        {Sans(20), "Cut", 40, 10, 0x808080, TRect{45, 15, 70, 25}, true},
        {Sans(10), "outside", 10, 10, Black, TRect{140, 40, 150, 50}, false},
    };
    for (const bool white : {true, false}) {
        const QImage background = white ? MakeImage(160, 60) : shaded(MakeImage(160, 60));
        for (const auto &c : cases) {
            QImage direct = background, kept = background;
            QPainter directPainter(&direct), keptPainter(&kept);
            QPainterCanvas glyphs(directPainter, 1 << 16, 0), pixels(keptPainter);
            for (QPainterCanvas *canvas : {&glyphs, &pixels}) {
                canvas->SetFont(c.font);
                canvas->SetPenColor(c.color);
                if (c.clip)
                    canvas->SetClip(*c.clip);
                canvas->TextOut(c.x, c.y, QString::fromUtf8(c.text));
                canvas->TextOut(c.x + 30, c.y + 17, QString::fromUtf8(c.text));
            }
            directPainter.end();
            keptPainter.end();
            EXPECT_EQ(direct != background, c.shows) << c.text;
            if (white) {
                EXPECT_EQ(kept, direct) << c.text;
                continue;
            }
            EXPECT_LE(MostApart(kept, direct), 1) << c.text;
        }
    }
}

TEST(PainterCanvasKeptTexts, EveryInstalledFaceLooksAsDrawnDirectly)
{
    // Some faces are blended onto an opaque surface otherwise than onto a
    // transparent one (the URW faces among them): a text kept as pixels must
    // still show the pixels of the text drawn in place, on a light and on a
    // dark ground, upright and turned, small and large.
    const QStringList families = QFontDatabase::families();
    ASSERT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    // Named with their foundry where two offer one family.
    ASSERT_TRUE(std::any_of(families.begin(), families.end(),
                            [](const QString &f) { return f.startsWith(QStringLiteral("URW Gothic")); }));
    const struct { uint32_t ground, color; } inks[] = {{White, Black}, {0x203060, 0xFFFFA0}, {0x5A7896, 0xC03020}, {0x203060, Black}};
    const struct { int dx, dy; } turns[] = {{1, 0}, {5, -2}, {-1, 0}};
    for (const QString &family : families)
        for (const int points : {8, 13, 24, 44})
            for (const auto &turn : turns)
                for (const auto &ink : inks) {
                    QImage direct = MakeImage(260, 150), kept = direct;
                    QPainter directPainter(&direct), keptPainter(&kept);
                    QPainterCanvas glyphs(directPainter, 1 << 16, 0), pixels(keptPainter);
                    for (QPainterCanvas *canvas : {&glyphs, &pixels}) {
                        canvas->SetBrushColor(ink.ground);
                        canvas->FillRect({0, 0, 259, 149});
                        QFont font(family);
                        font.setPointSize(points);
                        canvas->SetFont(font);
                        canvas->SetPenColor(ink.color);
                        canvas->SetCharDirection(turn.dx, turn.dy);
                        canvas->SetCharMode(2);
                        // Drawn twice: the second time from what the first kept.
                        canvas->TextOut(turn.dx > 0 ? 10 : 250, 70, QStringLiteral("Hamburg Wg 0123"));
                        canvas->TextOut(turn.dx > 0 ? 10 : 250, 70, QStringLiteral("Hamburg Wg 0123"));
                    }
                    directPainter.end();
                    keptPainter.end();
                    EXPECT_LE(MostApart(kept, direct), 1) << family.toStdString() << " " << points << " pt, turn "
                                                          << turn.dx << "," << turn.dy << ", colour " << std::hex
                                                          << ink.color << std::dec;
                }
}

TEST(PainterCanvasKeptTexts, MoreTextsThanItKeepsAreStillMeasuredAndDrawnRight)
{
    // Few shapes kept, and pixels for about two texts: the rest are drawn
    // as glyphs, and a dropped shape gives its pixels' room back.
    QImage image = MakeImage(200, 40), direct = MakeImage(200, 40);
    QPainter painter(&image), directPainter(&direct);
    QPainterCanvas canvas(painter, 4, 12000), glyphs(directPainter, 4, 0);
    canvas.SetFont(Sans(10));
    glyphs.SetFont(Sans(10));
    const QFontMetrics fm(Sans(10), &image);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 20; ++i) {
            // Runs from "a" over "bb" to twenty times "t", so the twenty texts differ in letters
            // and length, far more than the four shapes allowed. The second round asks for all of
            // them again.
            const QString text = QString(QChar(u'a' + i)).repeated(i + 1);
            // The width is asked before the text is drawn, so measuring cannot lean on what the
            // drawing below would keep in this round.
            EXPECT_EQ(canvas.TextWidth(text), fm.horizontalAdvance(text)) << text.toStdString();
            image.fill(Qt::white);
            direct.fill(Qt::white);
            canvas.TextOut(0, 10, text);
            glyphs.TextOut(0, 10, text);
            EXPECT_EQ(image, direct) << text.toStdString();
        }
}

TEST(PainterCanvasShapedTexts, KeepTheLeastRecentlyUsedWithinTheirCountAndBytes)
{
    // A bound of 20 texts or 40,000 bytes: each text of a font counts once,
    // whatever it was used for, and the one used longest ago goes first.
    for (const auto &[length, count] : {std::pair{4, 20}, std::pair{200, 0}}) {
        QImage image = MakeImage(200, 40);
        QPainter painter(&image);
        QPainterCanvas canvas(painter, 20, 0, 40000);
        canvas.SetFont(Sans(10));
        const auto text = [length = length](int i) { return QString::number(i).rightJustified(length, u'x'); };
        for (int i = 0; i < 100; ++i) {
            canvas.TextWidth(text(i));
            canvas.TextOut(0, 10, text(i));
            canvas.SetCharDirection(0, 1);
            canvas.SetCharMode(2);
            canvas.TextOut(0, 10, text(i));
            canvas.SetCharDirection(1, 0);
            canvas.SetCharMode(1);
            // Used again, the first stays.
            canvas.TextWidth(text(0));
            EXPECT_LE(canvas.ShapedCount(), 20) << length;
            EXPECT_LE(canvas.ShapedBytes(), 40000) << length;
            EXPECT_TRUE(canvas.IsShaped(text(i))) << length << " " << i;
            EXPECT_TRUE(canvas.IsShaped(text(0))) << length << " " << i;
        }
        if (count)
            EXPECT_EQ(canvas.ShapedCount(), count);
        else
            EXPECT_LT(canvas.ShapedCount(), 20);
        EXPECT_FALSE(canvas.IsShaped(text(1))) << length;
        // Another font is another text.
        canvas.SetFont(Sans(11));
        EXPECT_FALSE(canvas.IsShaped(text(99))) << length;
    }
}

TEST_F(CanvasTest, DeviceClipHoldsAcrossUnclippedDrawing)
{
    // A repaint region of two boxes, with unclipped drawing in between.
    QRegion region(QRect(10, 10, 20, 5));
    region += QRect(50, 50, 1, 1);
    for (int round = 0; round < 2; ++round) {
        image.fill(Qt::white);
        canvas.SetDeviceClip(region);
        canvas.SetBrushColor(Black);
        canvas.FillRect({0, 0, 119, 79});
        // The two boxes hold 20 * 5 + 1 = 101 pixels, and the fill of the whole image must touch
        // no others.
        EXPECT_EQ(Count(Black), 101);
        // The owner's clip narrows the device clip, never widens it.
        canvas.SetClip({0, 0, 19, 79});
        canvas.SetBrushColor(0x0000FF);
        canvas.FillRect({0, 0, 119, 79});
        // Columns 0 to 19 leave 10 of the 20 columns of the larger box, times 5 rows, and shut out
        // the single pixel at column 50. The new colour sets this fill apart from the black one.
        EXPECT_EQ(Count(0x0000FF), 50);
        canvas.ClearClip();
        canvas.ClearDeviceClip();
        // This pixel lies outside the region, so it shows that clearing both clips opens the whole
        // image. The second round then sets the same region again, which must take effect although
        // it equals the last one given.
        canvas.FillRect({0, 0, 0, 0});
        EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
    }
}

TEST(PainterCanvasVector, InvertDrawsTheColourGivenForThePoint)
{
    // A device without pixels to invert: the canvas asks for the colour.
    struct PrinterLike : QPainterCanvas
    {
        using QPainterCanvas::QPainterCanvas;
        // Records the points the canvas asks about, in canvas coordinates.
        QList<QPoint> asked;
        uint32_t InvertedColor(int x, int y) override
        {
            asked << QPoint(x, y);
            return 0x123456;
        }
    };
    QPicture picture;
    // A QPicture takes its size from this rectangle, and a canvas with y pointing up needs the
    // height to place its rows.
    picture.setBoundingRect(QRect(0, 0, 100, 100));
    QPainter p(&picture);
    PrinterLike canvas(p);
    // Both canvases draw through one painter into the same picture, in boxes that do not overlap.
    // This one keeps the base class's InvertedColor, which is expected to give black.
    QPainterCanvas plain(p);
    canvas.SetMix(Mix::Invert);
    plain.SetMix(Mix::Invert);
    canvas.FillRect({10, 10, 19, 19});
    plain.FillRect({30, 10, 39, 19});
    p.end();
    // The colour is asked for once for the whole box, at its lower left corner, not for each
    // pixel.
    EXPECT_EQ(canvas.asked, QList<QPoint>{QPoint(10, 10)});

    QImage image = MakeImage(100, 100);
    QPainter replay(&image);
    // A picture holds drawing commands and no pixels, so it is played onto an image to be counted.
    // Each box is 10 by 10, hence 100 pixels of each colour.
    picture.play(&replay);
    replay.end();
    int given = 0, black = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const uint32_t c = image.pixel(x, y) & 0xFFFFFF;
            given += c == 0x123456;
            black += c == Black;
        }
    EXPECT_EQ(given, 100);
    EXPECT_EQ(black, 100);
}

TEST(PainterCanvasInactive, DrawsNothingWithoutADevice)
{
    // A painter that was never begun has no device. The drawing calls must simply return, and the
    // size must read as 0 without asking a device for it.
    QPainter idle;
    QPainterCanvas canvas(idle);
    canvas.FillRect({0, 0, 10, 10});
    canvas.Line(0, 0, 5, 5);
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(canvas.DeviceWidth(), 0);
    EXPECT_EQ(canvas.DeviceHeight(), 0);
}

} // namespace
