#include "core/settings.h"
#include "objects/arc_text_object.h"
#include "objects/bitmap_object.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/shape_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "platform/bitmap.h"
#include "imaging/image_fixtures.h"
#include "platform/retained_panel.h"
#include "window_support.h"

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

namespace {

// A small picture in one colour with a yellow pixel.
std::unique_ptr<TBitmap> PictureOf(QRgb colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(2, 1, qRgb(255, 255, 0));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromBytes(MakeBmp({}, image));
    return bitmap;
}

} // namespace

TEST(SurfaceDrawing, ObjectsUnderOpaqueOnesShowAsWhenEachIsDrawn)
{
    // Objects wholly and partly under pictures and filled texts, and texts
    // that are not filled over them: the surface is the same pixels as
    // each object drawn in turn.
    Surface s;
    TForm1 &form = *s.form;
    const auto text = [&](int32_t x, int32_t y, const QString &t, bool filled = false) {
        auto *o = Place<TTextCtrlObject>(form, x, y, 1800, 500);
        o->Text = t;
        o->BackColored = filled;
        o->BackColor = 0xA0E0FF;
        return o;
    };
    Place<TGeometricCtrlObject>(form, 600, 600, 1200, 800)->LineColor = 0xFF0000;
    text(700, 900, QStringLiteral("Hidden text"));
    Place<TArcTextCtrlObject>(form, 500, 500, 1500, 1500)->Text = QStringLiteral("Arc under a picture");
    Place<TTextAreaCtrlObject>(form, 2500, 1500, 1600, 1000)->Text = QStringLiteral("An area half\r\nunder a picture");
    Place<TGeometricCtrlObject>(form, 3200, 200, 1200, 600)->LineColor = 0x00A000;
    text(3000, 300, QStringLiteral("Under the filled one"));
    // A frame a few pixels outside the picture over it shows whole.
    Place<TGeometricCtrlObject>(form, 340, 340, 2720, 1820)->ShapeKind = skRectangle;
    Place<TBitmapCtrlObject>(form, 400, 400, 2600, 1700)->Bitmap = PictureOf(qRgb(0, 90, 160));
    text(2900, 250, QStringLiteral("Filled over"), true);
    Place<TBitmapCtrlObject>(form, 3300, 1700, 1200, 800)->Bitmap = PictureOf(qRgb(200, 0, 0));
    // Wholly inside the box of a text that is not filled: it shows.
    Place<TGeometricCtrlObject>(form, 3500, 1950, 400, 300)->LineColor = 0xFFFFFF;
    text(3400, 1900, QStringLiteral("Over a picture"));
    text(1000, 1200, QStringLiteral("On top"));
    // Unselected, so that the surface draws no mark over it.
    form.SETLOCKOBJECT(nullptr);
    const QImage surface = s.Paint();

    RetainedPanel direct;
    direct.resize(form.Panel1->size());
    for (TCtrlObject *o : form.CurrentLabel->LAYOUT) {
        o->Owner = &direct;
        o->Draw();
        o->Owner = form.Panel1;
    }
    const QImage drawn = direct.Image();
    ASSERT_EQ(drawn.size(), surface.size());
    // Inside the label's frame, which the surface draws over the objects.
    int differ = 0;
    for (int y = OriginY + 1; y < surface.height() - OriginY - 1; ++y)
        for (int x = OriginX + 1; x < surface.width() - OriginX - 1; ++x)
            differ += Surface::At(surface, x, y) != Surface::At(drawn, x, y);
    EXPECT_EQ(differ, 0);
}
