/*
 * Checks how an arc text object places its letters along an ellipse, paints the band behind them
 * and passes through the design file's record format. Most drawing tests let the object draw on a
 * recording canvas and compare the logged calls, as strings, with values worked out by hand; two
 * tests print into an image and look at pixels instead. Draw takes no canvas, so a view must be
 * alive around each call to it. Angles are clock angles in degrees: 0 is 12 o'clock, 90 is 3
 * o'clock, and an end below the start is taken a full turn further on. Settings such as the
 * default colours, font and locale are shared by the whole process, which is why some tests put
 * them back.
 */
#include "core/language.h"
#include "core/settings.h"
#include "objects/arc_text_object.h"
#include "objects_support.h"
#include "platform/exceptions.h"
#include "platform/painter_canvas.h"
#include "platform/stream.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// An arc text at device (100, 100), Width by Height units: ScaleX 1000 is 10
// units per millimetre. On the recording canvas a character is 8 by 16, so
// over a 200 by 200 square the band's inner radii are (92, 84) and the text
// ellipse's radii (96, 92), around the centre (200, 200).
std::unique_ptr<TArcTextCtrlObject> MakeArc(const QString &text, int width = 200, int height = 200)
{
    // The constructor takes its colours and band flag from shared defaults, so they are set here
    // and no test depends on what ran before it. The two colours differ so that a SetPenColor call
    // in the log shows whether it belongs to the letters (0x0000FF) or to the band (0xFF0000).
    auto o = std::make_unique<TArcTextCtrlObject>(nullptr);
    // Positions and sizes are in hundredths of a millimetre: 1000 is 10 mm, which at 10 units per
    // millimetre is device 100. Width and height come in as device units, hence the factor of 10.
    o->X = 1000;
    o->Y = 1000;
    o->W = width * 10;
    o->H = height * 10;
    o->Text = text;
    o->TextColor = 0x0000FF;
    o->BackColor = 0xFF0000;
    o->BackColored = false;
    return o;
}

// Spells a TextOut call exactly as the recording canvas logs it, because the tests compare whole
// strings.
QString Out(int x, int y, const char *text)
{
    return QStringLiteral("TextOut(%1,%2,\"%3\")").arg(x).arg(y).arg(QLatin1String(text));
}

// The direction is a vector along the baseline, not an angle. For a letter at angle t on an
// ellipse of radii (rx, ry) it is (rx cos t, -ry sin t), rounded: at 300 degrees on (96, 92) that
// gives (48, 80), rising to the right. Dir(1, 0) is the upright direction set again after a
// letter.
QString Dir(int dx, int dy) { return QStringLiteral("SetCharDirection(%1,%2)").arg(dx).arg(dy); }

// The turned directions and the texts of a drawing on the recording canvas.
QStringList Placed(TArcTextCtrlObject &o)
{
    // The view has to outlive Draw, and the log is read from its canvas before it goes out of
    // scope.
    RecordingView view(1000, 1000);
    o.Draw();
    QStringList placed;
    // Drops the resets to (1, 0), so that what remains is one direction followed by one text for
    // each letter. Pen, mix, mode and band calls are left out too, which keeps these expectations
    // about placement alone.
    for (const QString &call : view.canvas.Calls)
        if ((call.startsWith(QStringLiteral("SetCharDirection")) && call != Dir(1, 0)) || call.startsWith(QStringLiteral("TextOut")))
            placed << call;
    return placed;
}

// Reads a record as the design file does: the tag first, then the kind's reader.
std::unique_ptr<TArcTextCtrlObject> Load(const QByteArray &record)
{
    // The buffer has to stay open while the stream reads from it; the object returned no longer
    // needs either. Reading the tag first leaves the stream at the version number, where
    // CreateFromStream starts. Nothing may remain afterwards, which catches a reader that takes
    // too few fields.
    QBuffer buf;
    buf.setData(record);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    EXPECT_EQ(s.ReadInt32(), tcArcText);
    std::unique_ptr<TArcTextCtrlObject> o(TCtrlObject::CreateFromStream<TArcTextCtrlObject>(nullptr, s));
    EXPECT_EQ(s.Remaining(), 0);
    return o;
}

// An image of 300 by 300 pixels that objects print on, 10 pixels per
// millimetre, with the default font at the given size.
struct PixelView
{
    // The order of these members matters: each one uses the one before it, and they are destroyed
    // in reverse, so the painter ends before its image goes and the scope ends before its canvas.
    QImage img{300, 300, QImage::Format_RGB32};
    QPainter painter{&img};
    QPainterCanvas canvas{painter};
    TViewScope scope{{1000, 1000, 0, 0, &canvas}};
    explicit PixelView(int pointSize)
    {
        // The defaults are set before the font description is made from them. The canvas gets the
        // same font, so a test can measure letters on it and arrive at the sizes the object will
        // use.
        DefaultFontName = QStringLiteral("DejaVu Sans");
        DefaultPointSize = pointSize;
        canvas.SetFont(TFontDescr().GetFont());
    }
};

} // namespace

TEST(ArcTextObject, NewObjectRunsOverTheTopHalf)
{
    // Unusual values, so that a constructor with fixed colours would fail. They are put back at
    // the end of the test because later objects start from them.
    DefaultTextColor = 0x102030;
    DefaultBackColor = 0x405060;
    DefaultBackColored = true;
    TArcTextCtrlObject o(nullptr);
    EXPECT_EQ(o.TypeCode, 5);
    EXPECT_EQ(o.RecordVersion, 2);
    EXPECT_EQ(o.StartAngle, 270.0L);
    EXPECT_EQ(o.EndAngle, 90.0L);
    EXPECT_EQ(o.TextColor, 0x102030u);
    EXPECT_EQ(o.BackColor, 0x405060u);
    EXPECT_TRUE(o.BackColored);
    EXPECT_FALSE(o.FullRing);
    EXPECT_TRUE(o.Text.isEmpty());
    // An arc text takes no typed characters or keys; both handlers report the input as not
    // handled.
    int32_t key = 0x105;
    EXPECT_FALSE(o.KeyPress(u'a'));
    EXPECT_FALSE(o.ScanKey(key));
    DefaultTextColor = 0;
    DefaultBackColor = 0xFFFFFF;
    DefaultBackColored = false;
}

TEST(ArcTextObject, CharactersSitInTheMiddleOfEqualSlotsTurnedAlongTheCurve)
{
    // Three characters: each slot holds a third of the sweep. The values are
    // worked out by hand: 0.866 is sin 60 and the offset (-4, -4) centres a
    // character of 8 by 16 on the curve.
    const struct {
        // In the first case the end, 90, lies below the start and becomes 450. The sweep of 180
        // gives slots of 60 degrees with their middles at 300, 360 and 420. The letter at 360 sits
        // on the ellipse at (200, 292); its offset of (-4, -4), plus a further 4 units straight
        // down that do not turn with the letter, puts the text at (196, 284). At 270 degrees the
        // point is (104, 200), the turned offset is (4, -4), and the result is (108, 192).
        const char *what;
        long double start, end;
        QStringList expected; // direction and text of each character
    } cases[] = {
        {"the new object's upper half, 300, 360 and 420 degrees", 270, 90,
         {Dir(48, 80), Out(118, 237, "a"), Dir(96, 0), Out(196, 284, "b"), Dir(48, -80), Out(278, 243, "c")}},
        {"the lower half, clockwise through 6 o'clock, upside down at the bottom", 90, 270,
         {Dir(-48, -80), Out(282, 155, "a"), Dir(-96, 0), Out(204, 108, "b"), Dir(-48, 80), Out(122, 149, "c")}},
        {"over 12 o'clock from 300 to 60 degrees", 300, 60,
         {Dir(74, 59), Out(138, 260, "a"), Dir(96, 0), Out(196, 284, "b"), Dir(74, -59), Out(256, 266, "c")}},
        {"equal angles: every character at 9 o'clock, lying on its side", 270, 270,
         {Dir(0, 92), Out(108, 192, "a"), Dir(0, 92), Out(108, 192, "b"), Dir(0, 92), Out(108, 192, "c")}},
    };
    // Equal angles make a sweep of 0, not of a full turn, so all three letters of the last case
    // land on the same spot. LineHeight is looked at after the drawing, which is when the height
    // of the canvas's font has been measured.
    for (const auto &c : cases) {
        auto o = MakeArc(QStringLiteral("abc"));
        o->StartAngle = c.start;
        o->EndAngle = c.end;
        EXPECT_EQ(Placed(*o), c.expected) << c.what;
        EXPECT_EQ(o->LineHeight, 16);
    }
}

TEST(ArcTextObject, SinesAndCosinesAreExactAtMultiplesOf30Degrees)
{
    // Worked out in long double, as the functions under test are, so that the tolerance of 1e-15
    // measures their error and not that of the expected value.
    const long double r3 = std::sqrt(3.0L) / 2;
    // The angles beyond one turn and the negative ones matter as well: an arc over 12 o'clock
    // reaches angles such as 420, and a design file may hold a negative angle.
    const struct { long double degrees, sin, cos; } cases[] = {
        {0, 0, 1},      {30, 0.5L, r3},   {60, r3, 0.5L},     {90, 1, 0},       {120, r3, -0.5L},
        {150, 0.5L, -r3}, {180, 0, -1},   {210, -0.5L, -r3},  {240, -r3, -0.5L}, {270, -1, 0},
        {300, -r3, 0.5L}, {330, -0.5L, r3}, {360, 0, 1},      {420, r3, 0.5L},  {-30, -0.5L, r3},
        {-150, -0.5L, -r3}, {750, 0.5L, r3},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(double(SinDeg(c.degrees)), double(c.sin), 1e-15) << double(c.degrees);
        EXPECT_NEAR(double(CosDeg(c.degrees)), double(c.cos), 1e-15) << double(c.degrees);
        // Halves, whole values and zero exactly: Round meets the halves.
        if (c.sin != r3 && c.sin != -r3)
            EXPECT_EQ(SinDeg(c.degrees), c.sin) << double(c.degrees);
        if (c.cos != r3 && c.cos != -r3)
            EXPECT_EQ(CosDeg(c.degrees), c.cos) << double(c.degrees);
    }
    // Mirrored angles give the same magnitudes.
    EXPECT_EQ(SinDeg(60), -SinDeg(300));
    // The heights and widths of mirrored letters are rounded from these values. A difference in
    // the last bit could push one of the two across a half and shift it by a whole unit.
    EXPECT_EQ(SinDeg(60), SinDeg(120));
}

TEST(ArcTextObject, ExactHalvesPlaceSymmetricCharactersSymmetrically)
{
    // 202 by 202: the centre is (201, 201) and the text ellipse's radii are
    // odd (97, 93), so 60 and 300 degrees give 46.5 for the height on the
    // ellipse, and 210 degrees gives -48.5 across, rounded away from zero.
    const struct {
        // Traced for 300 degrees: 93 times 0.5 is 46.5, which rounds to 47, so the letter's point
        // is at height 248 and its text at 239 after the offsets. A cosine slightly below 0.5
        // would give 46 and a text one unit lower. For 210 degrees the sweep from 180 to 240 holds
        // a single letter in its middle, and 97 times -0.5 is -48.5, rounded to -49.
        const char *what;
        const char *text;
        long double start, end;
        QStringList expected;
    } cases[] = {
        {"300, 360 and 420 degrees: the outer two at the same height on the ellipse", "abc", 270, 90,
         {Dir(49, 81), Out(118, 239, "a"), Dir(97, 0), Out(197, 286, "b"), Dir(49, -81), Out(280, 245, "c")}},
        {"210 degrees", "a", 180, 240, {Dir(-84, 47), Out(157, 117, "a")}},
    };
    for (const auto &c : cases) {
        auto o = MakeArc(QString::fromUtf8(c.text), 202, 202);
        o->StartAngle = c.start;
        o->EndAngle = c.end;
        EXPECT_EQ(Placed(*o), c.expected) << c.what;
    }
}

TEST(ArcTextObject, EachCharacterIsTurnedAndTheModesReset)
{
    RecordingView view(1000, 1000);
    auto o = MakeArc(QStringLiteral("ab"));
    o->Draw();
    const QStringList &calls = view.canvas.Calls;
    // The text colour is set once, before the first letter, so everything after this call belongs
    // to the letters. MakeArc leaves the band off, so no band calls come in between.
    const qsizetype first = calls.indexOf(QStringLiteral("SetPenColor(0x0000FF)"));
    ASSERT_GE(first, 0);
    EXPECT_TRUE(calls.contains(QStringLiteral("SetMix(Overpaint)")));
    const QStringList rest = calls.mid(first + 1);
    // Two letters of five calls each: turn, character mode 2, text, turn back, character mode 1.
    // The direction and mode are put back after each letter, not just at the end, so whatever is
    // drawn next finds the canvas upright.
    ASSERT_EQ(rest.size(), 10);
    for (int j = 0; j < 2; ++j) {
        EXPECT_TRUE(rest[5 * j].startsWith(QStringLiteral("SetCharDirection(")));
        EXPECT_EQ(rest[5 * j + 1], QStringLiteral("SetCharMode(2)"));
        EXPECT_TRUE(rest[5 * j + 2].startsWith(QStringLiteral("TextOut(")));
        EXPECT_EQ(rest[5 * j + 3], Dir(1, 0));
        EXPECT_EQ(rest[5 * j + 4], QStringLiteral("SetCharMode(1)"));
    }
}

TEST(ArcTextObject, BandIsOneAreaOfRingsUnderTheTextAlongTheArcOrAllAround)
{
    // From the inner radii (92, 84) out by the text height (16): thin rings
    // at both edges, doubled between, gathered into one filled area.
    const QString pen = QStringLiteral("SetPenColor(0xFF0000)");
    // The arc's last two numbers are the start and the sweep, not the end: 270 to 90 is logged as
    // 270 and 180. A full ring is drawn with Ellipse and takes no notice of the angles.
    for (const bool fullRing : {false, true}) {
        QStringList band{pen, QStringLiteral("BeginArea()")};
        // Runs from 0 to 16 inclusive, which is 17 rings: the innermost has radii (92, 84), the
        // outermost (108, 100). Both radii grow by the same step, so the band is as thick at the
        // sides as at the top.
        for (int k = 0; k <= 16; ++k) {
            band << QStringLiteral("SetPenWidth(%1)").arg(k == 0 || k == 16 ? 1 : 2);
            band << (fullRing ? QStringLiteral("Ellipse(200,200,%1,%2)").arg(92 + k).arg(84 + k)
                              : QStringLiteral("Arc(200,200,%1,%2,270,180)").arg(92 + k).arg(84 + k));
        }
        band << QStringLiteral("FillArea()");
        for (const bool backColored : {true, false}) {
            RecordingView view(1000, 1000);
            auto o = MakeArc(QStringLiteral("abc"));
            o->BackColored = backColored;
            o->FullRing = fullRing;
            o->Draw();
            const QStringList &calls = view.canvas.Calls;
            // The band's colour is used for nothing else in the drawing, so its absence shows that
            // no band was begun.
            const qsizetype at = calls.indexOf(pen);
            if (!backColored) {
                EXPECT_EQ(at, -1);
                EXPECT_TRUE(view.canvas.CallsOf(QStringLiteral("FillArea")).isEmpty());
                continue;
            }
            ASSERT_GE(at, 0);
            // Strictly less, because the call right after the band is read below.
            ASSERT_LT(at + band.size(), calls.size());
            // Joined into one string, so that a failure shows the two sequences line by line.
            EXPECT_EQ(calls.mid(at, band.size()).join(u'\n'), band.join(u'\n'));
            // The text comes after the band, with a pen of width 1.
            EXPECT_EQ(calls[at + band.size()], QStringLiteral("SetPenWidth(1)"));
            EXPECT_LT(at, calls.indexOf(QStringLiteral("SetPenColor(0x0000FF)")));
        }
    }
}

TEST(ArcTextObject, BandCoversThePixelsOfItsRingsAndNoOthers)
{
    // The rings of the band drawn one by one, thin at both edges and doubled
    // between, against the band filled as one area, over arcs of several
    // lengths and directions, rings and font sizes.
    const struct { bool fullRing; long double start, end; int points; } cases[] = {
        {false, 300, 60, 20}, {true, 300, 60, 20}, {false, 270, 90, 12}, {false, 45, 200, 30}, {true, 0, 0, 9},
    };
    for (const auto &c : cases) {
        PixelView view(c.points);
        QImage &img = view.img;
        Canvas &canvas = view.canvas;
        // Measured on the canvas that carries the default font, because the band's inner radii and
        // thickness follow from the width of an X and the line height.
        const int ch = canvas.TextHeight(QStringLiteral(" ")), xw = canvas.TextWidth(QStringLiteral("X"));
        const QRgb band = qRgb(255, 0, 0);
        // The same step over 12 o'clock that the object makes: 300 to 60 becomes 300 to 420, a
        // sweep of 120. For the full rings the sweep is not used.
        long double end = c.end < c.start ? c.end + 360 : c.end;
        img.fill(Qt::white);
        canvas.SetPenColor(0xFF0000);
        for (int k = 0; k <= ch; ++k) {
            canvas.SetPenWidth(k == 0 || k == ch ? 1 : 2);
            if (c.fullRing)
                canvas.Ellipse(200, 200, 100 - xw + k, 100 - ch + k);
            else
                canvas.Arc(200, 200, 100 - xw + k, 100 - ch + k, double(c.start), double(end - c.start));
        }
        const QImage rings = img.copy();
        // The text must not be empty, as an object without text draws no band either.
        auto o = MakeArc(QStringLiteral(" ")); // a blank: no ink over the band
        o->BackColored = true;
        o->FullRing = c.fullRing;
        o->StartAngle = c.start;
        o->EndAngle = c.end;
        // Filled, and then copied from what the first fill kept.
        img.fill(Qt::white);
        o->Draw();
        const QImage first = img.copy();
        img.fill(Qt::white);
        o->Draw();
        EXPECT_EQ(img, first);
        img.fill(Qt::white);
        o->Draw();
        EXPECT_EQ(img, first);
        int covered = 0, missing = 0, added = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // An exact comparison of colours: a pixel with a blended edge would count as not
                // covered.
                const bool was = rings.pixel(x, y) == band, is = img.pixel(x, y) == band;
                covered += was;
                missing += was && !is;
                added += is && !was;
            }
        // Guards against an empty comparison: if neither drawing left any red, there would be
        // nothing missing and nothing added.
        EXPECT_GT(covered, 1000) << c.fullRing << " " << double(c.start);
        EXPECT_EQ(missing, 0) << c.fullRing << " " << double(c.start);
        EXPECT_EQ(added, 0) << c.fullRing << " " << double(c.start);
    }
}

TEST(ArcTextObject, EmptyTextDrawsNothingEvenWithABand)
{
    RecordingView view(1000, 1000);
    // Both band flags are turned on below, so it is the missing text alone that stops the drawing.
    auto o = MakeArc(QString());
    o->BackColored = true;
    o->FullRing = true;
    o->Draw();
    EXPECT_TRUE(view.canvas.CallsOf(QStringLiteral("Arc(")).isEmpty());
    EXPECT_TRUE(view.canvas.CallsOf(QStringLiteral("TextOut(")).isEmpty());
}

TEST(ArcTextObject, WideObjectKeepsTheEllipseOfItsHeight)
{
    // 400 by 200: both radii start from 100, so the text ellipse is (96, 92)
    // around (300, 200) and does not reach the sides.
    RecordingView view(1000, 1000);
    auto o = MakeArc(QStringLiteral("abc"), 400, 200);
    o->BackColored = true;
    o->Draw();
    // Only the centre moves with the greater width: 100 plus half of 400 is 300. The rings still
    // run from (92, 84) to (108, 100), and the letters have the places of the square object
    // shifted right by 100, such as 118 to 218.
    EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("Arc(")).first(), QStringLiteral("Arc(300,200,92,84,270,180)"));
    EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("Arc(")).last(), QStringLiteral("Arc(300,200,108,100,270,180)"));
    const QStringList outs = view.canvas.CallsOf(QStringLiteral("TextOut("));
    EXPECT_EQ(outs, (QStringList{Out(218, 237, "a"), Out(296, 284, "b"), Out(378, 243, "c")}));
}

TEST(ArcTextObject, OnlyThe255FirstCharactersAreSpreadOverTheWholeArc)
{
    RecordingView view(1000, 1000);
    QString text;
    // The letters run through the alphabet, so the last one drawn can be told from its neighbours:
    // number 254, counted from 0, is a U, while the text's own last letter is number 299.
    for (int i = 0; i < 300; ++i)
        text += QChar(u'A' + i % 26);
    auto o = MakeArc(text);
    o->Draw();
    const QStringList outs = view.canvas.CallsOf(QStringLiteral("TextOut("));
    // The slots are a 255th of the sweep, about 0.71 degrees, so the first letter sits at 270.35
    // degrees. There 96 times the cosine is 0.59, which rounds to the 1 in its direction. Were the
    // arc divided among all 300 letters, the last one drawn would stop well short of the right
    // side.
    ASSERT_EQ(outs.size(), 255);
    EXPECT_TRUE(outs.first().endsWith(QStringLiteral(",\"A\")")));
    EXPECT_TRUE(outs.last().endsWith(QStringLiteral(",\"%1\")").arg(text[254])));
    // The first and the last slot lie half a slot inside the ends: at the
    // left and the right of the ellipse, lying on their sides.
    EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("SetCharDirection(")).first(), Dir(1, 92));
    EXPECT_EQ(outs.first(), Out(108, 193, "A"));
    EXPECT_EQ(outs.last(), QStringLiteral("TextOut(292,201,\"%1\")").arg(text[254]));
}

TEST(ArcTextObject, CaptionIsTheKindAnd25Characters)
{
    auto o = MakeArc(QString(40, u'x'));
    // The separator in front of the 25 letters pins the length from both sides: with 26 letters
    // kept, an x would stand where the blank is expected.
    EXPECT_TRUE(o->Caption().endsWith(QStringLiteral(" : ") + QString(25, u'x')));
    EXPECT_TRUE(o->Caption().startsWith(GetText(12000)));
}

TEST(ArcTextObject, RecordRoundTripsByteForByte)
{
    // Angles are stored as text with up to 15 significant digits, so the second start angle loses
    // its last digits on the first save. Saving the object read back must give the same bytes
    // again, so an angle does not drift over repeated saves.
    const struct { long double start, end; const char *startText, *endText; } cases[] = {
        {270, 90, "270", "90"},
        {33.690067525979785L, 359.5L, "33.6900675259798", "359.5"},
    };
    for (const auto &c : cases) {
        auto o = MakeArc(QStringLiteral("Round"));
        o->BackColored = true;
        o->FullRing = true;
        o->StartAngle = c.start;
        o->EndAngle = c.end;
        o->FontDescr->Assign(QStringLiteral("DejaVu Serif"), 14, 16);
        // The order of the record: tag, version, X, Y, W, H, then the font, the text, the two
        // colours, one byte each for the band and the full ring, and the two angles as lines. In
        // the font the attributes (16) come before the size (14), the reverse of the arguments of
        // Assign.
        const QByteArray expected = Bytes()
                                        .i32(5).i32(2).i32(1000).i32(1000).i32(2000).i32(2000)
                                        .i32(1).line("DejaVu Serif").i32(16).i32(14)
                                        .line("Round").i32(0x0000FF).i32(0xFF0000).u8(1).u8(1)
                                        .line(c.startText).line(c.endText)
                                        .data;
        EXPECT_EQ(Save(*o), expected);
        auto back = Load(expected);
        EXPECT_EQ(Save(*back), expected);
        EXPECT_EQ(back->Text, QStringLiteral("Round"));
        EXPECT_TRUE(back->FullRing);
        EXPECT_EQ(back->FontDescr->PointSize, 14);
    }
}

TEST(ArcTextObject, LegacyRecordIsWrittenBackInTheCurrentForm)
{
    // Version 1 differs from version 2 in the font, which lacks the leading number 1 in front of
    // the face name. The rest of the record has the same layout.
    const QByteArray v1 = Bytes()
                              .i32(5).i32(1).i32(300).i32(400).i32(500).i32(600)
                              .line("Old Face").i32(1).i32(10)
                              .line("Old").i32(0x010203).i32(0x040506).u8(0).u8(1)
                              .line("270").line("90")
                              .data;
    auto o = Load(v1);
    // The object takes on the current version as it is read, so the next save writes the new
    // layout. The two flags differ in this record, so reading them in the wrong order would show.
    EXPECT_EQ(o->RecordVersion, 2);
    EXPECT_EQ(o->FontDescr->FaceName, QStringLiteral("Old Face"));
    EXPECT_EQ(o->FontDescr->Attributes, 1);
    EXPECT_EQ(o->FontDescr->PointSize, 10);
    EXPECT_FALSE(o->BackColored);
    EXPECT_TRUE(o->FullRing);
    EXPECT_EQ(o->StartAngle, 270.0L);
    EXPECT_EQ(o->EndAngle, 90.0L);
    const QByteArray v2 = Bytes()
                              .i32(5).i32(2).i32(300).i32(400).i32(500).i32(600)
                              .i32(1).line("Old Face").i32(1).i32(10)
                              .line("Old").i32(0x010203).i32(0x040506).u8(0).u8(1)
                              .line("270").line("90")
                              .data;
    EXPECT_EQ(Save(*o), v2);
}

TEST(ArcTextObject, DamagedRecordsRaise)
{
    const QByteArray whole = Bytes()
                                 .i32(5).i32(2).i32(0).i32(0).i32(100).i32(100)
                                 .i32(1).line("DejaVu Sans").i32(0).i32(12)
                                 .line("x").i32(0).i32(0).u8(0).u8(0)
                                 .line("270").line("90")
                                 .data;
    // A cut inside the last line ("90" cut to "9") is as damaged as any other.
    for (qsizetype cut : {qsizetype(8), qsizetype(30), whole.size() - 4, whole.size() - 3, whole.size() - 2}) {
        QBuffer buf;
        buf.setData(whole.left(cut));
        buf.open(QIODevice::ReadOnly);
        Stream s(buf);
        // Every cut leaves the four bytes of the tag whole, so this read succeeds and the error
        // has to come from the object's own reader.
        s.ReadInt32();
        EXPECT_THROW(TCtrlObject::CreateFromStream<TArcTextCtrlObject>(nullptr, s), EStreamError) << cut;
    }
    QByteArray bad = whole;
    // The line stays well formed and only its content is no number, so this is a conversion error
    // and not a stream error.
    bad.replace("270\r\n", "north\r\n");
    QBuffer buf;
    buf.setData(bad);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    s.ReadInt32();
    EXPECT_THROW(TCtrlObject::CreateFromStream<TArcTextCtrlObject>(nullptr, s), EConvertError);
}

TEST(ArcTextObject, AnglesReadWithPointOrCommaInAnyLocaleAndAreWrittenWithAPoint)
{
    const auto record = [](const char *start, const char *end) {
        return Bytes()
            .i32(5).i32(2).i32(0).i32(0).i32(100).i32(100)
            .i32(1).line("DejaVu Sans").i32(0).i32(12)
            .line("x").i32(0).i32(0).u8(0).u8(0)
            .line(start).line(end)
            .data;
    };
    // A copy of the default locale from before the loop, put back at the end because the setting
    // holds for the whole process.
    const QLocale saved;
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // Both spellings are read under both locales, the German one having the comma as its
        // decimal sign. Whichever was read, the record written back has the point, so a design
        // file does not depend on the machine that saved it.
        for (const auto &[start, end] : {std::pair{"12,5", "-0,25"}, std::pair{"12.5", "-0.25"}}) {
            auto o = Load(record(start, end));
            EXPECT_EQ(o->StartAngle, 12.5L) << locale.name().toStdString() << " " << start;
            EXPECT_EQ(o->EndAngle, -0.25L) << locale.name().toStdString() << " " << end;
            EXPECT_EQ(Save(*o), record("12.5", "-0.25")) << locale.name().toStdString();
        }
    }
    QLocale::setDefault(saved);
}

TEST(ArcTextObject, ExtremeGeometryDrawsWithoutOverflow)
{
    for (int32_t v : {INT32_MAX, INT32_MIN}) {
        // The view's last two numbers and the object's place and size all sit at the same end of
        // the 32-bit range, where sums such as X plus W no longer fit in 32 bits. The test asks
        // that all three letters are still drawn, not where.
        RecordingView view(1000, 1000, v, v);
        auto o = MakeArc(QStringLiteral("far"));
        o->X = o->Y = o->W = o->H = v;
        o->BackColored = true;
        o->Draw();
        EXPECT_EQ(view.canvas.CallsOf(QStringLiteral("TextOut(")).size(), 3);
    }
}

TEST(ArcTextObject, PixelsFollowTheEllipse)
{
    // A single wide flat glyph: at the top it lies flat, at 3 o'clock it stands.
    PixelView view(14);
    QImage &img = view.img;
    Canvas &canvas = view.canvas;
    const int cx = 200, cy = 200; // the object is 200 by 200 at (100, 100)
    const int ch = canvas.TextHeight(QStringLiteral("\u2014")), xw = canvas.TextWidth(QStringLiteral("X"));
    // The text ellipse lies half a letter outside the band's inner edge: an X's width and the line
    // height are taken from 100, and half of each is added back. The integer halves are kept as
    // they are, since for odd sizes they differ from 100 - xw / 2.
    const int rx = 100 - xw + xw / 2, ry = 100 - ch + ch / 2;

    // The box around the dark pixels. It starts inside out, so a drawing without ink leaves right
    // at -1, which the assertions after each drawing catch.
    struct Ink { int left = 1000, right = -1, bottom = 1000, top = -1; };
    auto draw = [&](long double start, long double end, bool band) {
        img.fill(Qt::white);
        auto o = MakeArc(QStringLiteral("\u2014"));
        o->TextColor = 0x000000;
        o->StartAngle = start;
        o->EndAngle = end;
        o->BackColored = band;
        o->FullRing = true;
        o->Draw();
        Ink ink;
        // Here y counts upwards as on the canvas, while the image's rows count down from the top,
        // hence 299 - y. The limit of 128 takes in the darker part of smoothed edges and leaves
        // out the red band, whose red is 255.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (const QRgb p = img.pixel(x, 299 - y); qRed(p) < 128 && qGreen(p) < 128 && qBlue(p) < 128) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.bottom = std::min(ink.bottom, y);
                    ink.top = std::max(ink.top, y);
                }
        return ink;
    };

    // One letter takes the middle of the whole sweep: 270 to 90 puts it at 360 degrees, the top.
    const Ink top = draw(270, 90, false);
    ASSERT_GE(top.right, 0);
    EXPECT_GT(top.right - top.left, 3 * (top.top - top.bottom)); // flat
    EXPECT_NEAR((top.left + top.right) / 2.0, cx, 2);
    // The tolerance is wider in this direction because a dash need not sit in the middle of its
    // line height.
    EXPECT_NEAR((top.bottom + top.top) / 2.0, cy + ry, ch / 4.0);

    // Equal angles leave no sweep, so the letter stands exactly at 90 degrees, on the right.
    const Ink right = draw(90, 90, false);
    ASSERT_GE(right.right, 0);
    EXPECT_GT(right.top - right.bottom, 3 * (right.right - right.left)); // standing
    EXPECT_NEAR((right.bottom + right.top) / 2.0, cy, 2);
    EXPECT_NEAR((right.left + right.right) / 2.0, cx + rx, ch / 4.0);

    // The full ring: closed all around, its whole thickness covered.
    draw(270, 90, true);
    const QRgb red = qRgb(255, 0, 0);
    const int inner = 100 - ch;
    // Walks through the thickness of the band, leaving out the two edges. Below the centre the
    // radius is d itself; on the left the band starts at 100 - xw, so only the distance from the
    // inner edge carries over. The dash is at the top, away from both walks.
    for (int d = inner + 1; d < inner + ch; ++d) {
        EXPECT_EQ(img.pixel(cx, 299 - (cy - d)), red) << "below, " << d;
        EXPECT_EQ(img.pixel(cx - (100 - xw) - (d - inner), 299 - cy), red) << "left, " << d;
    }
    EXPECT_EQ(img.pixel(cx, 299 - cy), qRgb(255, 255, 255)); // the middle stays free
}

namespace {

// A recording canvas whose characters are as wide and as high as the test
// says, and one letter of its own width.
struct MeasuredCanvas : RecordingCanvas
{
    // Both can be changed between two drawings, as if the font had changed without the object
    // being told.
    int Width = CharWidth;
    int Height = CharHeight;
    QString Odd;
    int OddWidth = 0;
    int TextWidth(const QString &text) override { return text == Odd ? OddWidth : Width * int(text.size()); }
    int TextHeight(const QString &) override { return Height; }
};

} // namespace

TEST(ArcTextObject, ARedrawAfterAChangePlacesTheLettersAsAFreshObjectDoes)
{
    // An object may keep the places of its letters from one drawing to the next, so each case
    // changes one thing that they depend on, or nothing. A fresh object has nothing kept, which
    // makes its calls the measure.
    const struct {
        const char *what;
        void (*change)(TArcTextCtrlObject &o, MeasuredCanvas &canvas);
    } cases[] = {
        {"nothing", [](TArcTextCtrlObject &, MeasuredCanvas &) {}},
        {"the start angle", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.StartAngle = 200; }},
        {"the end angle", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.EndAngle = 10.5L; }},
        {"a letter", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.Text = QStringLiteral("abd"); }},
        {"one letter more", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.Text = QStringLiteral("abcd"); }},
        {"a pair of surrogates", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.Text = QStringLiteral("a\U0001F600c"); }},
        {"the width", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.W = 3000; }},
        {"the height", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.H = 1200; }},
        {"the place alone", [](TArcTextCtrlObject &o, MeasuredCanvas &) { o.X += 500; o.Y -= 300; }},
        {"the width of the letters", [](TArcTextCtrlObject &, MeasuredCanvas &canvas) { canvas.Width = 13; }},
        // Both leave the text ellipse as it was: 16 and 15 high take the
        // same half from the radius.
        {"the line height alone", [](TArcTextCtrlObject &, MeasuredCanvas &canvas) { canvas.Height = 15; }},
        {"one letter's width alone", [](TArcTextCtrlObject &, MeasuredCanvas &canvas) {
             // The ellipse is sized by the width of an X, which stays as it was, so just the
             // centring of the b changes. The widths of the single letters therefore have to be
             // compared as well.
             canvas.Odd = QStringLiteral("b");
             canvas.OddWidth = 21;
         }},
    };
    for (const auto &c : cases) {
        MeasuredCanvas canvas;
        const TViewScope view({1000, 1000, 0, 0, &canvas});
        auto o = MakeArc(QStringLiteral("abc"));
        o->Draw();
        c.change(*o, canvas);
        // The first drawing is there to fill whatever the object keeps; its calls are cleared so
        // that only the redraw is compared.
        canvas.Calls.clear();
        o->Draw();
        const QStringList redrawn = canvas.Calls;

        // Drawn on the same canvas after the change, so that it meets the changed letter sizes
        // too. A case that changes another property of the object needs that property copied here.
        auto fresh = MakeArc(QString());
        fresh->X = o->X;
        fresh->Y = o->Y;
        fresh->W = o->W;
        fresh->H = o->H;
        fresh->Text = o->Text;
        fresh->StartAngle = o->StartAngle;
        fresh->EndAngle = o->EndAngle;
        canvas.Calls.clear();
        fresh->Draw();
        EXPECT_EQ(redrawn.join(u'\n'), canvas.Calls.join(u'\n')) << c.what;
        // Makes sure that letters were drawn at all, as two empty logs would be equal. The pair of
        // surrogates counts as one letter, so that text of four code units still gives three
        // calls.
        EXPECT_EQ(canvas.CallsOf(QStringLiteral("TextOut(")).size(), fresh->Text == QStringLiteral("abcd") ? 4 : 3) << c.what;
    }
}
