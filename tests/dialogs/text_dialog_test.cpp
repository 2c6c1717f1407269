/*
 * Drives the text dialog through the main window and checks what reaches the document's object
 * after OK or Cancel. A test queues a handler that sets the controls and closes the dialog, queues
 * the colour, font or message answers it needs, then triggers the insert or edit, which runs them
 * before it returns. Afterwards the object in the layout is compared with what was set. Two tests
 * build dialogs directly instead, to check painting and length limits.
 */
#include "core/settings.h"
#include "dialogs/arc_text_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/label_dialog.h"
#include "dialogs/text_dialog.h"
#include "dialog_support.h"
#include "mainwindow/window_support.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/color_select.h"
#include "platform/pm_dialog.h"
#include "platform/recording_canvas.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

TForm3 &Dialog(QDialog &d)
{
    auto *f = qobject_cast<TForm3 *>(&d);
    EXPECT_NE(f, nullptr);
    return *f;
}

struct Document : Window
{
    // The merge settings outlive the window, so they are put back here; otherwise the next test's
    // dialog would start with this one's data file.
    ~Document()
    {
        MergeFileName.clear();
        MergeFieldNames.clear();
        MergeHeaderLine = false;
    }
    // Returns null when the layout is empty, after recording a failure. The cast is unchecked and
    // relies on the tests adding nothing but text objects.
    TTextCtrlObject *Only()
    {
        EXPECT_EQ(form->CurrentLayout().size(), 1);
        return form->CurrentLayout().isEmpty() ? nullptr
                                               : static_cast<TTextCtrlObject *>(form->CurrentLayout().first());
    }
};

} // namespace

TEST(TextDialog, InsertedTextTakesEverythingSetInItsDialog)
{
    Document doc;
    DefaultFontName = QStringLiteral("DejaVu Sans");
    DefaultPointSize = 12;
    Modal::ExpectDialog([](QDialog &d) {
        TForm3 &f = Dialog(d);
        EXPECT_EQ(f.windowTitle(), GetText(7000));
        f.Edit2->setText(QStringLiteral("Hello"));
        f.RadioGroup4->Button(1)->click(); // reading downward: centred both ways
        EXPECT_FALSE(f.RadioGroup1->isEnabled());
        // Buttons 3, 1 and 5 ask for the text colour, the font and the background colour while
        // this handler runs. The answers queued below follow the same order: the first colour ends
        // up in TextColor, the second in BackColor.
        f.Button3->click();
        f.Button1->click();
        f.CheckBox1->click();
        EXPECT_TRUE(f.Button5->isEnabled());
        f.Button5->click();
        f.Button2->click();
    });
    ExpectColourPick(0x123456);
    ExpectFontPick(QStringLiteral("DejaVu Serif"), QStringLiteral("16"));
    ExpectColourPick(0xFFEE00);
    doc.form->SendCommand(cmdInsertText);

    TTextCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Text, QStringLiteral("Hello"));
    EXPECT_EQ(o->Rotation, 1);
    EXPECT_EQ(o->HorzAlign, 1);
    EXPECT_EQ(o->VertAlign, 1);
    EXPECT_EQ(o->TextColor, 0x123456u);
    EXPECT_TRUE(o->BackColored);
    EXPECT_EQ(o->BackColor, 0xFFEE00u);
    EXPECT_EQ(o->FontDescr->FaceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(o->FontDescr->PointSize, 16);
    EXPECT_FALSE(o->IsField);
    EXPECT_TRUE(Modified);
    EXPECT_EQ(doc.form->LockObject, o);
    EXPECT_EQ(OpenedEntries(doc.form->SubMenu(QStringLiteral("MenuItem8"))).size(), 1);
}

TEST(TextDialog, MergeFieldIsPickedFromTheDataFile)
{
    Document doc;
    doc.dir.Write(QStringLiteral("data.csv"), "Name,City\r\nAda,London\r\n");
    MergeFileName = doc.dir.Path(QStringLiteral("data.csv"));
    MergeHeaderLine = true;
    Modal::ExpectDialog([](QDialog &d) {
        TForm3 &f = Dialog(d);
        ASSERT_TRUE(f.CheckBox2->isEnabled());
        ASSERT_EQ(f.ComboBox1->count(), 2);
        f.Edit2->setText(QStringLiteral("<City>"));
        f.CheckBox2->click(); // the listed name is selected, the text becomes the bare name
        // isVisibleTo asks whether the box would show along with the form, so the form need not be
        // on screen.
        EXPECT_TRUE(f.ComboBox1->isVisibleTo(&f));
        EXPECT_EQ(f.ObjectText, QStringLiteral("City"));
        // City sits at index 1, so going to 0 is a real change; Qt sends no index-changed signal
        // when the index stays the same.
        f.ComboBox1->setCurrentIndex(0); // picking puts the brackets back
        EXPECT_EQ(f.ObjectText, QStringLiteral("<Name>"));
        f.Button2->click();
    });
    doc.form->SendCommand(cmdInsertText);
    TTextCtrlObject *o = doc.Only();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsField);
    EXPECT_EQ(o->Text, QStringLiteral("<Name>"));
}

TEST(TextDialog, FieldNameMissingFromTheListIsKept)
{
    // The data file's header no longer names the field, or the file cannot
    // be read: the name stays, shows in the preview, and survives OK after
    // another control was touched.
    const struct { const char *what; const char *data; } cases[] = {
        {"header changed", "Name,City\r\nAda,London\r\n"},
        {"file unreadable", nullptr},
    };
    for (const auto &c : cases) {
        Document doc;
        // Without data nothing is written, so the path names a file that does not exist and a
        // message is expected further down.
        if (c.data)
            doc.dir.Write(QStringLiteral("data.csv"), c.data);
        MergeFileName = doc.dir.Path(QStringLiteral("data.csv"));
        MergeHeaderLine = true;
        // The test keeps this pointer and reads it after OK, so editing has to change the object
        // in place rather than put a new one in the layout.
        auto *o = new TTextCtrlObject(doc.form->Panel1);
        o->IsField = true;
        o->Text = QStringLiteral("<Street>");
        doc.form->ADDOBJECT(o);
        Modal::ExpectDialog([&c](QDialog &d) {
            TForm3 &f = Dialog(d);
            EXPECT_EQ(f.ComboBox1->currentIndex(), -1) << c.what;
            RecordingCanvas rec;
            f.Panel1OnPaint(rec);
            const QStringList out = rec.CallsOf(QStringLiteral("TextOut"));
            EXPECT_TRUE(out.size() == 1 && out.first().endsWith(QStringLiteral(",\"<Street>\")"))) << c.what;
            // Changes the alignment, so OK has something to write back; the field name must come
            // through that write unchanged.
            f.RadioGroup1->Button(1)->click();
            f.Button2->click();
        });
        if (!c.data)
            Modal::ExpectMessage(cmdOK);
        doc.form->MenuItem3OnClick();
        EXPECT_TRUE(o->IsField) << c.what;
        EXPECT_EQ(o->Text, QStringLiteral("<Street>")) << c.what;
        EXPECT_EQ(o->HorzAlign, 1) << c.what;
    }
}

TEST(TextDialog, BoxTakesAtMostTheCharactersOfAText)
{
    // 255 characters, counted as characters: what the box shows is what OK
    // hands back. Typing into a full box takes nothing more.
    const QString smile = QStringLiteral("\U0001F600");
    // Each smile is one character but two UTF-16 units, so 255 of them fill 510 units. In the last
    // case 250 letters leave room for 5 smiles, which is 10 units; a limit of 255 units would cut
    // the third smile in half.
    QString smiles300;
    for (int i = 0; i < 300; ++i)
        smiles300 += smile;
    const struct { const char *what; QString before; int caret; QString typed; QString kept; } cases[] = {
        {"letters", QString(), 0, QString(300, u'a'), QString(255, u'a')},
        {"characters of two units", QString(), 0, smiles300, smiles300.left(510)},
        {"into the middle of a full box", QString(255, u'a'), 100, QStringLiteral("XY"), QString(255, u'a')},
        {"up to the limit", QString(250, u'a'), 250, smiles300, QString(250, u'a') + smiles300.left(10)},
    };
    for (const auto &c : cases) {
        Document doc;
        QString shown;
        Modal::ExpectDialog([&c, &shown](QDialog &d) {
            TForm3 &f = Dialog(d);
            f.Edit2->setText(c.before);
            // setText leaves the caret at the end, so it is moved afterwards. insert then acts
            // like typing at that place: XY at 100 must be refused, not push the last letters out.
            f.Edit2->setCursorPosition(c.caret);
            f.Edit2->insert(c.typed);
            shown = f.Edit2->text();
            f.Button2->click();
        });
        doc.form->SendCommand(cmdInsertText);
        TTextCtrlObject *o = doc.Only();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(shown, c.kept) << c.what;
        EXPECT_EQ(o->Text, c.kept) << c.what;
    }
}

TEST(TextDialog, CancelLeavesTheTextUntouched)
{
    Document doc;
    Modal::ExpectDialog([](QDialog &d) {
        Dialog(d).Edit2->setText(QStringLiteral("kept"));
        Dialog(d).Button2->click();
    });
    doc.form->SendCommand(cmdInsertText);
    // The insert above set the flag; clearing it lets the check below tell whether the cancelled
    // edit touched it.
    Modified = false;
    Modal::ExpectDialog([](QDialog &d) {
        TForm3 &f = Dialog(d);
        EXPECT_EQ(f.Edit2->text(), QStringLiteral("kept"));
        f.Edit2->setText(QStringLiteral("changed"));
        f.RadioGroup4->Button(2)->click();
        f.Button4->click();
    });
    doc.form->MenuItem3OnClick();
    TTextCtrlObject *o = doc.Only();
    EXPECT_EQ(o->Text, QStringLiteral("kept"));
    EXPECT_EQ(o->Rotation, 0);
    EXPECT_FALSE(Modified);

    // A cancelled insert leaves nothing.
    Modal::ExpectDialog([](QDialog &d) { Dialog(d).Button4->click(); });
    doc.form->SendCommand(cmdInsertText);
    EXPECT_EQ(doc.form->CurrentLayout().size(), 1);
}

TEST(TextDialog, UnreadableMergeFileIsReportedAndTheListIsEmpty)
{
    Document doc;
    MergeFileName = doc.dir.Path(QStringLiteral("gone.csv"));
    MergeHeaderLine = true;
    Modal::ExpectDialog([](QDialog &d) {
        EXPECT_EQ(Dialog(d).ComboBox1->count(), 0);
        Dialog(d).Button4->click();
    });
    Modal::ExpectMessage(cmdOK); // shown while the dialog sets itself up
    doc.form->SendCommand(cmdInsertText);
    ASSERT_FALSE(Modal::MessagesShown().isEmpty());
    EXPECT_TRUE(Modal::MessagesShown().first().contains(QStringLiteral("gone.csv")));
}

TEST(TextDialog, PreviewPlacesTurnedTextsOffTheCentre)
{
    Document doc;
    TForm3 f;
    f.Edit2->setText(QStringLiteral("abcd"));
    f.RadioGroup1->SetItemIndex(1);
    f.RadioGroup2->SetItemIndex(1);
    // Offsets from the panel's centre to the point where the text is drawn. Unturned, abcd starts
    // half of its 32 by 16 pixels to the left and up; turned, the point moves 16 vertically and 4
    // sideways. In a panel of 200 by 100 the three calls are at 84,42, then 96,66, then 104,34.
    const struct { int rotation; int dx, dy; } cases[] = {{0, -16, -8}, {1, -4, 16}, {2, 4, -16}};
    for (const auto &c : cases) {
        f.RadioGroup4->SetItemIndex(c.rotation);
        RecordingCanvas rec;
        f.Panel1OnPaint(rec);
        const int cw = f.Panel1->width(), ch = f.Panel1->height();
        EXPECT_EQ(rec.CallsOf(QStringLiteral("TextOut")),
                  QStringList{QStringLiteral("TextOut(%1,%2,\"abcd\")").arg(cw / 2 + c.dx).arg(ch / 2 + c.dy)});
    }
}

// The arc text's and the label's boxes keep what their objects keep: 255
// characters, counted as characters, so OK drops nothing that was typed.
TEST(PropertyDialogs, ArcTextAndTitleBoxesTakeAtMostTheCharactersTheyKeep)
{
    QString smiles;
    for (int i = 0; i < 300; ++i)
        smiles += QStringLiteral("\U0001F600");
    TForm11 arc;
    TForm4 label;
    for (QLineEdit *box : {arc.Edit1, label.Edit1}) {
        // 300 smiles go in at once and 255 stay, which is 510 units; after that even a one-unit
        // letter finds no room.
        box->insert(smiles);
        EXPECT_EQ(box->text(), smiles.left(2 * MaxStringLength));
        box->insert(QStringLiteral("x"));
        EXPECT_EQ(box->text().size(), 2 * MaxStringLength);
    }
}
