// Elliptic arcs on the painter canvas, checked by their pixels, and as the
// recording canvas writes them down.
#include "image_canvas.h"
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t White = 0xFFFFFF, Black = 0x000000;

struct ArcTest : ::testing::Test, ImageCanvas
{
    ArcTest() : ImageCanvas(160, 150) {}
};

} // namespace

TEST_F(ArcTest, WholeEllipseReachesItsRadiiWithoutGaps)
{
    canvas.SetPenColor(Black);
    canvas.Arc(80, 70, 60, 40, 0, 360);
    const Ink ink = InkOf();
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.right, 140);
    EXPECT_EQ(ink.bottom, 30);
    EXPECT_EQ(ink.top, 110);
    EXPECT_EQ(Pixel(80, 70), White);
    // Every column across it is crossed at the top and at the bottom.
    for (int x = 20; x <= 140; ++x) {
        bool above = false, below = false;
        for (int y = 70; y <= 110; ++y)
            above |= Pixel(x, y) == Black;
        for (int y = 30; y <= 70; ++y)
            below |= Pixel(x, y) == Black;
        EXPECT_TRUE(above && below) << x;
    }
    // A thin outline: at the top one or two pixels deep.
    EXPECT_EQ(Pixel(80, 110), Black);
    EXPECT_EQ(Pixel(80, 108), White);
}

TEST_F(ArcTest, PartialArcRunsClockwiseFromItsStart)
{
    // Which of the quarters around 45, 135, 225 and 315 degrees the arc passes.
    const struct { double start, sweep; bool q45, q135, q225, q315; } cases[] = {
        {0, 90, true, false, false, false},    {270, 180, true, false, false, true},
        {90, 180, false, true, true, false},   {180, -90, false, true, false, false},
        {-90, 90, false, false, false, true},  {300, 120, true, false, false, true},
        {0, 0, false, false, false, false},
    };
    // Near the circle's point at A degrees.
    auto near = [this](double a) {
        const int x = 80 + int(std::lround(50 * std::sin(a * M_PI / 180)));
        const int y = 70 + int(std::lround(50 * std::cos(a * M_PI / 180)));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (Pixel(x + dx, y + dy) == Black)
                    return true;
        return false;
    };
    for (const auto &c : cases) {
        image.fill(Qt::white);
        canvas.SetPenColor(Black);
        canvas.Arc(80, 70, 50, 50, c.start, c.sweep);
        EXPECT_EQ(near(45), c.q45) << c.start << " " << c.sweep;
        EXPECT_EQ(near(135), c.q135) << c.start << " " << c.sweep;
        EXPECT_EQ(near(225), c.q225) << c.start << " " << c.sweep;
        EXPECT_EQ(near(315), c.q315) << c.start << " " << c.sweep;
    }
}

TEST_F(ArcTest, WidePenPaintsUpAndRightOfThePoint)
{
    canvas.SetPenColor(Black);
    canvas.SetPenWidth(2);
    canvas.Arc(80, 70, 50, 50, 0, 360);
    const Ink ink = InkOf();
    EXPECT_EQ(ink.left, 30);
    EXPECT_EQ(ink.right, 131);
    EXPECT_EQ(ink.bottom, 20);
    EXPECT_EQ(ink.top, 121);
}

TEST_F(ArcTest, InvertedArcDrawnTwiceRestores)
{
    canvas.SetBrushColor(0x3366CC);
    canvas.FillRect({10, 10, 100, 100});
    const QImage before = image.copy();
    canvas.SetMix(Mix::Invert);
    canvas.SetPenWidth(3);
    canvas.Arc(60, 60, 45, 30, 30, 300);
    EXPECT_NE(image, before);
    canvas.Arc(60, 60, 45, 30, 30, 300);
    EXPECT_EQ(image, before);
}

TEST_F(ArcTest, DegenerateArcsStayFinite)
{
    canvas.SetPenColor(Black);
    canvas.Arc(80, 70, 0, 0, 0, 360); // a dot
    EXPECT_EQ(InkOf().count, 1);
    canvas.Arc(80, 70, 0, 30, 1e300, 1e300); // flat, with absurd angles
    const Ink ink = InkOf();
    EXPECT_EQ(ink.left, 80);
    EXPECT_EQ(ink.right, 80);
    EXPECT_EQ(ink.bottom, 40);
    EXPECT_EQ(ink.top, 100);
    // Negative radii mirror the arc: its start at straight up lies left for a negative rx.
    image.fill(Qt::white);
    canvas.Arc(80, 70, -50, 50, 45, 90);
    EXPECT_LT(InkOf().right, 80);
}

TEST_F(ArcTest, ArcTracedIntoAPathFillsItsInside)
{
    canvas.SetPenColor(Black);
    canvas.BeginPath();
    canvas.Arc(80, 70, 40, 30, 0, 360);
    EXPECT_EQ(InkOf().count, 0); // traced, not drawn
    canvas.EndPath();
    canvas.FillPath();
    EXPECT_EQ(Pixel(80, 70), Black);
    EXPECT_EQ(Pixel(80 + 35, 70), Black);
    EXPECT_EQ(Pixel(80 + 45, 70), White);
    EXPECT_EQ(Pixel(80, 70 + 35), White);
}

TEST_F(ArcTest, ArcOutAndArcBackInAPathEncloseABand)
{
    // A third of the turn over 12 o'clock at radius 60, back at radius 40:
    // the second arc is joined to the first, so the fill is the band between
    // them, bounded by the radii at both ends.
    canvas.SetPenColor(Black);
    canvas.BeginPath();
    canvas.Arc(80, 50, 60, 60, 300, 120);
    canvas.Arc(80, 50, 40, 40, 60, -120);
    canvas.EndPath();
    canvas.FillPath();
    EXPECT_EQ(Pixel(80, 50 + 50), Black);
    EXPECT_EQ(Pixel(80 + 41, 50 + 29), Black); // 55 degrees, radius 50
    EXPECT_EQ(Pixel(80 - 41, 50 + 29), Black);
    EXPECT_EQ(Pixel(80, 50 + 25), White); // inside the inner arc
    EXPECT_EQ(Pixel(80 + 47, 50 + 17), White); // 70 degrees: beyond the end
    EXPECT_EQ(Pixel(80, 50 + 65), White);
    // Arcs after a closed figure start a figure of their own.
    canvas.BeginPath();
    canvas.Ellipse(80, 50, 20, 20);
    canvas.Arc(80, 50, 10, 10, 0, 360);
    canvas.EndPath();
    canvas.FillPath();
    EXPECT_EQ(Pixel(80, 50 + 15), Black);
    EXPECT_EQ(Pixel(80, 50), White); // the alternate rule leaves the inner disc
}

TEST(RecordingCanvasArc, WritesCentreRadiiAndAngles)
{
    RecordingCanvas rec;
    rec.Arc(10, 20, 30, 40, 270, 180);
    rec.Arc(1, 2, 3, 4, 33.5, 359.25);
    EXPECT_EQ(rec.Calls, (QStringList{QStringLiteral("Arc(10,20,30,40,270,180)"), QStringLiteral("Arc(1,2,3,4,33.5,359.25)")}));
}
