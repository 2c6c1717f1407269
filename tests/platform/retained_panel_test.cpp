// The window panel that keeps its pixels: drawing at any time, repaints of
// invalidated regions only.
#include "platform/retained_panel.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Each test gets a new panel of 100 by 80 that is still hidden, with a handler that counts its
// runs in paints. Tests draw through GetCanvas, let Flush deliver the pending paint events, then
// compare the kept pixels and the count.
struct RetainedPanelTest : ::testing::Test
{
    RetainedPanel panel;
    int paints = 0;

    void SetUp() override
    {
        panel.resize(100, 80);
        // The owner paints the panel black wherever it is asked to.
        panel.OnPaint = [this] {
            ++paints;
            Canvas &c = panel.GetCanvas();
            // The canvas keeps its settings between calls, so the handler sets the mix itself; an
            // Invert left by other drawing would otherwise change the fill.
            c.SetMix(Mix::Overpaint);
            c.SetBrushColor(0x000000);
            // Rectangles include both end coordinates, hence the -1: 0 to 99 covers a width of
            // 100.
            c.FillRect({0, 0, c.DeviceWidth() - 1, c.DeviceHeight() - 1});
        };
    }
    void Show()
    {
        panel.show();
        Flush();
    }
    static void Flush() { QApplication::processEvents(); }
    // Canvas row 0 is at the bottom and QImage row 0 at the top, so y is flipped: with height 80,
    // y = 0 reads image row 79. The mask drops the alpha byte that pixel() returns.
    uint32_t Pixel(int x, int y) { return panel.Image().pixel(x, panel.Image().height() - 1 - y) & 0xFFFFFF; }
    // Reads what the widget renders through grab(), where Pixel reads the kept image directly.
    uint32_t Shown(int x, int y)
    {
        const QImage shown = panel.grab().toImage();
        return shown.pixel(x, shown.height() - 1 - y) & 0xFFFFFF;
    }
    int Count(uint32_t color)
    {
        int n = 0;
        const QImage &image = panel.Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == color;
        return n;
    }
};

TEST_F(RetainedPanelTest, ImageHasTheClientSize)
{
    EXPECT_EQ(panel.ClientWidth(), 100);
    EXPECT_EQ(panel.ClientHeight(), 80);
    EXPECT_EQ(panel.Image().size(), QSize(100, 80));
    EXPECT_EQ(panel.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(panel.GetCanvas().DeviceWidth(), 100);
    EXPECT_EQ(panel.GetCanvas().DeviceHeight(), 80);
}

TEST_F(RetainedPanelTest, InvalidateWaitsWhileHiddenAndPaintsOnShow)
{
    panel.Invalidate({10, 10, 20, 20});
    Flush();
    EXPECT_EQ(paints, 0);
    EXPECT_FALSE(panel.InvalidRegion().isEmpty());
    Show();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(panel.InvalidRegion().isEmpty());
    EXPECT_EQ(Count(0x000000), 100 * 80) << "a new panel is invalid all over";
}

TEST_F(RetainedPanelTest, RepaintKeepsToTheInvalidRegion)
{
    Show();
    panel.GetCanvas().SetBrushColor(0xFFFFFF);
    panel.GetCanvas().FillRect({0, 0, 99, 79});
    Flush();
    // Still the one paint from Show: drawing straight on the canvas does not call the handler.
    ASSERT_EQ(paints, 1);
    ASSERT_EQ(Count(0xFFFFFF), 100 * 80);
    panel.Invalidate({10, 20, 29, 24});
    panel.Invalidate({50, 50, 50, 50});
    Flush();
    EXPECT_EQ(paints, 2);
    // The first rectangle spans 10 to 29 and 20 to 24 inclusive, 20 * 5 pixels, and the second is
    // a single pixel. Both were invalidated before the flush and share one paint.
    EXPECT_EQ(Count(0x000000), 20 * 5 + 1);
    EXPECT_EQ(Pixel(10, 20), 0x000000u);
    EXPECT_EQ(Pixel(29, 24), 0x000000u);
    EXPECT_EQ(Pixel(30, 24), 0xFFFFFFu);
    EXPECT_EQ(Pixel(50, 50), 0x000000u);
    EXPECT_EQ(Shown(29, 24), 0x000000u);

    // Outside a paint the canvas draws everywhere again.
    panel.GetCanvas().FillRect({0, 0, 99, 79});
    // The fill is black because the brush colour set by the paint handler is still in force.
    EXPECT_EQ(Count(0x000000), 100 * 80);
}

TEST_F(RetainedPanelTest, OwnersClipNarrowsTheRepaintRegion)
{
    Show();
    panel.OnPaint = [this] {
        ++paints;
        Canvas &c = panel.GetCanvas();
        c.SetBrushColor(0xFF0000);
        // Only the overlap with the invalid region may change: columns 40 to 49 and rows 0 to 9,
        // which makes the 10 * 10 red pixels counted below.
        c.SetClip({40, 0, 60, 79});
        c.FillRect({0, 0, 99, 79});
        c.ClearClip();
        c.SetBrushColor(0x0000FF);
        // Rows 70 to 79 lie wholly outside the invalid rows 0 to 9, so a single blue pixel would
        // show that the repaint limit was lost.
        c.FillRect({0, 70, 99, 79});
    };
    panel.Invalidate({0, 0, 49, 9});
    Flush();
    EXPECT_EQ(Count(0xFF0000), 10 * 10);
    EXPECT_EQ(Pixel(40, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(49, 9), 0xFF0000u);
    EXPECT_EQ(Count(0x0000FF), 0) << "ClearClip returns to the repaint region, not to the whole panel";
}

TEST_F(RetainedPanelTest, DrawingBetweenPaintsShowsWithoutThePaintHandler)
{
    Show();
    ASSERT_EQ(paints, 1);
    panel.GetCanvas().SetBrushColor(0xFFFFFF);
    panel.GetCanvas().FillRect({0, 0, 99, 79});
    // A selection frame, drawn by inversion from a mouse handler.
    Canvas &c = panel.GetCanvas();
    c.SetMix(Mix::Invert);
    c.SetPenWidth(1);
    c.Outline({10, 10, 41, 31});
    EXPECT_EQ(Pixel(10, 10), 0x000000u);
    EXPECT_EQ(Pixel(41, 31), 0x000000u);
    EXPECT_EQ(Pixel(11, 11), 0xFFFFFFu);
    Flush();
    EXPECT_EQ(Shown(41, 31), 0x000000u);
    EXPECT_EQ(paints, 1);
    // Inverting the same outline a second time brings the white back, so the frame is removed
    // without a repaint.
    c.Outline({10, 10, 41, 31});
    Flush();
    EXPECT_EQ(Shown(41, 31), 0xFFFFFFu);
    EXPECT_EQ(Count(0xFFFFFF), 100 * 80);
    EXPECT_EQ(paints, 1);
}

TEST_F(RetainedPanelTest, ResizeRemakesTheImageAndInvalidatesAll)
{
    Show();
    panel.resize(120, 90);
    Flush();
    EXPECT_EQ(panel.Image().size(), QSize(120, 90));
    EXPECT_EQ(panel.ClientWidth(), 120);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(Count(0x000000), 120 * 90);
    // The bottom row is still row 0 after the height has changed.
    panel.GetCanvas().SetBrushColor(0x00FF00);
    panel.GetCanvas().FillRect({0, 0, 0, 0});
    EXPECT_EQ(panel.Image().pixel(0, 89) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(RetainedPanelTest, InvalidatingFromThePaintHandlerPaintsAgainLater)
{
    Show();
    bool again = true;
    panel.OnPaint = [&] {
        ++paints;
        // exchange yields true only on the first run; invalidating on every run would keep the
        // panel repainting without end.
        if (std::exchange(again, false))
            panel.Invalidate({0, 0, 5, 5});
    };
    panel.InvalidateAll();
    // The repaint asked for inside the handler may need another round of events. The bound of five
    // turns a repaint that never comes into a failed check instead of a hang.
    for (int i = 0; i < 5 && paints < 3; ++i)
        Flush();
    // One paint from Show, one from InvalidateAll and one from the handler's own request.
    EXPECT_EQ(paints, 3);
    EXPECT_TRUE(panel.InvalidRegion().isEmpty());
}

} // namespace
