#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/window_support.h"
#include "objects/label_data.h"
#include "objects/text_area_object.h"
#include "objects_support.h"
#include "platform/exceptions.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"

#include <QMenu>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// A text area of 200 by 100 device units at (100, 50): ScaleX 1000 is 10 units
// per millimetre. On the recording canvas a character is 8 wide, a line 16 high.
std::unique_ptr<TTextAreaCtrlObject> MakeArea(const QString &text, int width = 200)
{
    auto o = std::make_unique<TTextAreaCtrlObject>(nullptr);
    o->X = 1000;
    o->Y = 500;
    o->W = width * 10;
    o->H = 1000;
    o->Text = text;
    return o;
}

// Reads a record (with its type code) back.
std::unique_ptr<TTextAreaCtrlObject> Load(const QByteArray &record)
{
    QBuffer buf;
    buf.setData(record);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    EXPECT_EQ(s.ReadInt32(), tcTextArea);
    std::unique_ptr<TTextAreaCtrlObject> o(TCtrlObject::CreateFromStream<TTextAreaCtrlObject>(nullptr, s));
    EXPECT_EQ(s.Remaining(), 0);
    return o;
}

// The head and font of the records below.
Bytes Head(int32_t version = 2)
{
    return Bytes().i32(tcTextArea).i32(version).i32(1000).i32(500).i32(1000).i32(2000)
        .i32(1).line("DejaVu Serif").i32(16).i32(14);
}

QStringList TextOuts(const RecordingCanvas &c) { return c.CallsOf(QStringLiteral("TextOut")); }

QString Out(int x, int y, const QString &text)
{
    return QStringLiteral("TextOut(%1,%2,\"%3\")").arg(x).arg(y).arg(text);
}

} // namespace

TEST(TextAreaObject, NewAreaTakesTheTextDefaults)
{
    DefaultTextColor = 0x102030;
    DefaultBackColor = 0x405060;
    DefaultBackColored = true;
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 11;
    TTextAreaCtrlObject o(nullptr);
    EXPECT_EQ(o.TypeCode, tcTextArea);
    EXPECT_EQ(o.RecordVersion, 2);
    EXPECT_EQ(o.TextColor, 0x102030u);
    EXPECT_EQ(o.BackColor, 0x405060u);
    EXPECT_TRUE(o.BackColored);
    EXPECT_EQ(o.FontDescr->PointSize, 11);
    EXPECT_TRUE(o.Text.isEmpty() && o.FileName.isEmpty());
    EXPECT_EQ(o.Indent, 0);
    EXPECT_FALSE(o.FromFile || o.IndentFirstLine);
    int32_t key = 0x115;
    EXPECT_FALSE(o.KeyPress(u'a'));
    EXPECT_FALSE(o.ScanKey(key));
    DefaultTextColor = 0;
    DefaultBackColor = 0xFFFFFF;
    DefaultBackColored = false;
}

TEST(TextAreaObject, InlineRecordsRoundTripByteForByte)
{
    const struct { const char *name; QString text; QByteArray bytes; } cases[] = {
        {"paragraphs", QStringLiteral("Dear Ada,\r\nthank you. Grüße"), QByteArray("Dear Ada,\r\nthank you. Gr\xC3\xBC\xC3\x9F" "e")},
        {"empty", QString(), QByteArray()},
        {"long", QString(3000, u'x'), QByteArray(3000, 'x')},
    };
    for (const auto &c : cases) {
        auto o = MakeArea(c.text);
        o->FontDescr->Assign(QStringLiteral("DejaVu Serif"), 14, 16);
        o->TextColor = 0x112233;
        o->BackColor = 0xFFEEDD;
        o->BackColored = true;
        o->VertAlign = 2;
        o->HorzAlign = 1;
        o->Indent = -7;
        o->IndentFirstLine = true;
        const QByteArray expected = Head().u8(0).i32(int32_t(c.bytes.size())).data + c.bytes +
                                    Bytes().i32(0x112233).i32(0xFFEEDD).u8(1).i16(2).i16(1).i16(-7).u8(1).data;
        EXPECT_EQ(Save(*o), expected) << c.name;
        auto back = Load(expected);
        EXPECT_EQ(back->Text, c.text) << c.name;
        EXPECT_EQ(back->Indent, -7);
        EXPECT_TRUE(back->IndentFirstLine);
        EXPECT_EQ(back->VertAlign, 2);
        EXPECT_EQ(back->HorzAlign, 1);
        EXPECT_EQ(Save(*back), expected) << c.name;
    }

    // A zero byte ends an inline text; the count still says how far the record goes.
    auto cut = Load(Head().u8(0).i32(5).data + QByteArray("ab\0cd", 5) + Bytes().i32(0).i32(0).u8(0).i16(0).i16(0).i16(0).u8(0).data);
    EXPECT_EQ(cut->Text, QStringLiteral("ab"));
}

TEST(TextAreaObject, LinkedTextIsReadFromItsFileAndStoredAsTheName)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("note.txt"), "Line one\nLine two\r\nEnd\0ignored");
    dir.Write(QStringLiteral("empty.txt"), "");
    // Saved as "Unicode text": UTF-16 with a byte order mark, zero bytes in every character.
    dir.Write(QStringLiteral("utf16le.txt"), QByteArray("\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\n\0\x3D\xD8\0\xDE!\0\0\0x\0", 24));
    dir.Write(QStringLiteral("utf16be.txt"), QByteArray("\xFE\xFF\0G\0r\0\xFC\0\xDF\0e\0\r\0\n\xD8\x3D\xDE\0\0!", 22));
    dir.Write(QStringLiteral("utf8bom.txt"), "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e");
    mkdir(dir.Path(QStringLiteral("folder.txt")).toLocal8Bit().constData(), 0700);
    dir.MakeFifo(QStringLiteral("pipe.txt"));
    dir.LinkToZero(QStringLiteral("zero.txt"));
    const QString placeholder = GetText(11000) + QStringLiteral(" : ");
    const struct { const char *file; QString text; } cases[] = {
        // Lines that end in LF alone become paragraphs as CR LF ones are; a zero byte ends the text.
        {"note.txt", QStringLiteral("Line one\r\nLine two\r\nEnd")},
        {"empty.txt", QString()},
        // Decoded by the mark, then ended at the first zero character.
        {"utf16le.txt", u"Gr\u00FC\u00DFe\r\n\U0001F600!"_qs},
        {"utf16be.txt", u"Gr\u00FC\u00DFe\r\n\U0001F600!"_qs},
        {"utf8bom.txt", u"Gr\u00FC\u00DFe"_qs},
        // What cannot be read as a plain file gives the placeholder, without waiting on a pipe.
        {"missing.txt", QStringLiteral("missing.txt")},
        {"folder.txt", QStringLiteral("folder.txt")},
        {"pipe.txt", QStringLiteral("pipe.txt")},
        {"zero.txt", QStringLiteral("zero.txt")},
    };
    for (const auto &c : cases) {
        const QString name = dir.Path(QLatin1String(c.file));
        const QByteArray record = Head().u8(1).line(name.toUtf8()).data +
                                  Bytes().i32(0x000080).i32(0xFFFFFF).u8(0).i16(1).i16(2).i16(12).u8(0).data;
        auto o = Load(record);
        const QString expected = c.text == QLatin1String(c.file) ? placeholder + name : c.text;
        EXPECT_EQ(o->Text, expected) << c.file;
        EXPECT_TRUE(o->FromFile);
        EXPECT_EQ(o->FileName, name);
        EXPECT_EQ(o->Indent, 12);
        EXPECT_EQ(o->TextColor, 0x000080u);
        // Saved again, the record holds only the file name, as it was.
        EXPECT_EQ(Save(*o), record) << c.file;
    }
}

TEST(TextAreaObject, FirstVersionRecordsHoldTheLegacyFont)
{
    const QByteArray v1 = Bytes().i32(tcTextArea).i32(1).i32(10).i32(20).i32(30).i32(40)
                              .line("Old Face").i32(1).i32(10)
                              .u8(0).i32(3).data + QByteArray("old") +
                          Bytes().i32(0).i32(0xFFFFFF).u8(0).i16(0).i16(0).i16(0).u8(0).data;
    auto o = Load(v1);
    EXPECT_EQ(o->FontDescr->FaceName, QStringLiteral("Old Face"));
    EXPECT_EQ(o->FontDescr->Attributes, 1);
    EXPECT_EQ(o->FontDescr->PointSize, 10);
    EXPECT_EQ(o->Text, QStringLiteral("old"));
    EXPECT_EQ(o->RecordVersion, 2);
    EXPECT_EQ(Save(*o).mid(4, 4), Bytes().i32(2).data);
}

TEST(TextAreaObject, InlineLengthsOutsideTheRecordFail)
{
    // The count is checked against the bytes that remain before anything is
    // taken: negative counts, one too many, and counts far beyond the file.
    const QByteArray tail = Bytes().i32(0).i32(0).u8(0).i16(0).i16(0).i16(0).u8(0).data;
    const QByteArray body = QByteArray("abc");
    const int32_t fits = int32_t(body.size() + tail.size());
    for (int32_t length : {-1, -2000000000, INT32_MIN, fits + 1, 1 << 30, INT32_MAX}) {
        QBuffer buf;
        buf.setData(Head().u8(0).i32(length).data + body + tail);
        buf.open(QIODevice::ReadOnly);
        Stream s(buf);
        s.ReadInt32();
        EXPECT_THROW(delete TCtrlObject::CreateFromStream<TTextAreaCtrlObject>(nullptr, s), EStreamError) << length;
    }
    // A count that takes the rest of the record reads the text and then runs out.
    QBuffer buf;
    buf.setData(Head().u8(0).i32(fits).data + body + tail);
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    s.ReadInt32();
    EXPECT_THROW(delete TCtrlObject::CreateFromStream<TTextAreaCtrlObject>(nullptr, s), EStreamError);
}

TEST(TextAreaObject, DesignFilesWithTextAreasOpenAndBadCountsAreReported)
{
    Window w;
    auto *area = new TTextAreaCtrlObject(w.form->Panel1);
    area->Text = QStringLiteral("First paragraph\r\nSecond");
    w.form->ADDOBJECT(area);
    const QString name = w.dir.Path(QStringLiteral("area.lab"));
    w.form->WriteDocument(name);
    const QByteArray good = w.dir.Read(QStringLiteral("area.lab"));

    w.form->OpenLabelFile(name);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
    ASSERT_EQ(w.form->CurrentLayout().size(), 1);
    auto *read = dynamic_cast<TTextAreaCtrlObject *>(w.form->CurrentLayout().first());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text, QStringLiteral("First paragraph\r\nSecond"));
    // Its entry in the Objects menu, under text areas.
    const QList<QAction *> entries = OpenedEntries(w.form->SubMenu(QStringLiteral("MenuItem38")));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->text(), read->Caption());
    w.form->MenuItem24OnClick();
    EXPECT_EQ(w.dir.Read(QStringLiteral("area.lab")), good);

    // The inline count made negative and made too large: text 403, no crash.
    const qsizetype at = good.indexOf(QByteArray("First")) - 4;
    for (int32_t length : {-5, 0x7FFFFFF0}) {
        QByteArray bad = good;
        bad.replace(at, 4, Bytes().i32(length).data);
        w.dir.Write(QStringLiteral("bad.lab"), bad);
        Modal::ExpectMessage(cmdOK);
        w.form->OpenLabelFile(w.dir.Path(QStringLiteral("bad.lab")));
        EXPECT_EQ(Modal::MessagesShown().value(0), FormatText(403, w.dir.Path(QStringLiteral("bad.lab")))) << length;
        EXPECT_NE(w.form->CurrentLabel, nullptr);
        Modal::Reset();
    }

    // Any cut or damage of the file gives a document or a message.
    const QString probe = w.dir.Path(QStringLiteral("probe.lab"));
    auto tryOpen = [&](const QByteArray &data) {
        w.dir.Write(QStringLiteral("probe.lab"), data);
        Modal::ExpectMessage(cmdOK); // a message may or may not come
        w.form->OpenLabelFile(probe);
        ASSERT_NE(w.form->CurrentLabel, nullptr);
        Modal::Reset();
    };
    for (qsizetype len = 0; len < good.size(); ++len)
        tryOpen(good.left(len));
    QRandomGenerator rng(4711);
    for (int i = 0; i < 500; ++i) {
        QByteArray data = good;
        for (int k = 0; k < 3; ++k)
            data[rng.bounded(int(data.size()))] = char(rng.bounded(256));
        tryOpen(data);
    }
}

TEST(TextAreaObject, CaptionShowsTheKindAndTheStartOfTheText)
{
    auto o = MakeArea(QStringLiteral("Short one\r\nand the next paragraph"));
    EXPECT_EQ(o->Caption(), GetText(11001) + QStringLiteral(" : Short one\r\nand the next p"));
    o->Text = QString(300, u'y');
    EXPECT_EQ(o->Caption(), GetText(11001) + QStringLiteral(" : ") + QString(25, u'y'));
}

TEST(TextAreaObject, WrapBreaksAtBlanksSplitsLongWordsAndMarksParagraphs)
{
    RecordingCanvas c;
    // A line by its text, and whether it starts a paragraph.
    using L = std::pair<QString, bool>;
    const auto wrapped = [&c](const QString &text, int width, int first, int other) {
        QList<L> lines;
        for (const TTextAreaLine &line : WrapTextArea(text, width, first, other, c))
            lines.append({line.Of(text), line.FirstLine});
        return lines;
    };
    const struct { const char *name; QString text; int width, first, other; QList<L> lines; } cases[] = {
        {"two paragraphs", QStringLiteral("ab\r\ncd"), 200, 10, 0, {L{"ab", true}, L{"cd", true}}},
        // 40 wide: five characters. The blank that makes a line too wide ends
        // it and stays at its end.
        {"at blanks", QStringLiteral("aa bb cc dd"), 40, 0, 0, {L{"aa bb ", true}, L{"cc dd", false}}},
        {"hanging indent", QStringLiteral("aa bb cc dd"), 40, 0, 16, {L{"aa bb ", true}, L{"cc ", false}, L{"dd", false}}},
        {"long word", QStringLiteral("abcdefghijkl"), 40, 0, 0, {L{"abcde", true}, L{"fghij", false}, L{"kl", false}}},
        {"trailing CR LF", QStringLiteral("ab\r\n"), 200, 0, 0, {L{"ab", true}}},
        {"empty paragraph", QStringLiteral("ab\r\n\r\ncd"), 200, 0, 0, {L{"ab", true}, L{"", true}, L{"cd", true}}},
        {"CR without LF", QStringLiteral("ab\rXcd"), 200, 0, 0, {L{"ab", true}, L{"cd", true}}},
        {"CR last", QStringLiteral("ab\r"), 200, 0, 0, {L{"ab", true}}},
        {"zero ends", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 200, 0, 0, {L{"ab", true}}},
        {"empty", QString(), 200, 0, 0, {}},
        // An indent wider than the area: empty lines, and lines broken at blanks.
        {"indent too wide", QStringLiteral("ab c"), 40, 50, 50, {L{"", true}, L{"", false}, L{"ab ", false}, L{"", false}, L{"c", false}}},
    };
    for (const auto &t : cases)
        EXPECT_EQ(wrapped(t.text, t.width, t.first, t.other), t.lines) << t.name;

    // Lines keep at most 255 characters, and a long text in an area too narrow
    // for any character gives an empty line for each character.
    const auto wide = WrapTextArea(QString(600, u'z'), 100000, 0, 0, c);
    ASSERT_EQ(wide.size(), 1);
    EXPECT_EQ(wide.first().Length, 255);
    const auto none = WrapTextArea(QString(20000, u'z'), 4, 0, 0, c);
    EXPECT_EQ(none.size(), 20001);
}

TEST(TextAreaObject, DrawPlacesLinesByIndentAndAlignment)
{
    // The area is 200 wide and 100 high at (100, 50); lines are 16 high.
    const QString twoParagraphs = QStringLiteral("ab\r\ncd");
    // 25 characters fill the width: five words and their blanks.
    const QString wraps = QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj");
    const struct { const char *name; QString text; int ha, va, indent; bool firstLine; QStringList outs; } cases[] = {
        {"first-line indent", twoParagraphs, 0, 2, 10, true, {Out(110, 134, "ab"), Out(110, 118, "cd")}},
        {"other-line indent", twoParagraphs, 0, 2, 10, false, {Out(100, 134, "ab"), Out(100, 118, "cd")}},
        {"hanging", wraps, 0, 2, 40, false,
         {Out(100, 134, "aaaa bbbb cccc dddd eeee "), Out(140, 118, "ffff gggg hhhh iiii "), Out(140, 102, "jjjj")}},
        {"centre ignores the indent", twoParagraphs, 1, 2, 10, true, {Out(192, 134, "ab"), Out(192, 118, "cd")}},
        {"right ignores the indent", twoParagraphs, 2, 2, 10, true, {Out(284, 134, "ab"), Out(284, 118, "cd")}},
        // The blank at the end of a broken line counts for right alignment.
        {"right with blank", wraps, 2, 2, 0, false,
         {Out(100, 134, "aaaa bbbb cccc dddd eeee "), Out(108, 118, "ffff gggg hhhh iiii jjjj")}},
        {"bottom", twoParagraphs, 0, 0, 0, false, {Out(100, 66, "ab"), Out(100, 50, "cd")}},
        {"centre", twoParagraphs, 0, 1, 0, false, {Out(100, 50 + 50 + 8 - 8, "ab"), Out(100, 50 + 50 - 8 - 8, "cd")}},
        {"empty", QString(), 0, 2, 0, false, {}},
    };
    for (const auto &t : cases) {
        RecordingView view(1000, 1000);
        auto o = MakeArea(t.text);
        o->HorzAlign = int16_t(t.ha);
        o->VertAlign = int16_t(t.va);
        o->Indent = int16_t(t.indent);
        o->IndentFirstLine = t.firstLine;
        o->TextColor = 0x0000FF;
        o->Draw();
        EXPECT_EQ(TextOuts(view.canvas), t.outs) << t.name;
        EXPECT_EQ(o->LineHeight, 16);
        const QStringList &calls = view.canvas.Calls;
        if (!t.outs.isEmpty()) {
            // In the text colour, clipped to the object's rectangle.
            const qsizetype first = calls.indexOf(t.outs.first());
            EXPECT_EQ(calls.lastIndexOf(QStringLiteral("SetClip(100,50,300,150)"), first), first - 1) << t.name;
            EXPECT_LT(calls.indexOf(QStringLiteral("SetPenColor(0x0000FF)")), first);
            EXPECT_EQ(calls.last(), QStringLiteral("ClearClip()"));
        }
    }
}

TEST(TextAreaObject, LinesThatDoNotFitAreClippedAndDrawingStops)
{
    // Twelve paragraphs of one line each in an area of 100 units: six fit.
    QStringList paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs << QString::number(i % 10);
    const QString text = paragraphs.join(QStringLiteral("\r\n"));
    {
        // Top: drawn downward until the first line whose bottom is below the area.
        RecordingView view(1000, 1000);
        auto o = MakeArea(text);
        o->VertAlign = 2;
        o->Draw();
        const QStringList outs = TextOuts(view.canvas);
        ASSERT_EQ(outs.size(), 7);
        EXPECT_EQ(outs.first(), Out(100, 134, "0"));
        EXPECT_EQ(outs.last(), Out(100, 38, "6"));
    }
    {
        // Bottom: every line is drawn, the last one at the bottom edge; the first ones are clipped above.
        RecordingView view(1000, 1000);
        auto o = MakeArea(text);
        o->Draw();
        const QStringList outs = TextOuts(view.canvas);
        ASSERT_EQ(outs.size(), 12);
        EXPECT_EQ(outs.first(), Out(100, 50 + 11 * 16, "0"));
        EXPECT_EQ(outs.last(), Out(100, 50, "1"));
    }
}

TEST(TextAreaObject, BackgroundAndIndentShowInPixels)
{
    RetainedPanel panel;
    panel.resize(400, 200);
    panel.show();
    // 4 pixels a millimetre: 12 points are 17 pixels high on the surface.
    const TViewScope view({400, 400});
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 12;
    TTextAreaCtrlObject o(&panel);
    o.X = 2500; // 100 .. 300 across, 50 .. 150 up
    o.Y = 1250;
    o.W = 5000;
    o.H = 2500;
    o.Text = QStringLiteral("HHHH\r\nHHHH HHHH HHHH HHHH HHHH HHHH");
    o.Indent = 60;
    o.IndentFirstLine = true;
    o.VertAlign = 2;
    o.BackColored = true;
    o.BackColor = 0xFFFF00;
    o.TextColor = 0x000000;
    panel.GetCanvas().SetBrushColor(0xFFFFFF);
    panel.GetCanvas().FillRect({0, 0, 399, 199});
    o.Draw();
    const QImage img = panel.Image().copy();
    const auto at = [&img](int x, int y) { return img.pixel(x, img.height() - 1 - y) & 0xFFFFFF; };
    // Nothing outside the rectangle; inside, the background wherever no character is.
    int inkOutside = 0, whiteInside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool in = x >= 100 && x <= 300 && y >= 50 && y <= 150;
            if (!in)
                inkOutside += at(x, y) != 0xFFFFFFu;
            else
                whiteInside += at(x, y) == 0xFFFFFFu;
        }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_EQ(whiteInside, 0);
    // The leftmost ink of each line's cell, the first line at the top: the
    // first line of each paragraph starts at the indent, the wrapped line below it does not.
    const int lh = o.LineHeight;
    ASSERT_GT(lh, 10);
    const auto leftmostInk = [&](int line) {
        const int bottom = 150 - lh - line * lh;
        for (int x = 100; x <= 300; ++x)
            for (int y = bottom; y < bottom + lh; ++y)
                if (qGray(at(x, y)) < 128)
                    return x;
        return -1;
    };
    EXPECT_GE(leftmostInk(0), 160);
    EXPECT_LT(leftmostInk(0), 165);
    EXPECT_GE(leftmostInk(1), 160);
    EXPECT_LT(leftmostInk(1), 165);
    EXPECT_GE(leftmostInk(2), 100);
    EXPECT_LT(leftmostInk(2), 105);
}
