/*
 * Checks a single-line text object from three sides: the canvas calls its Draw makes, the edits
 * and caret moves that KeyPress and ScanKey make, and the bytes of its saved record. Most drawing
 * tests set a recording view up first, build an object with MakeText, draw, and then search the
 * list of recorded calls; the last test draws on a real panel and counts dark pixels. Caret
 * positions and length limits count whole characters, while QString counts UTF-16 units, so
 * several tests use a character of two units to tell them apart. The default font settings and
 * FieldNameList are globals shared with the object's code.
 */
#include "core/settings.h"
#include "objects/text_object.h"
#include "objects_support.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

namespace {

// A text of 200 by 100 device units at (100, 50): ScaleX 1000 is 10 units per millimetre.
std::unique_ptr<TTextCtrlObject> MakeText(const QString &text)
{
    // Positions and sizes are in hundredths of a millimetre: X 1000 is 10 mm, which at 10 units
    // per millimetre gives device column 100. W 2000 gives 200 units, so the object spans 100 to
    // 300 across and 50 to 150 up.
    auto o = std::make_unique<TTextCtrlObject>(nullptr);
    o->X = 1000;
    o->Y = 500;
    o->W = 2000;
    o->H = 1000;
    o->Text = text;
    return o;
}

} // namespace

// Upright text is placed by its full size: centred, x is 100 + 100 - 16 = 184. Centred turned text
// is placed by its baseline instead, so rotation 1 gives (196, 116) and rotation 2 mirrors both
// offsets to (204, 84). The rows that turn the text without centring keep the upright formulas.
TEST(TextObject, AlignmentAndRotationPlaceTheText)
{
    // "abcd" is 32 wide and 16 high on the recording canvas.
    const struct { int rot, ha, va, x, y; const char *dir; } cases[] = {
        {0, 0, 0, 100, 50, "SetCharDirection(1,0)"},
        {0, 1, 0, 100 + 100 - 16, 50, "SetCharDirection(1,0)"},
        {0, 2, 0, 100 + 200 - 32, 50, "SetCharDirection(1,0)"},
        {0, 0, 1, 100, 50 + 50 - 8, "SetCharDirection(1,0)"},
        {0, 0, 2, 100, 50 + 100 - 16, "SetCharDirection(1,0)"},
        // Turned texts: a quarter of the height off the middle across, half the width along.
        {1, 1, 1, 100 + 100 - 4, 50 + 50 + 16, "SetCharDirection(0,-1)"},
        {2, 1, 1, 100 + 100 + 4, 50 + 50 - 16, "SetCharDirection(0,1)"},
        {1, 2, 2, 100 + 200 - 32, 50 + 100 - 16, "SetCharDirection(0,-1)"},
        {2, 0, 0, 100, 50, "SetCharDirection(0,1)"},
    };
    for (const auto &c : cases) {
        RecordingView view(1000, 1000);
        auto o = MakeText(QStringLiteral("abcd"));
        o->Rotation = int16_t(c.rot);
        o->HorzAlign = int16_t(c.ha);
        o->VertAlign = int16_t(c.va);
        o->Draw();
        const QStringList calls = view.canvas.Calls;
        const QString out = QStringLiteral("TextOut(%1,%2,\"abcd\")").arg(c.x).arg(c.y);
        EXPECT_TRUE(calls.contains(out)) << c.rot << c.ha << c.va << " " << calls.join(u' ').toStdString();
        // Direction and mode before the text, clipped to the object, reset afterwards.
        const qsizetype at = calls.indexOf(out);
        // The three calls must stand directly before the text, in this order.
        EXPECT_EQ(calls.mid(at - 3, 3),
                  (QStringList{QLatin1String(c.dir), QStringLiteral("SetCharMode(2)"),
                               QStringLiteral("SetClip(100,50,300,150)")}));
        // Direction and mode belong to the canvas, not to the object, so they must go back to
        // upright and mode 1 or the next object drawn would inherit them.
        EXPECT_EQ(calls.mid(at + 1, 3), (QStringList{QStringLiteral("ClearClip()"), QStringLiteral("SetCharDirection(1,0)"),
                                                     QStringLiteral("SetCharMode(1)")}));
        // Draw leaves the measured height of the text in the object.
        EXPECT_EQ(o->TextHeight, 16);
    }
}

TEST(TextObject, BackgroundIsFilledFirst)
{
    RecordingView view(1000, 1000);
    auto o = MakeText(QStringLiteral("x"));
    // The fill covers the object's own rectangle and has to come before the text, since a later
    // fill would hide it.
    o->BackColored = true;
    o->BackColor = 0x00FF00;
    o->TextColor = 0x0000FF;
    o->Draw();
    const QStringList &calls = view.canvas.Calls;
    EXPECT_LT(calls.indexOf(QStringLiteral("FillRect(100,50,300,150)")), calls.indexOf(QStringLiteral("SetPenColor(0x0000FF)")));
    EXPECT_TRUE(calls.contains(QStringLiteral("SetBrushColor(0x00FF00)")));
}

TEST(TextObject, MergeFieldsShowTheirValueOnlyWhilePrinting)
{
    auto o = MakeText(QStringLiteral("<Name>"));
    o->IsField = true;
    EXPECT_EQ(o->DisplayText(), QStringLiteral("<Name>")); // on the screen: the raw text
    // From here on the same object gives another result, because the view now in place counts as
    // printing.
    RecordingView view(1000, 1000);
    EXPECT_EQ(o->DisplayText(), QStringLiteral("?????")); // printed outside a merge print
    QStringList names{QStringLiteral("City"), QStringLiteral("Name")};
    // The global points at a local list, so it has to be cleared before this test returns. Names
    // are matched with a missing or present bracket on either side, but with case respected:
    // "<Name" finds "Name", "<name>" does not.
    FieldNameList = &names;
    const struct { const char *text; bool found; } cases[] = {
        {"<Name>", true}, {"Name", true}, {"<Name", true}, {"Name>", true}, {"<name>", false}, {"<Street>", false},
    };
    for (const auto &c : cases) {
        o->Text = QString::fromUtf8(c.text);
        EXPECT_EQ(o->DisplayText() == QStringLiteral("?????"), !c.found) << c.text;
    }
    FieldNameList = nullptr;
}

TEST(TextObject, TypingAndCaretKeys)
{
    auto o = MakeText(QStringLiteral("abc"));
    EXPECT_FALSE(o->KeyPress(u'x')); // not selected
    o->Selected = true;
    int32_t key = 0x115;
    EXPECT_TRUE(o->ScanKey(key)); // Left at 0: handled, nothing moves
    EXPECT_EQ(o->CaretPos, 0);
    EXPECT_TRUE(o->KeyPress(u'X'));
    EXPECT_EQ(o->Text, QStringLiteral("Xabc"));
    // The text is stored as one line ended by CR LF, so a CR or LF inside it would end it early
    // and shift the fields that follow.
    for (char16_t c : {u'\r', u'\n', char16_t(0x1A), char16_t(0x7F), char16_t(0x08)})
        EXPECT_FALSE(o->KeyPress(c)); // control characters would break the design file
    // The text carries over from row to row; only the caret is set anew. 0x117 steps right, 0x105
    // deletes before the caret and 0x11B behind it: "Xabc" with the caret at 2 loses "a", then
    // "Xbc" at 1 loses "b". At either end the key still counts as handled but changes nothing.
    const struct { int32_t key; int caretBefore; const char *textAfter; int caretAfter; } steps[] = {
        {0x117, 1, "Xabc", 2}, {0x105, 2, "Xbc", 1}, {0x11B, 1, "Xc", 1}, {0x117, 1, "Xc", 2},
        {0x117, 2, "Xc", 2}, {0x11B, 2, "Xc", 2}, {0x105, 0, "Xc", 0},
    };
    for (const auto &s : steps) {
        o->CaretPos = s.caretBefore;
        int32_t k = s.key;
        EXPECT_TRUE(o->ScanKey(k));
        EXPECT_EQ(o->Text, QString::fromUtf8(s.textAfter)) << s.key;
        EXPECT_EQ(o->CaretPos, s.caretAfter) << s.key;
    }
    int32_t other = 0x116;
    EXPECT_FALSE(o->ScanKey(other));

    // A caret past the end (the text was shortened in its dialog): typing appends.
    o->CaretPos = 10;
    // The caret is not pulled back to the text's end: it goes from 10 to 11 although the text has
    // three characters. Backspace then finds nothing in front of it and just steps back to 10.
    EXPECT_TRUE(o->KeyPress(u'!'));
    EXPECT_EQ(o->Text, QStringLiteral("Xc!"));
    EXPECT_EQ(o->CaretPos, 11);
    int32_t bs = 0x105;
    o->ScanKey(bs);
    EXPECT_EQ(o->Text, QStringLiteral("Xc!"));
    EXPECT_EQ(o->CaretPos, 10);

    // A text holds at most 255 characters. One more is dropped, yet the key is handled and the
    // caret still advances to 256.
    o->Text = QString(255, u'a');
    o->CaretPos = 255;
    EXPECT_TRUE(o->KeyPress(u'z'));
    EXPECT_EQ(o->Text, QString(255, u'a'));
    EXPECT_EQ(o->CaretPos, 256);

    o->IsField = true;
    EXPECT_FALSE(o->KeyPress(u'q'));
}

TEST(TextObject, KeysAndTheCaretStepOverWholeCharacters)
{
    const QString smile = QStringLiteral("\U0001F600");
    auto o = MakeText(QStringLiteral("ab"));
    o->Selected = true;
    o->CaretPos = 1;
    // The character takes two UTF-16 units, but the caret moves by one, from 1 to 2.
    EXPECT_TRUE(o->KeyPress(U'\U0001F600'));
    EXPECT_EQ(o->Text, QStringLiteral("a") + smile + QStringLiteral("b"));
    EXPECT_EQ(o->CaretPos, 2);
    EXPECT_FALSE(o->KeyPress(char32_t(0xD83D))); // half a character is none

    const QString ab = QStringLiteral("a") + smile + QStringLiteral("b");
    const struct { QString text; int caret; int32_t key; QString textAfter; int caretAfter; } steps[] = {
        {ab, 2, 0x115, ab, 1},
        {ab, 1, 0x117, ab, 2},
        {ab, 3, 0x117, ab, 3}, // three characters: the end
        {ab, 2, 0x105, QStringLiteral("ab"), 1},
        {ab, 1, 0x11B, QStringLiteral("ab"), 1},
        {smile + smile, 2, 0x105, smile, 1},
        {smile, 4, 0x105, smile, 3}, // past the end nothing lies in front
        {smile, 0, 0x11B, QString(), 0},
    };
    // Here each row sets its own text, so the rows do not depend on one another.
    for (const auto &s : steps) {
        o->Text = s.text;
        o->CaretPos = s.caret;
        int32_t k = s.key;
        EXPECT_TRUE(o->ScanKey(k));
        EXPECT_EQ(o->Text, s.textAfter) << s.key << " at " << s.caret;
        EXPECT_EQ(o->CaretPos, s.caretAfter) << s.key << " at " << s.caret;
    }

    // A full text stays whole characters when one more is typed.
    QString full;
    // These 255 characters are 510 UTF-16 units, so a limit counted in units would cut the text,
    // possibly through the middle of a pair.
    for (int i = 0; i < 255; ++i)
        full += smile;
    o->Text = full;
    o->CaretPos = 255;
    EXPECT_TRUE(o->KeyPress(U'x'));
    EXPECT_EQ(o->Text, full);
    EXPECT_EQ(o->CaretPos, 256);

    // The record holds the character itself, not a "?".
    o->Text = smile;
    const QByteArray record = Save(*o);
    EXPECT_TRUE(record.contains("\xF0\x9F\x98\x80\r\n"));
    EXPECT_FALSE(record.contains('?'));
}

TEST(TextObject, CaptionKeepsWholeCharacters)
{
    const QString smile = QStringLiteral("\U0001F600");
    QString text;
    for (int i = 0; i < 30; ++i)
        text += smile;
    auto o = MakeText(text);
    // The caption's 25 characters are 50 UTF-16 units here, which is what left counts.
    EXPECT_TRUE(o->Caption().endsWith(QStringLiteral(" : ") + text.left(50)));
}

TEST(TextObject, CaptionShowsTheKindAnd25Characters)
{
    auto o = MakeText(QString(40, u'x'));
    EXPECT_TRUE(o->Caption().endsWith(QStringLiteral(" : ") + QString(25, u'x')));
}

TEST(TextObject, RecordsOfBothVersions)
{
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 12;
    RecordingView view(1000, 1000);
    auto o = MakeText(QStringLiteral("Hi"));
    o->TextColor = 0x112233;
    o->BackColor = 0xFFFFFF;
    o->BackColored = true;
    o->HorzAlign = 1;
    o->VertAlign = 2;
    o->Rotation = 0;
    o->IsField = true;
    o->FontDescr->Assign(QStringLiteral("DejaVu Serif"), 14, 16);
    // Height is stored before width (1000, then 2000), and the font's 16 before its 14, the
    // reverse of the Assign arguments.
    const QByteArray expected = Bytes()
                                    .i32(1).i32(2).i32(1000).i32(500).i32(1000).i32(2000)
                                    .i32(1).line("DejaVu Serif").i32(16).i32(14)
                                    .line("Hi").i32(0x112233).i32(0xFFFFFF).u8(1).i16(1).i16(2).i16(0).u8(1)
                                    .data;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    Stream s(buf);
    o->SaveToStream(s);
    EXPECT_EQ(buf.data(), expected);

    // Saved again after reading, the record is the same bytes.
    s.Seek(4);
    // Reading starts at the version number, because the caller has already passed the four bytes
    // of the type code.
    std::unique_ptr<TTextCtrlObject> back(TCtrlObject::CreateFromStream<TTextCtrlObject>(nullptr, s));
    QBuffer again;
    again.open(QIODevice::ReadWrite);
    Stream s2(again);
    back->SaveToStream(s2);
    EXPECT_EQ(again.data(), expected);

    // Version 1: the legacy font (name, style, size) and no field byte.
    const QByteArray v1 = Bytes()
                              .i32(1).i32(1000).i32(500).i32(1000).i32(2000)
                              .line("Old Face").i32(1).i32(10)
                              .line("Old").i32(0).i32(0xFFFFFF).u8(0).i16(0).i16(0).i16(1)
                              .data;
    // QBuffer wants a pointer to a modifiable array; opening it read-only keeps the constant bytes
    // unchanged. They begin at the version, so no type code is skipped.
    QBuffer old(const_cast<QByteArray *>(&v1));
    old.open(QIODevice::ReadOnly);
    Stream s3(old);
    std::unique_ptr<TTextCtrlObject> legacy(TCtrlObject::CreateFromStream<TTextCtrlObject>(nullptr, s3));
    EXPECT_EQ(legacy->FontDescr->FaceName, QStringLiteral("Old Face"));
    EXPECT_EQ(legacy->FontDescr->Attributes, 1);
    EXPECT_EQ(legacy->FontDescr->PointSize, 10);
    EXPECT_EQ(legacy->Rotation, 1);
    EXPECT_FALSE(legacy->IsField);
    // A record read in the old layout is raised to version 2, so saving it writes the new layout.
    EXPECT_EQ(legacy->RecordVersion, 2);
    EXPECT_EQ(s3.Remaining(), 0);
}

TEST(TextObject, DrawsInkInsideItsRectangleWithCaret)
{
    RetainedPanel panel;
    panel.resize(400, 200);
    panel.show();
    const TViewScope view({1000, 1000});
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 20;
    TTextCtrlObject o(&panel);
    o.X = 1000;
    o.Y = 500;
    o.W = 800; // 80 units: "HHHHHHHH" at 20 points is wider and is cut
    o.H = 1000;
    o.Text = QStringLiteral("HHHHHHHH");
    o.TextColor = 0x000000;
    panel.GetCanvas().SetBrushColor(0xFFFFFF);
    panel.GetCanvas().FillRect({0, 0, 399, 199});
    o.Draw();
    const QImage img = panel.Image().copy();
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool ink = qGray(img.pixel(x, y)) < 128;
            // Image rows count down from the top, device rows up from the bottom: in 200 rows,
            // image row 0 is device row 199.
            const int dy = img.height() - 1 - y; // device row
            const bool in = x >= 100 && x <= 180 && dy >= 50 && dy <= 150;
            (in ? inside : outside) += ink;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // Selected, the caret is drawn by inversion behind the caret position.
    o.Selected = true;
    o.CaretPos = 0;
    // Blanks leave no ink, so a dark pixel can only be the caret.
    o.Text = QStringLiteral("  ");
    // The panel keeps what was drawn before, so the old letters must be painted over first.
    panel.GetCanvas().FillRect({0, 0, 399, 199});
    o.Draw();
    const QImage withCaret = panel.Image().copy();
    // With the caret at 0 its line lies 2 units right of the text's start at 100; row 55 is 5
    // above the object's lower edge.
    EXPECT_LT(qGray(withCaret.pixel(102, withCaret.height() - 1 - 55)), 128);

    // The caret stands behind whole characters: white text on white shows
    // only the caret, behind two characters that take two UTF-16 units each.
    const QString smile = QStringLiteral("\U0001F600");
    o.W = 2000;
    o.Text = smile + smile + QStringLiteral("b");
    o.TextColor = 0xFFFFFF;
    o.CaretPos = 2;
    Canvas &c = panel.GetCanvas();
    c.FillRect({0, 0, 399, 199});
    o.Draw();
    // Measured in the font the surface draws it in, sized from the view.
    c.SetFont(TCtrlObject::DrawingFont(*o.FontDescr));
    const QImage img2 = panel.Image().copy();
    const int row = img2.height() - 1 - 55;
    // Stays -1 if the row has no dark pixel, which fails the comparison below.
    int caret = -1;
    for (int x = 0; x < img2.width() && caret < 0; ++x)
        if (qGray(img2.pixel(x, row)) < 128)
            caret = x;
    // The same offset of 2 as above, now after the width of two characters. Counting the caret in
    // UTF-16 units would put it behind the first one only.
    EXPECT_EQ(caret, 100 + c.TextWidth(smile + smile) + 2);
}
