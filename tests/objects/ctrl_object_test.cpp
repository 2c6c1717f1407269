/*
 * Checks how an object's stored position and size turn into device units and back, and how the
 * head of its record is written and read. Conversions go through whichever view is current, so
 * every test that makes an object sets up a RecordingView first. A device size is stored size *
 * scale / 10000, and a position has the view's origin added. Results beyond 32 bits must clamp to
 * the nearest limit, in the sums made while drawing as well.
 */
#include "objects/ctrl_object.h"
#include "objects/shape_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "objects_support.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ViewTransform, ConversionsRoundHalvesAwayFromZero)
{
    // At scale 400 a stored 1250 becomes 50, and the origin of 10 makes it 60. SetLeft has to take
    // the origin off before it undoes the scale.
    RecordingView view(400, 400, 10, 0);
    TTextCtrlObject o(nullptr);
    o.X = 1250;
    EXPECT_EQ(o.GetLeft(), 60);
    o.SetLeft(60);
    EXPECT_EQ(o.X, 1250);

    // Widths now come out as w / 100, so 250 lies exactly at 2.5. The expected 3 rules out
    // rounding halves to even, which would give 2.
    TView narrow = TView::Current();
    narrow.ScaleX = 100;
    const TViewScope scope(narrow);
    const struct { int32_t w, px; } cases[] = {{150, 2}, {-150, -2}, {149, 1}, {250, 3}, {-250, -3}};
    for (const auto &c : cases) {
        o.W = c.w;
        EXPECT_EQ(o.GetWidth(), c.px) << c.w;
    }
}

TEST(ViewTransform, RoundingTakesHalvesAwayFromZeroAndSaturates)
{
    // The nextafter rows catch rounding done by adding 0.5 and truncating: the value just below
    // 0.5 can become 1 in that very addition. NaN has no nearest integer and must give 0.
    const struct { long double v; int32_t rounded; } cases[] = {
        {0.5L, 1}, {-0.5L, -1}, {1.5L, 2}, {2.5L, 3}, {-2.5L, -3}, {-0.0L, 0}, {0.25L, 0}, {-0.75L, -1},
        {std::nextafter(0.5L, 0.0L), 0}, {std::nextafter(2.5L, 0.0L), 2}, {std::nextafter(-2.5L, 0.0L), -2},
        {std::nextafter(2.5L, 3.0L), 3}, {123456789.5L, 123456790}, {-123456788.5L, -123456789},
        {2147483646.5L, INT32_MAX}, {2147483647.4L, INT32_MAX}, {1e30L, INT32_MAX},
        {-2147483647.5L, INT32_MIN}, {-2147483647.6L, INT32_MIN}, {-2147483647.4L, -2147483647}, {-1e30L, INT32_MIN},
        {std::numeric_limits<long double>::quiet_NaN(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundToInt(c.v), c.rounded) << double(c.v);
}

TEST(ViewTransform, ZeroScaleAndHugeValuesAreSafe)
{
    RecordingView view(0, 0, 7, 9);
    TTextCtrlObject o(nullptr); // made while there is no view yet
    EXPECT_EQ(o.X, 0);
    EXPECT_EQ(o.W, 0);
    EXPECT_EQ(o.GetLeft(), 7);
    EXPECT_EQ(o.GetWidth(), 0);

    // The copy keeps the origin of 7 and 9; only the scale changes, to ten device units for each
    // stored one.
    TView huge = TView::Current();
    huge.ScaleX = huge.ScaleY = 100000;
    const TViewScope scope(huge);
    o.X = INT32_MAX;
    o.W = INT32_MIN;
    EXPECT_EQ(o.GetLeft(), INT32_MAX);
    EXPECT_EQ(o.GetWidth(), INT32_MIN);
    // Taking the origin off gives INT32_MIN - 7, which 32 bits cannot hold. Wrapped around it
    // would be 2147483641 and X would turn positive.
    o.SetLeft(INT32_MIN);
    EXPECT_LT(o.X, 0);
}

TEST(ViewTransform, SumsInDrawingSaturateAsTheConversionsDo)
{
    // About 5000 dpi: a left edge of 20 m lies beyond 32 bits and is taken as
    // the largest position; an offset from it must not wrap around.
    const QString maxPos = QString::number(INT32_MAX), minPos = QString::number(INT32_MIN);
    // Scale 20000 doubles every value, so 2000000000 becomes 4000000000 and is clamped. In the
    // second row left edge and width both clamp to INT32_MIN, and their sum must stay there.
    const struct {
        const char *what;
        int32_t x, w;
        int16_t align;
        QString expected;
    } cases[] = {
        {"text centred right of the largest left edge", 2000000000, 100000000, 1,
         QStringLiteral("TextOut(%1,%1,\"abcd\")").arg(maxPos)},
        {"text aligned right of the smallest left edge, width negative", -2000000000, -2000000000, 2,
         QStringLiteral("TextOut(%1,%2,\"abcd\")").arg(minPos, maxPos)},
    };
    for (const auto &c : cases) {
        RecordingView view(20000, 20000);
        TTextCtrlObject t(nullptr);
        t.X = c.x;
        t.Y = 2000000000;
        t.W = c.w;
        t.H = 100000000;
        t.HorzAlign = c.align;
        t.VertAlign = 2;
        t.Text = QStringLiteral("abcd");
        t.Draw();
        EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("TextOut(")), QStringList{c.expected}) << c.what;
    }

    RecordingView view(20000, 20000);
    TTextAreaCtrlObject area(nullptr);
    area.X = area.Y = 2000000000;
    area.W = area.H = 100000000;
    area.HorzAlign = 1;
    area.VertAlign = 2;
    area.Text = QStringLiteral("ab");
    area.Draw();
    EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("TextOut(")),
              QStringList{QStringLiteral("TextOut(%1,%1,\"ab\")").arg(maxPos)});

    // The outline runs from left + 1 to left + width - 1. Both pass the limit here, so all four
    // coordinates clamp to the same number.
    TGeometricCtrlObject shape(nullptr);
    shape.X = shape.Y = 2000000000;
    shape.W = shape.H = 100000000;
    shape.Draw();
    EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("Outline(")),
              QStringList{QStringLiteral("Outline(%1,%1,%1,%1)").arg(maxPos)});
}

TEST(ViewTransform, NewObjectsStartAtPanelPosition100)
{
    // With the origin at (50, 300), panel position 100 is stored as X = (100 - 50) * 10 = 500 and
    // Y = (100 - 300) * 10 = -2000.
    RecordingView view(1000, 1000, 50, 300);
    TTextCtrlObject o(nullptr);
    EXPECT_EQ(o.GetLeft(), 100);
    EXPECT_EQ(o.GetBottom(), 100);
    EXPECT_EQ(o.GetWidth(), 100);
    EXPECT_EQ(o.Y, -2000); // below the label's corner
}

TEST(ViewTransform, RectAndContainsPoint)
{
    RecordingView view(1000, 1000); // 10 device units per millimetre
    TTextCtrlObject o(nullptr);
    o.SetRect({20, 30, 70, 90});
    EXPECT_EQ(o.GetRect(), (TRect{20, 30, 70, 90}));
    const struct { int x, y; bool in; } cases[] = {
        {20, 30, true}, {70, 90, true}, {20, 90, true}, {70, 30, true}, {45, 60, true},
        {19, 60, false}, {71, 60, false}, {45, 29, false}, {45, 91, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(o.ContainsPoint(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(ObjectRecord, HeadRoundTrip)
{
    RecordingView view(1000, 1000);
    TTextCtrlObject o(nullptr);
    o.X = 123;
    o.Y = -45;
    o.W = 6789;
    o.H = 10;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    Stream s(buf);
    o.SaveToStream(s);
    // TypeCode, version, X, Y, then height before width.
    EXPECT_EQ(buf.data().left(24), Bytes().i32(1).i32(2).i32(123).i32(-45).i32(10).i32(6789).data);
    // CreateFromStream expects the stream just behind the type code, so the caller has to read
    // that first.
    s.Seek(0);
    ASSERT_EQ(s.ReadInt32(), tcText);
    std::unique_ptr<TTextCtrlObject> back(TCtrlObject::CreateFromStream<TTextCtrlObject>(nullptr, s));
    EXPECT_EQ(back->X, 123);
    EXPECT_EQ(back->Y, -45);
    EXPECT_EQ(back->W, 6789);
    EXPECT_EQ(back->H, 10);
}
