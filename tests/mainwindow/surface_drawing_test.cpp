#include "core/settings.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "platform/retained_panel.h"
#include "window_support.h"

namespace {

// The surface painted at a fixed size, read back as device pixels (origin bottom left).
struct Surface : Window
{
    explicit Surface(int w = 300, int h = 300)
    {
        form->Panel1->setFixedSize(w, h);
        QCoreApplication::processEvents();
    }
    ~Surface()
    {
        Lwidth = LHeight = 0;
        EnableGrid = GridOnTop = false;
        GridSize = 0;
    }
    QImage Paint()
    {
        form->Panel1->InvalidateAll();
        form->Panel1->repaint();
        return form->Panel1->Image().copy();
    }
    static QRgb At(const QImage &img, int x, int y) { return img.pixel(x, img.height() - 1 - y) & 0xFFFFFF; }
};

} // namespace

TEST(SurfaceDrawing, LabelIsFittedAndCentred)
{
    Surface s;
    Lwidth = 63.5L;
    LHeight = 38.1L;
    const QImage img = s.Paint();
    EXPECT_EQ(ScaleX, 441);
    EXPECT_EQ(ScaleY, 441);
    EXPECT_EQ(OriginX, 10); // wider than tall on a square panel: 10 pixels from the left
    EXPECT_EQ(OriginY, 66);
    // The frame is drawn by inversion: black on white, at the label rectangle's edges.
    for (auto [x, y] : {std::pair{10, 66}, {290, 66}, {10, 234}, {290, 234}, {150, 66}, {10, 150}})
        EXPECT_EQ(Surface::At(img, x, y), 0x000000u) << x << "," << y;
    for (auto [x, y] : {std::pair{9, 66}, {150, 150}, {291, 234}, {150, 235}})
        EXPECT_EQ(Surface::At(img, x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(SurfaceDrawing, LabelWithoutSizeShowsTwoLinesOfText)
{
    Surface s;
    Lwidth = 0;
    const QImage img = s.Paint();
    int above = 0, below = 0, far = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (qGray(Surface::At(img, x, y)) < 128)
                (y >= 150 && y < 180 ? above : y < 150 && y >= 120 ? below : far)++;
    EXPECT_GT(above, 20);
    EXPECT_GT(below, 20);
    EXPECT_EQ(far, 0); // no frame, no grid
}

TEST(SurfaceDrawing, FrameOverAFilledLabelShowsTheInverseColour)
{
    Surface s;
    Lwidth = 50;
    LHeight = 50;
    s.form->CurrentLabel->SETFLAG(lfFilled, true);
    s.form->CurrentLabel->FILLCOLOR = 0x00FF00;
    const QImage img = s.Paint();
    EXPECT_EQ(Surface::At(img, 150, 150), 0x00FF00u);
    EXPECT_EQ(Surface::At(img, 10, 150), 0xFF00FFu);
}

TEST(SurfaceDrawing, GridDotsLieOnThePanelLattice)
{
    const struct { bool onTop; uint32_t dotOverLabel; } cases[] = {
        {false, 0x00FF00}, // under a filled label the dots are covered
        {true, 0xFF00FF},  // on top they invert the fill
    };
    for (const auto &c : cases) {
        Surface s(101, 101);
        Lwidth = LHeight = 10;
        EnableGrid = true;
        GridSize = 10;
        GridOnTop = c.onTop;
        s.form->CurrentLabel->SETFLAG(lfFilled, true);
        s.form->CurrentLabel->FILLCOLOR = 0x00FF00;
        const QImage img = s.Paint();
        EXPECT_NE(Surface::At(img, 0, 0), 0xFFFFFFu);     // the first dot at the bottom-left pixel
        EXPECT_NE(Surface::At(img, 100, 100), 0xFFFFFFu); // the last at the largest multiples inside
        EXPECT_EQ(Surface::At(img, 5, 5), 0xFFFFFFu);
        EXPECT_EQ(Surface::At(img, 50, 50), c.dotOverLabel);
        EXPECT_EQ(Surface::At(img, 45, 45), 0x00FF00u);
    }
}

TEST(SurfaceDrawing, TinySurfaceDrawsOnlyItsBackground)
{
    Surface s(20, 200);
    Lwidth = LHeight = 10;
    const QImage img = s.Paint();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
}
