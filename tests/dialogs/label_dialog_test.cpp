/*
 * Drives the label dialog through a document window and checks what reaches the label, its tab and
 * the Modified flag. A test queues one handler for each dialog it expects, in the order the
 * dialogs will open, and then triggers the menu entry; the handlers click and read the controls
 * while the dialogs run. The colour dialog opens from inside the label dialog, so its handler is
 * queued second. Once the menu call returns, the dialog is closed and the label's fields can be
 * compared.
 */
#include "dialogs/color_wheel.h"
#include "dialogs/label_dialog.h"
#include "mainwindow/window_support.h"
#include "objects/label_data.h"
#include "platform/color_select.h"
#include "platform/pm_dialog.h"
#include "platform/tab_set.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
// compile in a function that has a result.
TForm4 &Dialog(QDialog &d)
{
    auto *f = qobject_cast<TForm4 *>(&d);
    EXPECT_NE(f, nullptr);
    return *f;
}

// The colour dialog: the wheel's notice of a pick, then OK or Esc.
void ExpectColourPick(uint32_t rgb, bool confirm = true)
{
    // Both values are captured by copy: the handler runs later, when the dialog opens, and by then
    // this function has returned.
    Modal::ExpectDialog([rgb, confirm](QDialog &d) {
        // The pick is sent in the Esc case too, so that a test can show that a picked colour is
        // dropped when the dialog is cancelled.
        WinSendMsg(WinHandle(&d), CSN_COLORPICKED, MPFROMLONG(rgb), 0);
        if (confirm)
            qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(WinHandle(&d), 108)))->click();
        else
            d.reject();
    });
}

// The colour the preview shows in its middle.
uint32_t PreviewColour(TForm4 &f)
{
    const QImage image = f.Panel1->grab().toImage();
    // The middle keeps clear of the panel's edge. QImage::pixel gives 0xAARRGGBB, so the mask
    // drops the alpha byte and the result compares with a plain 0x00RRGGBB.
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF;
}

// A document window with shortcuts to its labels and to the label dialog. The handler has to be
// queued before Open, since the dialog runs and closes within that call.
struct Labels : Window
{
    // Counts from 0 in tab order, while the default titles count from 1: Label(1) is the label
    // titled with "2".
    Tlabeldata *Label(int i) { return static_cast<Tlabeldata *>(form->TabSet1->Object(i)); }
    static void Expect(std::function<void(TForm4 &)> handler)
    {
        Modal::ExpectDialog([handler](QDialog &d) { handler(Dialog(d)); });
    }
    void Open() { form->MenuEntry(QStringLiteral("MenuItem4"))->trigger(); }
    void RunDialog(std::function<void(TForm4 &)> handler)
    {
        Expect(std::move(handler));
        Open();
    }
};

} // namespace

TEST(LabelDialog, EverythingSetInTheDialogGoesToTheLabel)
{
    Labels doc;
    // CheckBox1 stands for "not filled", the reverse of lfFilled. A new label is unfilled, so the
    // first click unchecks the box and frees the colour button.
    doc.Expect([](TForm4 &f) {
        EXPECT_EQ(f.windowTitle(), GetText(2000));
        EXPECT_EQ(f.Edit1->text(), FormatText(300, QStringLiteral("1")));
        EXPECT_FALSE(f.Button1->isEnabled());
        f.CheckBox1->click();
        EXPECT_TRUE(f.Button1->isEnabled());
        f.Button1->click();
        EXPECT_EQ(PreviewColour(f), 0x123456u);
        f.CheckBox2->click();
        f.CheckBox3->click();
        f.Edit1->setText(QStringLiteral("Front"));
        f.Button2->click();
    });
    ExpectColourPick(0x123456);
    doc.Open();
    Tlabeldata *l = doc.form->CurrentLabel;
    // Unchecking CheckBox1 gives lfFilled, CheckBox2 gives lfPrintFrame and CheckBox3 gives
    // lfBackground; no other bit may be set.
    EXPECT_EQ(l->FLAGS, lfFilled | lfPrintFrame | lfBackground);
    EXPECT_EQ(l->FILLCOLOR, 0x123456u);
    EXPECT_EQ(l->TITLE, QStringLiteral("Front"));
    EXPECT_TRUE(Modified); // title, fill and flags are saved with the document
}

TEST(LabelDialog, OpensWithTheLabelsValuesAndHandsThemBackOnOK)
{
    // Each row has the label's values before, the state of the controls on opening, and the flags
    // after a plain OK. In the last row both background bits are set: showing wins, CheckBox3
    // comes up unchecked and disabled, and OK writes back lfShowBackground alone. An unfilled
    // label previews white whatever its colour is.
    const struct {
        const char *what;
        uint32_t flags, fill;
        bool notFilled, frame, background, show, backgroundEnabled, showEnabled;
        uint32_t preview, flagsAfter;
    } cases[] = {
        {"not filled keeps its colour", 0, 0x123456, true, false, false, false, true, true, 0xFFFFFF, 0},
        {"filled, frame", lfFilled | lfPrintFrame, 0x00FF00, false, true, false, false, true, true, 0x00FF00,
         lfFilled | lfPrintFrame},
        {"background", lfBackground, 0, true, false, true, false, true, false, 0xFFFFFF, lfBackground},
        {"shows the background", lfShowBackground, 0, true, false, false, true, false, true, 0xFFFFFF,
         lfShowBackground},
        {"both: shows it", lfBackground | lfShowBackground, 0, true, false, false, true, false, true, 0xFFFFFF,
         lfShowBackground},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Labels doc;
        Tlabeldata *l = doc.form->CurrentLabel;
        l->FLAGS = c.flags;
        l->FILLCOLOR = c.fill;
        doc.RunDialog([&c](TForm4 &f) {
            EXPECT_EQ(f.CheckBox1->isChecked(), c.notFilled);
            EXPECT_EQ(f.Button1->isEnabled(), !c.notFilled);
            EXPECT_EQ(f.CheckBox2->isChecked(), c.frame);
            EXPECT_EQ(f.CheckBox3->isChecked(), c.background);
            EXPECT_EQ(f.CheckBox4->isChecked(), c.show);
            EXPECT_EQ(f.CheckBox3->isEnabled(), c.backgroundEnabled);
            EXPECT_EQ(f.CheckBox4->isEnabled(), c.showEnabled);
            EXPECT_EQ(PreviewColour(f), c.preview);
            f.Button2->click();
        });
        EXPECT_EQ(l->FLAGS, c.flagsAfter);
        // In the first row the preview was white, yet 0x123456 has to survive OK: the colour is
        // kept apart from the filled flag.
        EXPECT_EQ(l->FILLCOLOR, c.fill);
    }
}

// Checking one box disables the other, and unchecking it enables the other again. Both directions
// are walked in one dialog, which is then cancelled.
TEST(LabelDialog, TheTwoBackgroundChoicesExcludeEachOther)
{
    Labels doc;
    doc.RunDialog([](TForm4 &f) {
        f.CheckBox3->click();
        EXPECT_FALSE(f.CheckBox4->isChecked());
        EXPECT_FALSE(f.CheckBox4->isEnabled());
        f.CheckBox3->click(); // the other is free again, not checked
        EXPECT_TRUE(f.CheckBox4->isEnabled());
        EXPECT_FALSE(f.CheckBox4->isChecked());
        f.CheckBox4->click();
        EXPECT_FALSE(f.CheckBox3->isChecked());
        EXPECT_FALSE(f.CheckBox3->isEnabled());
        f.CheckBox4->click();
        EXPECT_TRUE(f.CheckBox3->isEnabled());
        EXPECT_FALSE(f.CheckBox3->isChecked());
        f.Button3->click();
    });
}

TEST(LabelDialog, BackgroundFlagMovesToTheOneLabel)
{
    Labels doc;
    doc.form->ADDTAB();
    doc.form->ADDTAB();
    // Several background labels, as a file may hold them.
    doc.Label(0)->FLAGS = lfBackground | lfPrintFrame;
    doc.Label(2)->FLAGS = lfBackground;
    // Makes the middle label the one the dialog edits, so that a background label lies on either
    // side of it.
    doc.form->TabSet1->SetTabIndex(1);
    doc.RunDialog([](TForm4 &f) {
        f.CheckBox3->click();
        f.Button2->click();
    });
    // The flag is taken from every other label, not just from the first one found, and the other
    // bits stay: label 0 goes from lfBackground | lfPrintFrame to lfPrintFrame.
    EXPECT_EQ(doc.Label(0)->FLAGS, lfPrintFrame);
    EXPECT_EQ(doc.Label(1)->FLAGS, lfBackground);
    EXPECT_EQ(doc.Label(2)->FLAGS, 0u);
    EXPECT_EQ(doc.form->FindBackgroundLabel(), doc.Label(1));

    // Giving it up touches no other label.
    doc.Label(2)->FLAGS = lfShowBackground;
    // Tab 1 is still current and its label holds the background, so this click unchecks the box.
    doc.RunDialog([](TForm4 &f) {
        f.CheckBox3->click();
        f.Button2->click();
    });
    EXPECT_EQ(doc.Label(1)->FLAGS, 0u);
    EXPECT_EQ(doc.Label(2)->FLAGS, lfShowBackground);
    EXPECT_EQ(doc.form->FindBackgroundLabel(), nullptr);
}

TEST(LabelDialog, RenamingChangesTheTabCaptionAtOnce)
{
    Labels doc;
    doc.form->ADDTAB();
    // Chosen explicitly, so that the rename goes to the first label and the second can prove that
    // its caption is untouched.
    doc.form->TabSet1->SetTabIndex(0);
    doc.RunDialog([](TForm4 &f) {
        f.Edit1->setText(QStringLiteral("Address"));
        f.Button2->click();
    });
    EXPECT_EQ(doc.form->TabSet1->tabText(0), QStringLiteral("Address"));
    EXPECT_EQ(doc.Label(0)->TITLE, QStringLiteral("Address"));
    EXPECT_EQ(doc.form->TabSet1->tabText(1), FormatText(300, QStringLiteral("2")));

    // A title keeps 255 characters, the tab shows the same.
    const QString longTitle(300, u'x');
    doc.RunDialog([&](TForm4 &f) {
        f.Edit1->setText(longTitle);
        f.Button2->click();
    });
    // 300 characters go in and the first 255 come out, the same for the stored title and the tab.
    EXPECT_EQ(doc.Label(0)->TITLE, longTitle.left(255));
    EXPECT_EQ(doc.form->TabSet1->tabText(0), longTitle.left(255));
}

TEST(LabelDialog, CancelChangesNothing)
{
    // Three ways to leave without OK, each run on a fresh document so that no case sees the
    // changes of another.
    const struct { const char *what; std::function<void(TForm4 &)> close; } cases[] = {
        {"Cancel", [](TForm4 &f) { f.Button3->click(); }},
        {"Esc",
         [](TForm4 &f) {
             // Sent straight to the dialog and handled before sendEvent returns, so the test needs
             // no keyboard focus.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&f, &esc);
         }},
        {"closed", [](TForm4 &f) { f.close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Labels doc;
        doc.form->ADDTAB();
        // Another label holds the background, so a dialog that applied its changes would also show
        // up here, by taking the flag away.
        doc.Label(0)->FLAGS = lfBackground;
        Tlabeldata *l = doc.Label(1);
        l->FLAGS = lfFilled | lfShowBackground;
        l->FILLCOLOR = 0x00FF00;
        doc.RunDialog([&c](TForm4 &f) {
            f.CheckBox1->click();
            f.CheckBox2->click();
            // CheckBox4 has to be unchecked first: it starts checked, which disables CheckBox3,
            // and click() does nothing on a disabled button.
            f.CheckBox4->click();
            f.CheckBox3->click();
            f.Edit1->setText(QStringLiteral("changed"));
            c.close(f);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(l->FLAGS, lfFilled | lfShowBackground);
        EXPECT_EQ(l->FILLCOLOR, 0x00FF00u);
        EXPECT_EQ(l->TITLE, FormatText(300, QStringLiteral("2")));
        EXPECT_EQ(doc.form->TabSet1->tabText(1), l->TITLE);
        EXPECT_EQ(doc.Label(0)->FLAGS, lfBackground);
        EXPECT_FALSE(Modified);
    }
}

// The unfilled label already has a colour, so the preview goes from white to blue on the first
// click, to red after the pick, stays red after the cancelled pick, and is white again once the
// fill is switched off.
TEST(LabelDialog, PreviewFollowsTheFillAndACancelledColourKeepsIt)
{
    Labels doc;
    doc.form->CurrentLabel->FILLCOLOR = 0x0000FF;
    doc.Expect([](TForm4 &f) {
        EXPECT_EQ(PreviewColour(f), 0xFFFFFFu);
        f.CheckBox1->click();
        EXPECT_EQ(PreviewColour(f), 0x0000FFu);
        f.Button1->click(); // picked
        EXPECT_EQ(PreviewColour(f), 0xFF0000u);
        f.Button1->click(); // a pick, then Esc
        EXPECT_EQ(PreviewColour(f), 0xFF0000u);
        f.CheckBox1->click();
        EXPECT_EQ(PreviewColour(f), 0xFFFFFFu);
        EXPECT_FALSE(f.Button1->isEnabled());
        f.Button2->click();
    });
    // Queued in the order of the two Button1 clicks: the first is confirmed, the second picks
    // green and leaves with Esc.
    ExpectColourPick(0xFF0000);
    ExpectColourPick(0x00FF00, false);
    doc.Open();
    EXPECT_FALSE(doc.form->CurrentLabel->CHECKFLAG(lfFilled));
    // OK stores the confirmed red although the label ends up unfilled, so a later fill starts from
    // that colour.
    EXPECT_EQ(doc.form->CurrentLabel->FILLCOLOR, 0xFF0000u);
}
