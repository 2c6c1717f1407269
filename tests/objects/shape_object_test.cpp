/*
 * Checks the shape object from its record to its pixels. Records are compared byte for byte,
 * drawing first as the exact list of calls on a recording canvas and then as colours on a real
 * panel. Most tests start from MakeShape, whose rectangle gives round device numbers at scale
 * 1000. The figure is drawn one unit inside that rectangle, and the expected coordinates follow
 * from this.
 */
#include "objects/shape_object.h"
#include "objects_support.h"
#include "platform/exceptions.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

namespace {

// A shape of 200 by 100 device units at (100, 50) with ScaleX 1000 (10 units per
// millimetre): its inner box is (101, 51) to (299, 149), half sizes 99 and 49.
std::unique_ptr<TGeometricCtrlObject> MakeShape(int32_t kind, bool filled = false)
{
    auto o = std::make_unique<TGeometricCtrlObject>(nullptr);
    // All four values replace those the constructor derives from the current view, so the stored
    // numbers are the same under any view. The record test relies on this when it saves a shape
    // without setting up a view.
    o->X = 1000;
    o->Y = 500;
    o->W = 2000;
    o->H = 1000;
    o->ShapeKind = kind;
    o->Filled = filled;
    o->LineColor = 0x0000FF;
    o->FillColor = 0x00FF00;
    return o;
}

std::unique_ptr<TGeometricCtrlObject> Read(const QByteArray &record)
{
    QBuffer buf;
    // QBuffer ignores setData once it is open, so the data has to go in first.
    buf.setData(record);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    EXPECT_EQ(s.ReadInt32(), tcShape);
    std::unique_ptr<TGeometricCtrlObject> o(TCtrlObject::CreateFromStream<TGeometricCtrlObject>(nullptr, s));
    EXPECT_EQ(s.Remaining(), 0);
    return o;
}

} // namespace

TEST(ShapeObject, NewShapeIsABlackUnfilledRectangle)
{
    TGeometricCtrlObject o(nullptr);
    EXPECT_EQ(o.TypeCode, tcShape);
    EXPECT_EQ(o.RecordVersion, 1);
    EXPECT_EQ(o.LineColor, 0u);
    EXPECT_EQ(o.FillColor, 0u);
    EXPECT_EQ(o.ShapeKind, 0);
    EXPECT_FALSE(o.Filled);
    EXPECT_EQ(o.Caption(), QStringLiteral("Shape"));
    int32_t key = 0x115;
    EXPECT_FALSE(o.KeyPress(u'a'));
    EXPECT_FALSE(o.ScanKey(key));
}

TEST(ShapeObject, RecordRoundTripsByteForByte)
{
    // After type code and version come X, Y, height, width, line colour, fill colour, kind and one
    // byte for filled, 37 bytes in all. Negative positions and a height of 0 must survive as they
    // are.
    const QByteArray records[] = {
        Bytes().i32(6).i32(1).i32(1000).i32(500).i32(1000).i32(2000).i32(0x0000FF).i32(0x00FF00).i32(2).u8(1).data,
        Bytes().i32(6).i32(1).i32(-50).i32(70000).i32(0).i32(1).i32(0).i32(0).i32(0).u8(0).data,
        // A kind that draws nothing, colours with their top byte set: kept as read.
        Bytes().i32(6).i32(1).i32(1).i32(2).i32(3).i32(4).i32(int32_t(0x80000005)).i32(-1).i32(-1).u8(0).data,
    };
    for (const QByteArray &record : records) {
        auto o = Read(record);
        EXPECT_EQ(Save(*o), record);
    }
    // Saving what was read would still match if two fields were swapped in both reading and
    // writing, so the decoded values are checked by name too.
    auto o = Read(records[0]);
    EXPECT_EQ(o->X, 1000);
    EXPECT_EQ(o->Y, 500);
    EXPECT_EQ(o->H, 1000);
    EXPECT_EQ(o->W, 2000);
    EXPECT_EQ(o->LineColor, 0x0000FFu);
    EXPECT_EQ(o->FillColor, 0x00FF00u);
    EXPECT_EQ(o->ShapeKind, 2);
    EXPECT_TRUE(o->Filled);

    // What a new shape writes: the head, then the four fields in order.
    EXPECT_EQ(Save(*MakeShape(3, true)),
              Bytes().i32(6).i32(1).i32(1000).i32(500).i32(1000).i32(2000).i32(0xFF).i32(0xFF00).i32(3).u8(1).data);
}

TEST(ShapeObject, TruncatedRecordRaises)
{
    // The record starts at the version, since the type code is read before CreateFromStream is
    // called. It has 33 bytes, and every shorter length must throw, down to the last case where
    // only the filled byte is missing.
    const QByteArray record =
        Bytes().i32(1).i32(1000).i32(500).i32(1000).i32(2000).i32(0x0000FF).i32(0x00FF00).i32(2).u8(1).data;
    for (qsizetype n = 0; n < record.size(); ++n) {
        QBuffer buf;
        buf.setData(record.left(n));
        buf.open(QIODevice::ReadOnly);
        Stream s(buf);
        // The delete frees the object if a short record is accepted after all and nothing is
        // thrown.
        EXPECT_THROW(delete TCtrlObject::CreateFromStream<TGeometricCtrlObject>(nullptr, s), EStreamError) << n;
    }
}

TEST(ShapeObject, EachKindDrawsItsOutlineInTheInnerBox)
{
    // The ellipse is given by centre and half sizes: (101 + 299) / 2 = 200 and 299 - 200 = 99
    // across, 100 and 49 upwards. Device y grows upwards, so the apex at 149 is the top.
    const struct { int32_t kind; const char *figure; } cases[] = {
        {0, "Outline(101,51,299,149)"},
        {1, "RoundedOutline(101,51,299,149,10,10)"},
        {2, "Ellipse(200,100,99,49)"},
        {3, "Polygon(101,51,200,149,299,51)"}, // base on the bottom, apex at the middle of the top
    };
    for (const auto &c : cases) {
        RecordingView view(1000, 1000);
        MakeShape(c.kind)->Draw();
        EXPECT_EQ(view.canvas.Calls, QStringList({"SetLineStyle(Solid)", "SetMix(Overpaint)", "SetPenColor(0x0000FF)",
                                                  QString::fromLatin1(c.figure)}))
            << c.kind;
    }
    for (const auto &c : cases) {
        // Filled: the outline traced into a path, filled in the fill colour, then drawn over it.
        RecordingView view(1000, 1000);
        // FillPath takes the pen colour, so the pen changes to the fill colour just before it and
        // back to the line colour for the second outline.
        MakeShape(c.kind, true)->Draw();
        const QString figure = QString::fromLatin1(c.figure);
        EXPECT_EQ(view.canvas.Calls,
                  QStringList({"SetLineStyle(Solid)", "SetMix(Overpaint)", "BeginPath()", "SetPenColor(0x0000FF)", figure,
                               "EndPath()", "SetPenColor(0x00FF00)", "FillPath()", "SetPenColor(0x0000FF)", figure}))
            << c.kind;
    }
}

TEST(ShapeObject, KindsOutsideTheFourDrawNothingButCanBeSelected)
{
    for (int32_t kind : {-1, 4, 1000}) {
        for (bool filled : {false, true}) {
            RecordingView view(1000, 1000);
            auto o = MakeShape(kind, filled);
            o->Draw();
            for (const char *figure : {"Outline", "RoundedOutline", "Ellipse", "Polygon", "Line", "FillRect", "TextOut"})
                EXPECT_TRUE(view.canvas.CallsOf(QLatin1String(figure)).isEmpty()) << kind << figure;
            // Hit testing goes by the object's rectangle, 100 to 300 by 50 to 150, and not by the
            // figure.
            EXPECT_TRUE(o->ContainsPoint(150, 100));
        }
    }
}

TEST(ShapeObject, RoundedCornersAreTenUnitsAndShrinkOnNarrowShapes)
{
    // Inner size = device size - 2; a radius never passes half the inner size.
    const struct { int32_t scale, w, h; const char *figure; } cases[] = {
        {1000, 80, 1000, "RoundedOutline(101,51,107,149,3,10)"},   // 8 units wide: inner 6, halved
        {1000, 1000, 80, "RoundedOutline(101,51,199,57,10,3)"},
        {1000, 160, 1000, "RoundedOutline(101,51,115,149,7,10)"},  // inner 14: halved too, corners never cross
        {1000, 220, 220, "RoundedOutline(101,51,121,71,10,10)"},   // inner 20: the full radius fits
        {1000, 20, 20, "RoundedOutline(101,51,101,51,0,0)"},
        // 600 dpi paper: the same 10 units, much smaller there than on the screen.
        {2362, 2000, 1000, "RoundedOutline(237,119,707,353,10,10)"},
    };
    for (const auto &c : cases) {
        // At 2362 the left edge is 236.2, rounded to 236, and the width 472.4, rounded to 472. The
        // box therefore runs from 237 to 236 + 472 - 1 = 707, wide enough for the full radius.
        RecordingView view(c.scale, c.scale);
        auto o = MakeShape(1);
        o->W = c.w;
        o->H = c.h;
        o->Draw();
        EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("RoundedOutline")), QStringList{QString::fromLatin1(c.figure)})
            << c.w << "x" << c.h << " @" << c.scale;
    }
}

TEST(ShapeObject, DrawsByPixelsOnThePanel)
{
    // Filled shapes show the fill colour inside the line colour; an unfilled
    // one leaves the inside as it was. Points are device pixels of a shape whose
    // inner box is (101, 51) to (299, 149).
    constexpr uint32_t Grey = 0x808080, Line = 0x0000FF, Fill = 0x00FF00;
    // For the rounded kind the arc's centre at the first corner is (111, 61). The point (106, 56)
    // is about 7 units from it and gets filled, while (102, 52) is nearly 13 away, beyond the
    // radius of 10, and stays grey.
    const struct { int32_t kind; bool filled; QList<QPoint> line, fill, untouched; } cases[] = {
        {0, true, {{101, 51}, {299, 149}, {200, 51}, {101, 100}}, {{102, 52}, {200, 100}, {298, 148}}, {{100, 50}, {300, 150}}},
        {0, false, {{101, 51}, {299, 149}}, {}, {{200, 100}, {102, 52}}},
        {1, true, {{111, 51}, {101, 61}, {289, 149}, {200, 149}}, {{200, 100}, {106, 56}}, {{101, 51}, {299, 149}, {102, 52}}},
        {2, true, {{101, 100}, {299, 100}, {200, 51}, {200, 149}}, {{200, 100}, {110, 100}}, {{105, 55}, {295, 145}}},
        {2, false, {{101, 100}, {200, 149}}, {}, {{200, 100}}},
        {3, true, {{101, 51}, {200, 149}, {299, 51}, {200, 51}}, {{200, 100}, {200, 52}}, {{105, 140}, {295, 140}, {200, 150}}},
        {-1, true, {}, {}, {{101, 51}, {200, 100}}},
    };
    RetainedPanel panel;
    panel.resize(400, 200);
    panel.show();
    // This view names no canvas, so the shapes draw on the panel they are constructed with.
    const TViewScope view({1000, 1000});
    for (const auto &c : cases) {
        // One panel serves all cases and keeps what was drawn, so each case first paints over the
        // figure before it. Rectangle edges are inclusive: 0 to 399 covers all 400 columns.
        panel.GetCanvas().SetBrushColor(Grey);
        panel.GetCanvas().FillRect({0, 0, 399, 199});
        auto o = std::make_unique<TGeometricCtrlObject>(&panel);
        o->X = 1000;
        o->Y = 500;
        o->W = 2000;
        o->H = 1000;
        o->ShapeKind = c.kind;
        o->Filled = c.filled;
        o->LineColor = Line;
        o->FillColor = Fill;
        o->Draw();
        const QImage img = panel.Image().copy();
        // Image rows count from the top and device y from the bottom, so y = 51 is row 200 - 1 -
        // 51 = 148. The mask drops the alpha byte.
        auto at = [&](const QPoint &p) { return img.pixel(p.x(), img.height() - 1 - p.y()) & 0xFFFFFF; };
        for (const QPoint &p : c.line)
            EXPECT_EQ(at(p), Line) << c.kind << c.filled << " line " << p.x() << "," << p.y();
        for (const QPoint &p : c.fill)
            EXPECT_EQ(at(p), Fill) << c.kind << c.filled << " fill " << p.x() << "," << p.y();
        for (const QPoint &p : c.untouched)
            EXPECT_EQ(at(p), Grey) << c.kind << c.filled << " untouched " << p.x() << "," << p.y();
        // Nothing reaches the object's own edges or beyond.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Only columns 101 to 299 and rows 51 to 149 may have changed. ASSERT ends the
                // test at the first stray pixel, where EXPECT could report thousands.
                const int dy = img.height() - 1 - y;
                if (x <= 100 || x >= 300 || dy <= 50 || dy >= 150)
                    ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, Grey) << c.kind << " " << x << "," << dy;
            }
    }
}
