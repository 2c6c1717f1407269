/*
 * Drives the text area dialog with typed text, clicks and mouse events, and compares the resulting
 * object, preview or saved record with what was entered. Tests that go through the main window
 * queue the dialog's handler first and then the answers for the colour, font, file and message
 * boxes it opens, in the order they will appear. Tests of the marker and the preview create the
 * form directly and need no queue. Line breaks are a single LF in the memo but CR LF in the
 * object, so expected texts differ between the two.
 */
#include "core/settings.h"
#include "dialogs/font_dialog.h"
#include "dialogs/text_area_dialog.h"
#include "dialog_support.h"
#include "mainwindow/window_support.h"
#include "objects/label_data.h"
#include "objects/text_area_object.h"
#include "platform/color_select.h"
#include "platform/forms.h"
#include "platform/pm_dialog.h"
#include "platform/recording_canvas.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Null from the cast means that a dialog other than the text area's took this answer, so the queue
// no longer matches the dialogs opened.
TForm9 &Dialog(QDialog &d)
{
    auto *f = qobject_cast<TForm9 *>(&d);
    EXPECT_NE(f, nullptr);
    return *f;
}

// The mouse on the preview at X (panel pixels), halfway up.
void Mouse(TForm9 &f, QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF at(x, f.Panel1->height() / 2);
    // sendEvent delivers the event at once, so a check may follow directly without running the
    // event loop.
    QMouseEvent e(type, at, f.Panel1->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Panel1, &e);
}

// A drag with the left button from one x to another, the pointer first resting at From.
void Drag(TForm9 &f, int from, int to)
{
    // Follows Qt's rules for mouse events: a move names no button but lists those held, a press
    // includes its own button among the held ones, and a release no longer does.
    Mouse(f, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Mouse(f, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(f, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(f, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Gives the object as it would be saved. Comparing two such records covers every stored value at
// once, without naming the fields.
QByteArray Record(TCtrlObject &o)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Stream s(buf);
    o.SaveToStream(s);
    return buf.data();
}

// A main window whose layout is expected to hold one text area. Only reports a wrong count and
// gives null for an empty layout or an object of another type, so its result is tested before use.
struct Document : Window
{
    TTextAreaCtrlObject *Only()
    {
        EXPECT_EQ(form->CurrentLayout().size(), 1);
        return form->CurrentLayout().isEmpty() ? nullptr
                                               : dynamic_cast<TTextAreaCtrlObject *>(form->CurrentLayout().first());
    }
};

} // namespace

TEST(TextAreaDialog, InsertedAreaTakesExactlyTheValuesOfItsDialog)
{
    Document doc;
    // A new area starts from these defaults. They differ from the font picked below in both face
    // and size, so a pick that was lost would be noticed.
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 12;
    Modal::ExpectDialog([](QDialog &d) {
        TForm9 &f = Dialog(d);
        EXPECT_EQ(f.windowTitle(), GetText(1000));
        EXPECT_EQ(f.CheckBox2->text(), GetText(1012));
        EXPECT_TRUE(f.Panel2->isVisibleTo(&f));
        EXPECT_FALSE(f.Panel3->isVisibleTo(&f));
        EXPECT_TRUE(f.CheckBox2->isEnabled());
        // Typed, then OK at once: no repaint of the preview comes in between.
        f.Memo1->setPlainText(QStringLiteral("Dear Ada,\nthank you for the letter."));
        f.RadioGroup2->Button(2)->click(); // top
        f.CheckBox2->click();              // indent the first lines
        // A new area's indent is 0, so the marker is gripped at the left edge and dragged to 37.
        Drag(f, 0, 37);
        EXPECT_EQ(f.Indent, 37);
        // Button3 asks for the text colour, Button5 for the background and Button1 for the font;
        // the three answers below are queued in this order.
        f.Button3->click();
        f.CheckBox1->click();
        EXPECT_TRUE(f.Button5->isEnabled());
        f.Button5->click();
        f.Button1->click();
        f.Button2->click();
    });
    ExpectColourPick(0x123456);
    ExpectColourPick(0xFFEE00);
    ExpectFontPick(QStringLiteral("DejaVu Serif"), QStringLiteral("16"));
    doc.form->SendCommand(cmdInsertTextArea);

    TTextAreaCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    // The LF typed in the memo is stored as CR LF.
    EXPECT_EQ(o->Text, QStringLiteral("Dear Ada,\r\nthank you for the letter."));
    EXPECT_EQ(o->VertAlign, 2);
    EXPECT_EQ(o->HorzAlign, 0);
    EXPECT_EQ(o->Indent, 37);
    EXPECT_TRUE(o->IndentFirstLine);
    EXPECT_EQ(o->TextColor, 0x123456u);
    EXPECT_TRUE(o->BackColored);
    EXPECT_EQ(o->BackColor, 0xFFEE00u);
    EXPECT_EQ(o->FontDescr->FaceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(o->FontDescr->PointSize, 16);
    EXPECT_FALSE(o->FromFile);
    // Text typed in the memo leaves the object without a file, although the dialog has controls
    // for one.
    EXPECT_TRUE(o->FileName.isEmpty());
    EXPECT_TRUE(Modified);
    EXPECT_EQ(doc.form->LockObject, o);
    const QList<QAction *> entries = OpenedEntries(doc.form->SubMenu(QStringLiteral("MenuItem38")));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->text(), o->Caption());
}

TEST(TextAreaDialog, CancelLeavesTheObjectAsItWas)
{
    Document doc;
    Modal::ExpectDialog([](QDialog &d) {
        Dialog(d).Memo1->setPlainText(QStringLiteral("kept\nas it was"));
        Dialog(d).Button2->click();
    });
    doc.form->SendCommand(cmdInsertTextArea);
    TTextAreaCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    // Taken before the dialog opens again, as the state that Cancel has to keep.
    const QByteArray before = Record(*o);
    // The insert set this flag, so it is cleared to show whether the cancelled edit sets it again.
    Modified = false;
    Modal::ExpectDialog([](QDialog &d) {
        TForm9 &f = Dialog(d);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("kept\nas it was"));
        f.Memo1->setPlainText(QStringLiteral("changed"));
        f.RadioGroup1->Button(2)->click();
        f.CheckBox1->click();
        f.CheckBox3->click();
        f.Button4->click();
    });
    doc.form->MenuItem3OnClick();
    EXPECT_EQ(Record(*o), before);
    EXPECT_FALSE(Modified);

    // A cancelled insert leaves nothing.
    Modal::ExpectDialog([](QDialog &d) { Dialog(d).Button4->click(); });
    doc.form->SendCommand(cmdInsertTextArea);
    EXPECT_EQ(doc.form->CurrentLayout().size(), 1);
}

TEST(TextAreaDialog, OpensWithTheObjectsValues)
{
    Document doc;
    // Built in code and not through the dialog, so that the values the dialog opens with do not
    // depend on an earlier run of it.
    auto *o = new TTextAreaCtrlObject(doc.form->Panel1);
    o->Text = QStringLiteral("one\r\ntwo");
    o->HorzAlign = 1;
    o->VertAlign = 1;
    o->Indent = 25;
    o->FromFile = true;
    o->FileName = QStringLiteral("%1001 <b>notes</b>.txt"); // neither a text reference nor markup
    doc.form->ADDOBJECT(o);
    Modal::ExpectDialog([](QDialog &d) {
        TForm9 &f = Dialog(d);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("one\ntwo"));
        EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
        EXPECT_EQ(f.RadioGroup2->ItemIndex(), 1);
        EXPECT_EQ(f.Label3->text(), QStringLiteral("%1001 <b>notes</b>.txt"));
        EXPECT_TRUE(f.CheckBox3->isChecked());
        // Panel3 belongs to text from a file and Panel2 to typed text; CheckBox3 decides which one
        // shows.
        EXPECT_TRUE(f.Panel3->isVisibleTo(&f));
        EXPECT_FALSE(f.Panel2->isVisibleTo(&f));
        // Centred: the indent plays no part from the start.
        EXPECT_FALSE(f.CheckBox2->isEnabled());
        EXPECT_EQ(f.DragOffset, TForm9::NoDrag);
        f.Button2->click();
    });
    doc.form->MenuItem3OnClick();
    EXPECT_EQ(o->FileName, QStringLiteral("%1001 <b>notes</b>.txt"));
    EXPECT_EQ(o->Text, QStringLiteral("one\r\ntwo"));
    // Centring switches the indent off without clearing it, so 25 must survive OK.
    EXPECT_EQ(o->Indent, 25);
}

TEST(TextAreaDialog, MemoHandsBackExactlyItsCharacters)
{
    // No-break spaces, a character beyond the first plane and an empty
    // paragraph come back unchanged after OK with nothing edited.
    const QString text = QStringLiteral("10\u00A0kg\r\n\r\n\U0001F600 \u00A0x");
    Document doc;
    auto *o = new TTextAreaCtrlObject(doc.form->Panel1);
    o->Text = text;
    doc.form->ADDOBJECT(o);
    Modal::ExpectDialog([](QDialog &d) {
        // Makes OK write a real change while the text itself stays unedited.
        Dialog(d).RadioGroup1->Button(1)->click(); // another control touched
        Dialog(d).Button2->click();
    });
    doc.form->MenuItem3OnClick();
    // QPlainTextEdit::toPlainText turns no-break spaces into ordinary ones, so a dialog that took
    // its text from there would fail this comparison.
    EXPECT_EQ(o->Text, text);
    EXPECT_EQ(o->HorzAlign, 1);
}

TEST(TextAreaDialog, MemoTakesAtMostWhatTheTextKeeps)
{
    // 10240 characters, a line break counting as its CR LF: what the memo
    // shows is what OK hands back, and a character is never cut in half.
    const QString smile = QStringLiteral("\U0001F600");
    const struct { const char *what; QString typed; QString kept; } cases[] = {
        {"plain letters", QString(10300, u'a'), QString(10240, u'a')},
        {"lines", QString(6000, u'a') + QStringLiteral("\n") + QString(5000, u'b'),
         QString(6000, u'a') + QStringLiteral("\r\n") + QString(4238, u'b')},
        {"characters of two units", QString(10239, u'a') + smile + smile, QString(10239, u'a') + smile},
    };
    // The limit counts characters, not UTF-16 units. In the second case 6000 letters and 2 for the
    // break leave room for 4238 more. In the third, 10239 letters and one smile make 10240
    // characters, though 10241 units; the second smile is dropped whole.
    for (const auto &c : cases) {
        Document doc;
        auto *o = new TTextAreaCtrlObject(doc.form->Panel1);
        doc.form->ADDOBJECT(o);
        QString shown;
        Modal::ExpectDialog([&c, &shown](QDialog &d) {
            TForm9 &f = Dialog(d);
            // Inserted as an edit, the way typed or pasted text arrives, so the limit has to act
            // in the memo itself and not just on OK.
            f.Memo1->insertPlainText(c.typed);
            shown = f.Memo1->toPlainText();
            f.Button2->click();
        });
        doc.form->MenuItem3OnClick();
        EXPECT_EQ(o->Text, c.kept) << c.what;
        // The memo's line breaks are widened to CR LF to match the stored form; a copy is changed
        // because replace works in place.
        EXPECT_EQ(QString(shown).replace(u'\n', QStringLiteral("\r\n")), c.kept) << c.what;
    }
}

TEST(TextAreaDialog, IndentMarkerIsDraggedWithinThePreview)
{
    ProgramRun run;
    TForm9 f;
    f.show();
    const int w = f.Panel1->width();
    const struct { const char *name; int start, from, to, indent; } cases[] = {
        {"on the marker", 50, 50, 80, 80},
        {"one pixel beside it", 50, 51, 80, 79},
        {"past the left edge", 50, 50, -30, 0},
        {"past the right edge", 50, 49, w + 40, w - 1},
        {"away from the marker", 50, 53, 120, 50},
    };
    // A drag keeps the distance between pointer and marker. Gripped at 51 with the marker at 50, a
    // move to 80 gives 79. Results are held between 0 and w - 1, and a press at 53 is too far off
    // to grip, so the indent stays 50.
    for (const auto &c : cases) {
        f.Indent = int16_t(c.start);
        Drag(f, c.from, c.to);
        EXPECT_EQ(f.Indent, c.indent) << c.name;
        EXPECT_EQ(f.DragOffset, TForm9::NoDrag) << c.name;
    }
    // The pointer shows where a drag can start.
    f.Indent = 50;
    // One pixel from the marker still grips it, two pixels no longer do; the cursor has to change
    // at the same distance as the drag.
    Mouse(f, QEvent::MouseMove, 51, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.Panel1->cursor().shape(), Qt::SizeHorCursor);
    Mouse(f, QEvent::MouseMove, 52, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(f.Panel1->cursor().shape(), Qt::ArrowCursor);

    // Held at the right edge with the pointer gone on: the release still ends
    // the drag, so a later press elsewhere moves nothing.
    f.Indent = 50;
    Mouse(f, QEvent::MouseMove, 50, Qt::NoButton, Qt::NoButton);
    Mouse(f, QEvent::MouseButtonPress, 50, Qt::LeftButton, Qt::LeftButton);
    Mouse(f, QEvent::MouseMove, w + 40, Qt::NoButton, Qt::LeftButton);
    Mouse(f, QEvent::MouseButtonRelease, w + 40, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.Indent, w - 1);
    // Had the release left the drag running, the move to 20 would pull the marker away from w - 1.
    Mouse(f, QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    Mouse(f, QEvent::MouseMove, 20, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.Indent, w - 1);
}

TEST(TextAreaDialog, PreviewWrapsWithTheIndentOnlyForLeftAlignment)
{
    ProgramRun run;
    TForm9 f;
    // The text and the other values are set before show, when the form has not yet been painted.
    f.AreaText = QStringLiteral("ab\r\ncd");
    f.Indent = 10;
    f.VertAlign = 2;
    f.CheckBox2->setChecked(true);
    f.show();
    const int w = f.Panel1->width(), h = f.Panel1->height();
    // On the recording canvas a character is 8 wide and a line 16 high.
    const struct { int horz; bool firstLine; QStringList outs; bool marker; } cases[] = {
        {0, true, {QStringLiteral("TextOut(10,%1,\"ab\")").arg(h - 16), QStringLiteral("TextOut(10,%1,\"cd\")").arg(h - 32)}, true},
        {0, false, {QStringLiteral("TextOut(0,%1,\"ab\")").arg(h - 16), QStringLiteral("TextOut(0,%1,\"cd\")").arg(h - 32)}, true},
        {1, true, {QStringLiteral("TextOut(%1,%2,\"ab\")").arg(w / 2 - 8).arg(h - 16), QStringLiteral("TextOut(%1,%2,\"cd\")").arg(w / 2 - 8).arg(h - 32)}, false},
        {2, true, {QStringLiteral("TextOut(%1,%2,\"ab\")").arg(w - 16).arg(h - 16), QStringLiteral("TextOut(%1,%2,\"cd\")").arg(w - 16).arg(h - 32)}, false},
    };
    // "ab" is 16 wide, so centred text starts at w / 2 - 8 and right-aligned text at w - 16, both
    // without the indent. With left alignment, both short paragraphs consist of a first line
    // alone: they start at 10 when first lines are indented and at 0 when they are not. The marker
    // is drawn in both left-aligned cases.
    for (const auto &c : cases) {
        f.RadioGroup1->Button(c.horz)->click();
        // Set after the click on the alignment, which may disable the box; setChecked works on a
        // disabled box as well, where a click would do nothing.
        f.CheckBox2->setChecked(c.firstLine);
        EXPECT_EQ(f.CheckBox2->isEnabled(), c.horz == 0);
        RecordingCanvas rec;
        f.Panel1OnPaint(rec);
        EXPECT_EQ(rec.CallsOf(QStringLiteral("TextOut")), c.outs) << c.horz;
        // The marker is an upright line at the indent, over the full height of the panel.
        const QStringList marker{QStringLiteral("Line(10,%1,10,0)").arg(h)};
        EXPECT_EQ(rec.CallsOf(QStringLiteral("Line")), c.marker ? marker : QStringList()) << c.horz;
        EXPECT_EQ(f.HorzAlign, c.horz);
    }

    // Bottom alignment puts the last line at 0; an empty memo draws no line.
    f.RadioGroup1->Button(0)->click();
    f.RadioGroup2->Button(0)->click();
    EXPECT_EQ(f.VertAlign, 0);
    RecordingCanvas bottom;
    f.Panel1OnPaint(bottom);
    // Two lines of 16 stacked from the bottom put "ab" at 16 and "cd" at 0. The last case left
    // first lines indented, hence x 10.
    EXPECT_EQ(bottom.CallsOf(QStringLiteral("TextOut")),
              (QStringList{QStringLiteral("TextOut(10,16,\"ab\")"), QStringLiteral("TextOut(10,0,\"cd\")")}));
    f.Memo1->clear();
    RecordingCanvas empty;
    f.Panel1OnPaint(empty);
    EXPECT_TRUE(empty.CallsOf(QStringLiteral("TextOut")).isEmpty());
    // Clearing the memo must reach the field the preview is drawn from, not just the control.
    EXPECT_TRUE(f.AreaText.isEmpty());
}

TEST(TextAreaDialog, TextIsTakenFromAChosenFile)
{
    Document doc;
    doc.dir.Write(QStringLiteral("letter.txt"), "From a file\nsecond line\n");
    const QString letter = doc.dir.Path(QStringLiteral("letter.txt"));
    const QString missing = doc.dir.Path(QStringLiteral("gone.txt"));
    // Capturing by reference works here because the handler runs inside SendCommand below, while
    // these locals still exist.
    Modal::ExpectDialog([&](QDialog &d) {
        TForm9 &f = Dialog(d);
        f.Memo1->setPlainText(QStringLiteral("typed"));
        f.CheckBox3->click();
        EXPECT_TRUE(f.Panel3->isVisibleTo(&f));
        EXPECT_FALSE(f.Panel2->isVisibleTo(&f));
        f.Button6->click(); // cancelled: nothing changes
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("typed"));
        EXPECT_TRUE(f.Label3->text().isEmpty());
        f.Button6->click(); // a file that cannot be read: reported, the memo kept
        // The chosen name is shown even though reading failed; just the memo keeps its old
        // content.
        EXPECT_EQ(f.Label3->text(), missing);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("typed"));
        EXPECT_TRUE(f.isVisible());
        f.Button6->click(); // a pipe and a device: refused at once
        // Opening a pipe for reading can wait forever for a writer, and a device may have no end,
        // so trying to read either one could hang the dialog.
        f.Button6->click();
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("typed"));
        f.Button6->click();
        EXPECT_EQ(f.Label3->text(), letter);
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("From a file\nsecond line\n"));
        f.Button2->click();
    });
    // One file answer for each click on Button6, with an empty name standing for a cancelled file
    // dialog. Each unreadable file is followed by the answer to its message box.
    Modal::ExpectFile(QString());
    Modal::ExpectFile(missing);
    Modal::ExpectMessage(cmdOK);
    Modal::ExpectFile(doc.dir.MakeFifo(QStringLiteral("pipe.txt")));
    Modal::ExpectMessage(cmdOK);
    Modal::ExpectFile(doc.dir.LinkToZero(QStringLiteral("zero.txt")));
    Modal::ExpectMessage(cmdOK);
    Modal::ExpectFile(letter);
    doc.form->SendCommand(cmdInsertTextArea);
    // The missing file, the pipe and the device bring one message each; the cancelled choice and
    // the good file bring none.
    ASSERT_EQ(Modal::MessagesShown().size(), 3);
    EXPECT_TRUE(Modal::MessagesShown().first().contains(QStringLiteral("gone.txt")));

    TTextAreaCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->FromFile);
    EXPECT_EQ(o->FileName, letter);
    // Both breaks become CR LF, including the one at the end of the file, which must not be
    // trimmed.
    EXPECT_EQ(o->Text, QStringLiteral("From a file\r\nsecond line\r\n"));
}

// The file's bytes are given with their length, 18, because they contain zeros at which a plain C
// string would end: 2 for the mark and 16 for eight UTF-16 units, the last two of which form one
// character.
TEST(TextAreaDialog, AChosenFileIsDecodedByItsByteOrderMark)
{
    Document doc;
    // UTF-16 LE with its mark, as a word processor saves "Unicode text".
    doc.dir.Write(QStringLiteral("unicode.txt"), QByteArray("\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\n\0\x3D\xD8\0\xDE", 18));
    Modal::ExpectDialog([&](QDialog &d) {
        TForm9 &f = Dialog(d);
        f.CheckBox3->click();
        f.Button6->click();
        // Read as a one-byte encoding, the same file would show the mark and the zero bytes as
        // extra characters.
        EXPECT_EQ(f.Memo1->toPlainText(), u"Gr\u00FC\u00DFe\n\U0001F600"_qs);
        f.Button2->click();
    });
    Modal::ExpectFile(doc.dir.Path(QStringLiteral("unicode.txt")));
    doc.form->SendCommand(cmdInsertTextArea);
    ASSERT_NE(doc.Only(), nullptr);
    EXPECT_EQ(doc.Only()->Text, u"Gr\u00FC\u00DFe\r\n\U0001F600"_qs);
}
