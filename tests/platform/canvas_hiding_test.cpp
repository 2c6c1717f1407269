// Drawing under an area that what follows paints over is left out, and the
// picture stays what drawing it would have made.
#include "image_canvas.h"
#include "platform/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A canvas that counts the drawing calls that reached the device.
class CountingCanvas : public QPainterCanvas
{
public:
    using QPainterCanvas::QPainterCanvas;
    int Calls = 0;

protected:
    void Drawn() override { ++Calls; }
};

// What later drawing paints over: the box filled in one colour.
constexpr TRect Cover{60, 40, 180, 120};

QImage Picture()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.setPixel(1, 2, qRgb(250, 10, 10));
    return image;
}

struct Drawing
{
    const char *Name;
    std::function<void(Canvas &, int x, int y)> Draw; // about (x, y)
};

const Drawing Drawings[] = {
    {"text", [](Canvas &c, int x, int y) { c.SetFont(Sans(12)); c.SetPenColor(0xC00000); c.TextOut(x - 20, y - 6, QStringLiteral("Hidden")); }},
    {"text read upward", [](Canvas &c, int x, int y) {
         c.SetFont(Sans(10));
         c.SetCharDirection(0, 1);
         c.SetCharMode(2);
         c.TextOut(x + 4, y - 18, QStringLiteral("Up"));
         c.SetCharDirection(1, 0);
         c.SetCharMode(1);
     }},
    {"slanted letter", [](Canvas &c, int x, int y) {
         c.SetFont(Sans(16));
         c.SetCharDirection(3, -2);
         c.SetCharMode(2);
         c.TextOut(x - 6, y - 6, QStringLiteral("W"));
         c.SetCharDirection(1, 0);
         c.SetCharMode(1);
     }},
    {"text kept to a box", [](Canvas &c, int x, int y) {
         c.SetFont(Sans(12));
         c.SetClip({x - 15, y - 8, x + 15, y + 8});
         c.TextOut(x - 40, y - 6, QStringLiteral("A text cut to its box"));
         c.ClearClip();
     }},
    {"text drawn twice", [](Canvas &c, int x, int y) {
         // The second time from its kept pixels.
         c.SetFont(Sans(11));
         c.TextOut(x - 20, y - 6, QStringLiteral("Twice"));
         c.TextOut(x - 20, y - 6, QStringLiteral("Twice"));
     }},
    {"wide line", [](Canvas &c, int x, int y) { c.SetPenWidth(5); c.Line(x - 20, y - 10, x + 20, y + 10); c.SetPenWidth(1); }},
    {"dot", [](Canvas &c, int x, int y) { c.SetPenWidth(3); c.Line(x, y, x, y); c.SetPenWidth(1); }},
    {"outline", [](Canvas &c, int x, int y) { c.SetPenWidth(3); c.Outline({x - 20, y - 10, x + 20, y + 10}); c.SetPenWidth(1); }},
    {"rounded outline", [](Canvas &c, int x, int y) { c.SetPenWidth(2); c.RoundedOutline({x - 20, y - 10, x + 20, y + 10}, 6, 4); c.SetPenWidth(1); }},
    {"ellipse", [](Canvas &c, int x, int y) { c.SetPenWidth(2); c.Ellipse(x, y, 20, 12); c.SetPenWidth(1); }},
    {"sharp polygon", [](Canvas &c, int x, int y) {
         c.SetPenWidth(4);
         c.Polygon(QPolygon({QPoint(x - 20, y - 10), QPoint(x + 20, y - 8), QPoint(x - 18, y - 4)}));
         c.SetPenWidth(1);
     }},
    {"arc", [](Canvas &c, int x, int y) { c.SetPenWidth(3); c.Arc(x, y, 20, 14, 30, 200); c.SetPenWidth(1); }},
    {"area filled twice", [](Canvas &c, int x, int y) {
         // The second time from its kept pixels.
         for (int k = 0; k < 2; ++k) {
             c.BeginArea();
             c.SetPenWidth(2);
             c.Arc(x, y, 20, 14, -60, 120);
             c.Ellipse(x, y, 6, 6);
             c.FillArea();
         }
         c.SetPenWidth(1);
     }},
    {"filled path", [](Canvas &c, int x, int y) {
         c.BeginPath();
         c.Polygon(QPolygon({QPoint(x - 20, y - 10), QPoint(x + 20, y - 10), QPoint(x, y + 14)}));
         c.EndPath();
         c.FillPath();
     }},
    {"inverted box", [](Canvas &c, int x, int y) { c.SetMix(Mix::Invert); c.FillRect({x - 10, y - 10, x + 10, y + 10}); c.SetMix(Mix::Overpaint); }},
    {"picture", [](Canvas &c, int x, int y) { c.StretchBitmap({x - 10, y - 10, x + 10, y + 10}, Picture()); }},
};

// The drawing about a point, then the covers; hidden under them, or not.
QImage Drawn(const Drawing &d, QPoint at, bool hide, int *calls = nullptr, std::initializer_list<TRect> covers = {Cover})
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CountingCanvas c(painter);
    QRegion covered;
    for (const TRect &box : covers)
        covered = c.Covering(covered, box);
    if (hide)
        c.SetHidden(covered);
    d.Draw(c, at.x(), at.y());
    if (calls)
        *calls = c.Calls;
    c.SetHidden(QRegion());
    c.SetPenColor(0x2040A0);
    c.SetBrushColor(0x2040A0);
    for (const TRect &box : covers)
        c.FillRect(box);
    return image;
}

} // namespace

TEST(CanvasHiding, DrawingUnderTheCoverIsLeftOutAndTheRestDrawnAsItWas)
{
    // Inside the cover, across each of its edges, at its corner, and away
    // from it.
    const struct { const char *Where; QPoint At; bool Hidden; } places[] = {
        {"inside", {120, 80}, true},     {"across the left edge", {62, 80}, false},
        {"across the top", {120, 118}, false}, {"across the right edge", {178, 80}, false},
        {"across the bottom", {120, 42}, false}, {"at a corner", {180, 40}, false},
        {"away", {30, 140}, false},
    };
    for (const Drawing &d : Drawings)
        for (const auto &place : places) {
            int calls = 0;
            const QImage hidden = Drawn(d, place.At, true, &calls);
            EXPECT_EQ(hidden, Drawn(d, place.At, false)) << d.Name << " " << place.Where;
            if (place.Hidden)
                EXPECT_EQ(calls, 0) << d.Name << " " << place.Where;
            else
                EXPECT_GT(calls, 0) << d.Name << " " << place.Where;
        }
}

TEST(CanvasHiding, DrawingUnderTwoCoversTogetherIsLeftOut)
{
    // Inside the two boxes together, though inside neither alone; and
    // across the notch between them.
    const TRect second{150, 60, 230, 150};
    for (const Drawing &d : Drawings)
        for (const auto &[at, hidden] : {std::pair{QPoint(168, 92), true}, {QPoint(200, 50), false}}) {
            int calls = 0;
            const QImage image = Drawn(d, at, true, &calls, {Cover, second});
            EXPECT_EQ(image, Drawn(d, at, false, nullptr, {Cover, second})) << d.Name << " " << hidden;
            EXPECT_EQ(calls == 0, hidden) << d.Name << " " << hidden;
        }
}

TEST(CanvasHiding, OnlyPixelsAreCovered)
{
    // A covering box is taken a pixel in from its edges; what keeps its
    // drawing covers nothing, as it would keep the drawing it hid.
    QImage image(240, 160, QImage::Format_RGB32);
    QPainter onImage(&image);
    QPainterCanvas pixels(onImage);
    const QRegion covered = pixels.Covering(pixels.Covering(QRegion(), Cover), {150, 40, 230, 60});
    EXPECT_EQ(covered, QRegion(QRect(61, 40, 119, 79)) + QRect(151, 100, 79, 19));
    EXPECT_EQ(pixels.Covering(covered, {100, 50, 120, 60}), covered);
    EXPECT_TRUE(pixels.Covering(QRegion(), {10, 10, 11, 11}).isEmpty());

    QPicture picture;
    QPainter onPicture(&picture);
    QPainterCanvas vector(onPicture);
    EXPECT_TRUE(vector.Covering(QRegion(), Cover).isEmpty());
}
