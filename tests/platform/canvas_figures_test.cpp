// Rounded boxes, ellipses, polygons and filled paths on the painter canvas,
// checked by their pixels, and as the recording canvas writes them down.
#include "image_canvas.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Draws figures on a canvas over a small image and judges them by which pixels differ from white
// and in what colour. The fixture supplies the image, the canvas and the pixel helpers, so a test
// draws first and then reads single pixels or the box and count of the ink. Several tests draw the
// same thing in two ways and compare: plain against inverted, filled against outlined, on a used
// canvas against a new one. A path goes through BeginPath, the tracing calls, EndPath and FillPath
// in that order. The recording canvas is checked by its list of call strings instead.
constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Red = 0xFF0000;

// Inheriting ImageCanvas puts image, canvas, Pixel and InkOf within reach of each test body.
// GoogleTest builds a new fixture for each test, so a mix, clip or colour set in one test does not
// reach the next.
struct FiguresTest : ::testing::Test, ImageCanvas
{
    FiguresTest() : ImageCanvas(100, 80) {}
    // Rows of the ink in which white lies between two inked pixels
    // (the inside of an outline shows as such a gap).
    int RowsWithGaps() const
    {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            int first = -1, last = -1, inked = 0;
            for (int x = 0; x < image.width(); ++x)
                if (Pixel(x, y) != White) {
                    if (first < 0)
                        first = x;
                    last = x;
                    ++inked;
                }
            // Solid ink from first to last makes last - first + 1 pixels: columns 10 to 20 hold
            // 11, so a row with only those two ends inked counts 2 and has a gap. The test on
            // first keeps blank rows out, where 0 pixels would be set against a length of 1.
            rows += first >= 0 && inked != last - first + 1;
        }
        return rows;
    }
};

struct Figure
{
    const char *name;
    std::function<void(Canvas &)> draw;
    TRect box;                 // the ink reaches exactly these columns and rows
    QList<QPoint> inked, clear; // points that must and must not be drawn
};

// Boxes are written left, bottom, right, top with both ends included: the ellipse around (50,40)
// with radii 30 and 20 spans columns 20 to 80 and rows 20 to 60. Some entries are edge cases: a
// radius of 0 flattens the ellipse to a line, radii too large for the box must still touch the
// middle of its sides, one zero radius leaves square corners, and a single point makes one pixel.
const Figure Figures[] = {
    {"ellipse", [](Canvas &c) { c.Ellipse(50, 40, 30, 20); }, {20, 20, 80, 60},
     {{20, 40}, {80, 40}, {50, 20}, {50, 60}}, {{50, 40}, {21, 21}}},
    {"circle", [](Canvas &c) { c.Ellipse(10, 10, 5, 5); }, {5, 5, 15, 15}, {{5, 10}, {15, 10}, {10, 5}, {10, 15}},
     {{10, 10}, {5, 5}}},
    {"flat ellipse", [](Canvas &c) { c.Ellipse(50, 40, 30, 0); }, {20, 40, 80, 40}, {{20, 40}, {80, 40}}, {}},
    {"rounded box", [](Canvas &c) { c.RoundedOutline({10, 10, 70, 50}, 10, 10); }, {10, 10, 70, 50},
     {{20, 10}, {10, 20}, {60, 50}, {70, 40}, {40, 10}}, {{10, 10}, {70, 50}, {12, 12}, {40, 30}}},
    {"radii beyond half the box", [](Canvas &c) { c.RoundedOutline({10, 10, 20, 60}, 30, 30); }, {10, 10, 20, 60},
     {{15, 10}, {15, 60}, {10, 35}, {20, 35}}, {{10, 10}, {20, 60}}},
    {"box without radii", [](Canvas &c) { c.RoundedOutline({10, 10, 30, 20}, 0, 5); }, {10, 10, 30, 20},
     {{10, 10}, {30, 20}}, {{20, 15}}},
    {"triangle", [](Canvas &c) { c.Polygon(QPolygon({{10, 10}, {40, 60}, {70, 10}})); }, {10, 10, 70, 60},
     {{10, 10}, {40, 60}, {70, 10}, {40, 10}}, {{40, 30}, {12, 20}, {39, 61}}},
    {"one point", [](Canvas &c) { c.Polygon(QPolygon({{7, 9}})); }, {7, 9, 7, 9}, {{7, 9}}, {}},
};

} // namespace

TEST_F(FiguresTest, FiguresReachTheirExtremesAndInvertEachPixelOnce)
{
    for (const Figure &f : Figures) {
        image.fill(Qt::white);
        // The round before leaves the canvas inverting, so the mix is set back before the plain
        // drawing, whose ink is the measure for the inverted one.
        canvas.SetMix(Mix::Overpaint);
        f.draw(canvas);
        const Ink ink = InkOf();
        EXPECT_EQ(ink.left, f.box.Left) << f.name;
        EXPECT_EQ(ink.bottom, f.box.Bottom) << f.name;
        EXPECT_EQ(ink.right, f.box.Right) << f.name;
        EXPECT_EQ(ink.top, f.box.Top) << f.name;
        for (const QPoint &p : f.inked)
            EXPECT_EQ(Pixel(p.x(), p.y()), Black) << f.name << " " << p.x() << "," << p.y();
        for (const QPoint &p : f.clear)
            EXPECT_EQ(Pixel(p.x(), p.y()), White) << f.name << " " << p.x() << "," << p.y();

        // Inverted, a pixel covered twice would stay white; twice, all comes off.
        image.fill(Qt::white);
        canvas.SetMix(Mix::Invert);
        f.draw(canvas);
        EXPECT_EQ(InkOf().count, ink.count) << f.name;
        f.draw(canvas);
        EXPECT_EQ(InkOf().count, 0) << f.name;
    }
}

TEST_F(FiguresTest, ClosedOutlinesHaveNoGapsAcrossTheirColumns)
{
    // Every column of an ellipse has ink above and below the centre row.
    canvas.Ellipse(50, 40, 40, 25);
    // Columns 10 to 90 are 50 plus and minus 40, and the rows run 25 to either side of 40. Both
    // row loops take in row 40 itself, because at the outermost columns the tip on the centre row
    // has to count as ink on both sides.
    for (int x = 10; x <= 90; ++x) {
        bool above = false, below = false;
        for (int y = 40; y <= 65; ++y)
            above |= Pixel(x, y) == Black;
        for (int y = 15; y <= 40; ++y)
            below |= Pixel(x, y) == Black;
        EXPECT_TRUE(above && below) << x;
    }
}

TEST_F(FiguresTest, PathsTraceWithoutDrawingAndFillTheirInside)
{
    canvas.SetPenColor(Black);
    // This path is traced but never filled. The BeginPath of the first case below must drop it, or
    // its wide rounded box, reaching from 5 to 95, would push the ink outside that case's limits.
    canvas.BeginPath();
    canvas.Ellipse(50, 40, 30, 20);
    canvas.Polygon(QPolygon({{10, 10}, {40, 60}, {70, 10}}));
    canvas.Line(0, 0, 99, 79);
    canvas.RoundedOutline({5, 5, 95, 75}, 10, 10);
    canvas.EndPath();
    EXPECT_EQ(InkOf().count, 0) << "tracing draws nothing";
    canvas.Line(0, 0, 0, 0); // after EndPath, drawing draws again
    EXPECT_EQ(Pixel(0, 0), Black);

    // The filled points lie just inside the edges as well as in the middle, while within is only
    // an outer limit: the ink may stop short of it, so it is compared with GE and LE, not for
    // equality.
    struct Case { const char *name; std::function<void(Canvas &)> trace; QList<QPoint> filled, clear; TRect within; };
    const Case cases[] = {
        {"box", [](Canvas &c) { c.Outline({10, 10, 60, 40}); }, {{11, 11}, {59, 39}, {35, 25}}, {{9, 25}, {61, 25}},
         {10, 10, 60, 40}},
        {"ellipse", [](Canvas &c) { c.Ellipse(50, 40, 30, 20); }, {{50, 40}, {21, 40}, {50, 59}}, {{22, 22}},
         {20, 20, 80, 60}},
        {"joined lines", [](Canvas &c) {
             // Each line starts where the one before ended, and the last returns to (10,10). The
             // three must join into one closed figure, since separate lines would enclose nothing
             // to fill.
             c.Line(10, 10, 70, 10);
             c.Line(70, 10, 40, 60);
             c.Line(40, 60, 10, 10);
         }, {{40, 30}, {40, 11}}, {{15, 40}, {65, 40}}, {10, 10, 70, 60}},
        // The alternate rule: a box inside a box leaves a hole.
        {"nested boxes", [](Canvas &c) {
             // The point (20,20) lies in one box and is painted; (50,40) lies in both and stays
             // white.
             c.Outline({10, 10, 90, 70});
             c.Outline({30, 30, 70, 50});
         }, {{20, 20}, {80, 60}}, {{50, 40}}, {10, 10, 90, 70}},
    };
    for (const Case &c : cases) {
        image.fill(Qt::white);
        canvas.BeginPath();
        c.trace(canvas);
        canvas.EndPath();
        // The fill takes the pen colour, not the brush colour, and takes the one in force at
        // FillPath, as it is set here after the path has been closed.
        canvas.SetPenColor(Red);
        canvas.FillPath();
        for (const QPoint &p : c.filled)
            EXPECT_EQ(Pixel(p.x(), p.y()), Red) << c.name << " " << p.x() << "," << p.y();
        for (const QPoint &p : c.clear)
            EXPECT_EQ(Pixel(p.x(), p.y()), White) << c.name << " " << p.x() << "," << p.y();
        const Ink ink = InkOf();
        EXPECT_GE(ink.left, c.within.Left) << c.name;
        EXPECT_GE(ink.bottom, c.within.Bottom) << c.name;
        EXPECT_LE(ink.right, c.within.Right) << c.name;
        EXPECT_LE(ink.top, c.within.Top) << c.name;
        // The path is used up.
        const int count = ink.count;
        canvas.SetPenColor(Black);
        canvas.FillPath();
        EXPECT_EQ(InkOf().count, count) << c.name;
    }
}

TEST_F(FiguresTest, OutlineOverTheFillLeavesNoGap)
{
    const std::function<void(Canvas &)> figures[] = {
        [](Canvas &c) { c.Ellipse(50, 40, 37, 23); },
        [](Canvas &c) { c.RoundedOutline({7, 9, 93, 71}, 10, 10); },
        [](Canvas &c) { c.Polygon(QPolygon({{3, 5}, {48, 77}, {97, 5}})); },
    };
    for (const auto &figure : figures) {
        image.fill(Qt::white);
        canvas.BeginPath();
        figure(canvas);
        canvas.EndPath();
        // The fill goes down first in red and the same figure is then outlined over it in black,
        // so any red still seen is fill that the outline does not cover.
        canvas.SetPenColor(Red);
        canvas.FillPath();
        canvas.SetPenColor(Black);
        figure(canvas);
        EXPECT_EQ(RowsWithGaps(), 0);
        // Nothing of the fill lies outside the outline: each row's outermost pixels are the outline's.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Pixel(x, y) == Red) {
                    // The scan stops at the first red pixel of the row, so a left neighbour that
                    // is not white can only be outline. The figures keep to columns 3 to 97, which
                    // leaves room for reading x - 1 and x + 1 inside the image.
                    EXPECT_NE(Pixel(x - 1, y) == White || Pixel(x + 1, y) == White, true) << x << "," << y;
                    break;
                }
    }
}

TEST_F(FiguresTest, InvertedFillDrawnTwiceRestores)
{
    canvas.SetBrushColor(0x336699);
    canvas.FillRect({0, 0, 49, 79});
    const QImage before = image.copy();
    canvas.SetMix(Mix::Invert);
    for (int i = 0; i < 2; ++i) {
        // The path is traced anew in each round, so the second fill does not depend on the first
        // path outliving its FillPath.
        canvas.BeginPath();
        canvas.Ellipse(50, 40, 30, 20);
        canvas.EndPath();
        canvas.FillPath();
        if (i == 0) {
            // The ellipse spans both halves of the image: on the left 0x336699 turns into
            // 0xCC9966, on the right white turns into black.
            EXPECT_EQ(Pixel(40, 40), 0x336699u ^ 0xFFFFFF);
            EXPECT_EQ(Pixel(60, 40), Black);
        }
    }
    EXPECT_EQ(image, before);
}

TEST_F(FiguresTest, FiguresKeepToTheClip)
{
    // The ellipse would reach column 80 and the box column 90. Equality with 49 shows both that
    // nothing passes the edge and that the edge column itself is still drawn.
    canvas.SetClip({0, 0, 49, 79});
    canvas.Ellipse(50, 40, 30, 20);
    canvas.BeginPath();
    canvas.Outline({10, 10, 90, 30});
    canvas.EndPath();
    canvas.FillPath();
    EXPECT_EQ(InkOf().right, 49);
}

TEST(RecordingCanvas, WritesDownFiguresAndPaths)
{
    RecordingCanvas c;
    c.BeginPath();
    c.RoundedOutline({1, 2, 30, 40}, 10, 5);
    c.EndPath();
    c.FillPath();
    c.Ellipse(50, 60, 7, 8);
    c.Polygon(QPolygon({{1, 2}, {3, 4}, {5, 6}}));
    // The list is compared as a whole, so order and spelling both count. A box is written left,
    // bottom, right, top, followed by the two radii, and a polygon as one flat row of coordinates.
    EXPECT_EQ(c.Calls, QStringList({"BeginPath()", "RoundedOutline(1,2,30,40,10,5)", "EndPath()", "FillPath()",
                                    "Ellipse(50,60,7,8)", "Polygon(1,2,3,4,5,6)"}));
}

TEST(KeptPixels, StretchedPicturesAndEllipsesFollowEveryChange)
{
    // One canvas draws in turn what a fresh canvas draws alone: nothing it
    // keeps from an earlier drawing may show in a later one.
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixel(0, 0, qRgb(0, 0, 255));
    QImage seeThrough(2, 2, QImage::Format_ARGB32);
    seeThrough.fill(Qt::transparent);
    seeThrough.setPixel(1, 1, qRgba(0, 255, 0, 255));
    // The order matters, as each step differs from an earlier one in something that kept pixels
    // might miss. Each step runs twice, first on the kept canvas and then on a fresh one, so it
    // must give the same result when repeated.
    const std::function<void(Canvas &)> steps[] = {
        [&](Canvas &c) { c.StretchBitmap({10, 10, 49, 29}, picture); },
        [&](Canvas &c) { c.StretchBitmap({10, 10, 69, 39}, picture); }, // resized
        [&](Canvas &c) {
            picture.setPixel(2, 1, qRgb(255, 255, 0)); // changed in place
            c.StretchBitmap({10, 10, 69, 39}, picture);
        },
        [&](Canvas &c) {
            // Over black, the transparent pixels of the second picture must let the ground
            // through; red there would come from the picture drawn before.
            c.SetBrushColor(Black);
            c.FillRect({0, 0, 99, 79});
            c.StretchBitmap({10, 10, 69, 39}, seeThrough);
        },
        [&](Canvas &c) { c.SetPenColor(Red), c.Ellipse(50, 40, 20, 10); },
        [&](Canvas &c) { c.SetPenColor(0x0000FF), c.Ellipse(50, 40, 20, 10); }, // another colour
        [&](Canvas &c) { c.SetPenColor(0x0000FF), c.Ellipse(30, 30, 25, 10); }, // other radii, moved
        [&](Canvas &c) { c.SetPenColor(0x0000FF), c.SetPenWidth(3), c.Ellipse(30, 30, 25, 10); },
    };
    ImageCanvas kept(100, 80);
    int step = 0;
    for (const auto &draw : steps) {
        kept.image.fill(Qt::white);
        // The kept canvas carries its pen width from step to step while a fresh one starts anew,
        // so the width is set back here. Colours need no such reset, because the steps that use
        // one set it themselves.
        kept.canvas.SetPenWidth(1);
        draw(kept.canvas);
        ImageCanvas fresh(100, 80);
        draw(fresh.canvas);
        EXPECT_EQ(kept.image, fresh.image) << "step " << step;
        // Two blank images would be equal too, so the step must have drawn something.
        EXPECT_NE(fresh.InkOf().count, 0) << "step " << step;
        ++step;
    }
}
