/*
 * Runs the page setup dialog under a modal script and checks what it shows, what OK stores and
 * what Cancel leaves alone. The sheet layout and the template name live in globals, while the
 * font, colour and merge values are members of the dialog, so tests read the two from different
 * places after a run. A body callback works the controls while the dialog is up, and answers to
 * nested dialogs, messages and input boxes must be queued before the click that opens them.
 * Templates are checked against the exact bytes of their file in a scratch folder.
 */
#include "test_support.h"

#include "core/language.h"
#include "core/settings.h"
#include "dialogs/dialog_support.h"
#include "platform/color_select.h"
#include "platform/conversions.h"
#include "platform/fonts.h"
#include "platform/pm_dialog.h"
#include "platform/recording_canvas.h"
#include "printing/data_fields_dialog.h"
#include "printing/page_setup_dialog.h"
#include "platform/forms.h"
#include "printing/setup_pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QKeyEvent>
#include <functional>

namespace {

// Indexes into the dialog's Edits array. The order is shared with the text list in
// ReadsTheEditsBackOnOk, with EditLabels and with the picture tags, so a new or moved edit has to
// change in all of them. The last two hold whole-number counts, the first six hold lengths.
enum Edit { eTop, eLeft, eHSpace, eVSpace, eHeight, eWidth, eAcross, eDown };

class PageSetupTest : public ::testing::Test
{
protected:
    // Gives each test the same layout, since the values are globals that a test ending in OK
    // overwrites. Many expectations rest on these numbers: 38.1 mm shows as 1.5 inches, and a
    // refused OK must still leave 10, 3 and 7.
    void SetUp() override
    {
        dir.CopyLanguage();
        LoadLanguage();
        TopMargen = 10;
        LeftMargen = 5;
        HorizonSpace = 2.5L;
        VerticalSpace = 0;
        LHeight = 38.1L;
        Lwidth = 63.5L;
        HNumber = 3;
        VNumber = 7;
        // Choosing a template sets this name even when the dialog is then cancelled, so it would
        // otherwise carry over into the next test.
        TemplateName.clear();
    }

    // Runs a page setup dialog; Body drives it while it is shown and closes
    // it (or leaves it open, which cancels).
    int Run(TForm2 &dlg, const std::function<void(TForm2 &)> &body)
    {
        // The step is queued first because Modal::Run returns only after the dialog has ended.
        // Body gets dlg itself, already of the right type, and capturing by reference works
        // because both outlive the run.
        Modal::ExpectDialog([&](QDialog &) { body(dlg); });
        return Modal::Run(dlg);
    }
    // For tests that look only at the globals: the dialog is gone on return, so its font, colour
    // and merge members can't be read afterwards. Those tests pass in a dialog of their own.
    int Run(const std::function<void(TForm2 &)> &body)
    {
        TForm2 dlg;
        return Run(dlg, body);
    }

    static void Ok(TForm2 &d) { d.BitBtn1->click(); }
    static void Cancel(TForm2 &d) { d.BitBtn2->click(); }
    // The empty entry at the top counts as an item, so a list without templates comes back as one
    // empty string, not as an empty list.
    static QStringList ListItems(const TForm2 &d)
    {
        QStringList items;
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            items << d.ComboBox1->itemText(i);
        return items;
    }
    // Saves the values of the edits as a template through the input box;
    // Answer is the message expected after the save.
    static void Save(TForm2 &d, const QString &name)
    {
        // Both answers are queued before the click, because the input box and the message run
        // inside it. The message is expected whether the save works or fails; a cancelled input
        // box shows none and can't use this helper.
        Modal::ExpectInput(name);
        Modal::ExpectMessage(cmdOK);
        d.Button4->click();
    }

    ScratchDir dir;
    ModalScript script;
};

TEST_F(PageSetupTest, InchesShowMillimetresDividedBy254)
{
    TopMargen = 25.4L;
    EXPECT_EQ(Run([](TForm2 &d) {
                  // setChecked emits no clicked signal, so the handler is called by hand here.
                  // Tests that use click() get both the change and the handler.
                  d.CheckBox2->setChecked(true);
                  d.CheckBox2OnClick();
                  EXPECT_EQ(d.Edits[eTop]->text(), "1");
                  EXPECT_EQ(d.Label1->text(), GetText(3009));
                  d.Edits[eHeight]->setText("2");
                  Ok(d);
              }),
              cmdOK);
    // The typed 2 is read as inches and stored as 2 x 25.4 = 50.8 mm. The top margin showed 25.4 /
    // 25.4 = 1, was not touched, and must come back as exactly 25.4.
    EXPECT_EQ(LHeight, 2 * 25.4L);
    EXPECT_EQ(TopMargen, 25.4L);
}

TEST_F(PageSetupTest, CallerCheckedInchesAreShownOnOpening)
{
    TForm2 dlg;
    dlg.CheckBox2->setChecked(true); // as the caller copies Measurements in
    Run(dlg, [](TForm2 &d) {
        // 38.1 / 25.4 = 1.5. Nothing in this run clicks the box, so the opening itself has to
        // convert the values and set the unit label.
        EXPECT_EQ(d.Edits[eHeight]->text(), "1.5");
        EXPECT_EQ(d.Label1->text(), GetText(3009));
        Cancel(d);
    });
}

TEST_F(PageSetupTest, ValuesTheEditCutShortAreKeptExactly)
{
    // 10 mm is 0.393700787401575 inches: more than the edit's six characters.
    Run([](TForm2 &d) {
        d.CheckBox2->click();
        EXPECT_EQ(d.Edits[eTop]->text(), "0.3937");
        Ok(d);
    });
    // Reading the shown text back would give 0.3937 x 25.4 = 9.99998 mm. Exact comparison proves
    // that an edit the user left alone keeps its stored value, so opening the dialog in inches and
    // pressing OK can't make the layout drift.
    EXPECT_EQ(TopMargen, 10);
    EXPECT_EQ(LeftMargen, 5);
    EXPECT_EQ(HorizonSpace, 2.5L);
    EXPECT_EQ(LHeight, 38.1L);
    EXPECT_EQ(Lwidth, 63.5L);
}

TEST_F(PageSetupTest, SwitchingTheUnitShowsTheLastReadValueAgain)
{
    Run([](TForm2 &d) {
        // The switch does not read the edits: 30 is dropped, and the inch text is 10 / 25.4 =
        // 0.3937, not 30 / 25.4 = 1.1811. OK therefore stores 10.
        d.Edits[eTop]->setText("30");
        d.CheckBox2->click(); // inches
        EXPECT_EQ(d.Label1->text(), GetText(3009));
        EXPECT_EQ(d.Edits[eTop]->text(), "0.3937");
        d.CheckBox2->click(); // millimetres
        EXPECT_EQ(d.Label1->text(), GetText(3010));
        EXPECT_EQ(d.Edits[eTop]->text(), "10");
        Ok(d);
    });
    EXPECT_EQ(TopMargen, 10);
}

TEST_F(PageSetupTest, ReadsTheEditsBackOnOk)
{
    EXPECT_EQ(Run([](TForm2 &d) {
                  // In the order of Edit. Lengths may carry a sign and a fraction, so -3 is a
                  // valid left margin and +4 is stored as 4; 65535 is the largest count that is
                  // taken.
                  const char *texts[] = {"1.25", "-3", "+4", "0.5", "40", "70", "2", "65535"};
                  for (int i = 0; i < 8; ++i)
                      d.Edits[i]->setText(texts[i]);
                  Ok(d);
              }),
              cmdOK);
    EXPECT_EQ(TopMargen, 1.25L);
    EXPECT_EQ(LeftMargen, -3);
    EXPECT_EQ(HorizonSpace, 4);
    EXPECT_EQ(VerticalSpace, 0.5L);
    EXPECT_EQ(LHeight, 40);
    EXPECT_EQ(Lwidth, 70);
    EXPECT_EQ(HNumber, 2);
    EXPECT_EQ(VNumber, 65535);
}

// The label of each edit, which a message about its value names.
const int EditLabels[] = {3054, 3055, 3056, 3057, 3063, 3064, 3065, 3066};

TEST_F(PageSetupTest, AValueThatCannotBeStoredKeepsTheDialogOpen)
{
    // The labels-down edit has no limit, so it takes a number too large.
    const std::pair<int, const char *> cases[] = {
        {eTop, ""},        {eTop, "1-2"},       {eLeft, "."},       {eHSpace, "-"},
        {eVSpace, "1..2"}, {eHeight, "+"},      {eWidth, "2-"},     {eAcross, ""},
        {eAcross, "1.5"},  {eAcross, "+"},      {eAcross, "4-"},    {eAcross, "-1"},
        {eAcross, "0"},    {eDown, "1.5"},      {eDown, "-"},       {eDown, "-2"},
        {eDown, "70000"},  {eDown, "65536"},    {eDown, "99999999999"},
    };
    for (const auto &[edit, text] : cases) {
        SCOPED_TRACE(text);
        // Messages add up over dialogs, so each pass starts from an empty script; otherwise the
        // comparison with a single message would fail from the second case on.
        Modal::Reset();
        EXPECT_EQ(Run([&](TForm2 &d) {
                      // Good new values go in first, so that a dialog storing edits one by one
                      // until it meets the bad one would be caught: for a bad labels-down count,
                      // 12 and 5 would already have replaced 10 and 3. The third call overwrites
                      // one of them when that edit is itself under test.
                      d.Edits[eTop]->setText("12");
                      d.Edits[eAcross]->setText("5");
                      d.Edits[edit]->setText(text);
                      Modal::ExpectMessage(cmdOK);
                      Ok(d);
                      // The refused OK leaves the dialog up, and the body then ends without
                      // closing it, which is why the run as a whole gives cmdCancel.
                      EXPECT_TRUE(d.isVisible());
                      EXPECT_EQ(d.Edits[edit]->text(), text); // there to be put right
                  }),
                  cmdCancel);
        // Counts and lengths have a message text each; both take the label of the edit at fault,
        // looked up through EditLabels by the same index.
        const int message = edit == eAcross || edit == eDown ? 3069 : 3070;
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(message, GetText(EditLabels[edit]))});
        // Nothing was taken.
        EXPECT_EQ(TopMargen, 10);
        EXPECT_EQ(HNumber, 3);
        EXPECT_EQ(VNumber, 7);
    }
}

TEST_F(PageSetupTest, CountsAtTheEndsOfTheRangeAreTaken)
{
    for (const auto &[across, down] : {std::pair{"1", "65535"}, {"65535", "+1"}}) {
        EXPECT_EQ(Run([&](TForm2 &d) {
                      d.Edits[eAcross]->setText(across);
                      d.Edits[eDown]->setText(down);
                      Ok(d);
                  }),
                  cmdOK);
        EXPECT_EQ(HNumber, StrToInt(across));
        EXPECT_EQ(VNumber, StrToInt(down));
    }
    // A sheet without counts yet is refused when it is printed, not here.
    HNumber = VNumber = 0;
    // A typed 0 is refused in the test above, but a 0 that the dialog showed itself and the user
    // left alone goes back unchanged and without a message.
    EXPECT_EQ(Run([](TForm2 &d) { Ok(d); }), cmdOK);
    EXPECT_EQ(HNumber, 0);
    EXPECT_EQ(VNumber, 0);
    EXPECT_TRUE(Modal::MessagesShown().isEmpty());
}

TEST_F(PageSetupTest, CancelKeepsTheSheetLayout)
{
    EXPECT_EQ(Run([](TForm2 &d) {
                  d.Edits[eTop]->setText("99");
                  Cancel(d);
              }),
              cmdCancel);
    EXPECT_EQ(TopMargen, 10);
}

TEST_F(PageSetupTest, BackgroundOffGivesTheDialogColour)
{
    // Opening with the background off hands the system colour back.
    TForm2 dlg;
    dlg.DefaultBackColor = 0x00FF00;
    dlg.DefaultBackColored = false;
    Run(dlg, [](TForm2 &d) {
        EXPECT_FALSE(d.Button3->isEnabled());
        Ok(d);
    });
    EXPECT_EQ(dlg.DefaultBackColor, DialogBackgroundColor);
    EXPECT_FALSE(dlg.DefaultBackColored);

    // Unchecking sets it; checking again keeps it until a colour is chosen.
    TForm2 dlg2;
    dlg2.DefaultBackColor = 0x00FF00;
    dlg2.DefaultBackColored = true;
    Run(dlg2, [](TForm2 &d) {
        EXPECT_TRUE(d.Button3->isEnabled());
        EXPECT_EQ(d.DefaultBackColor, 0x00FF00u);
        d.CheckBox1->click();
        EXPECT_FALSE(d.Button3->isEnabled());
        EXPECT_EQ(d.DefaultBackColor, DialogBackgroundColor);
        d.CheckBox1->click();
        EXPECT_TRUE(d.Button3->isEnabled());
        EXPECT_EQ(d.DefaultBackColor, DialogBackgroundColor);
        Ok(d);
    });
    EXPECT_TRUE(dlg2.DefaultBackColored);
}

TEST_F(PageSetupTest, TheDialogColourIsOfferedAsTheColourShown)
{
    // The mask drops the alpha byte of the Qt colour, leaving 0xRRGGBB as the dialog's colours are
    // kept.
    const uint32_t shown = QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFFu;
    uint32_t start = 0;
    TForm2 dlg;
    dlg.DefaultBackColored = false;
    Run(dlg, [&](TForm2 &d) {
        d.CheckBox1->click();
        ExpectRedTyped(start);
        d.Button3->click();
        Ok(d);
    });
    EXPECT_EQ(start, shown);
    // Only red was typed, so green and blue must still be those of the starting colour. With a
    // window colour of 0xEFEFEF the result is 0xFFEFEF. Starting from the DialogBackgroundColor
    // value itself instead of the colour on screen would show in both checks.
    EXPECT_EQ(dlg.DefaultBackColor, 0xFF0000u | (shown & 0xFFFFu));
}

// Tab goes from the tab bar through the page's own controls, top to bottom,
// and only then to OK and Cancel.
TEST_F(PageSetupTest, TabFollowsThePageBeforeOkAndCancel)
{
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page);
        QStringList order;
        Run([&](TForm2 &d) {
            d.TabbedNotebook1->setCurrentIndex(page);
            d.TabbedNotebook1->tabBar()->setFocus(Qt::TabFocusReason);
            // The limit of 20 ends the walk if the focus gets caught and never reaches Cancel.
            // Each key goes to the widget that has the focus now, and the list records where the
            // focus lands after it.
            for (int i = 0; i < 20 && d.focusWidget() && d.focusWidget() != d.BitBtn2; ++i) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(d.focusWidget(), &tab);
                order << d.focusWidget()->objectName();
            }
            Cancel(d);
        });
        const QStringList first[] = {{"CheckBox2", "Button1", "Button2", "CheckBox1"},
                                     {"ComboBox1", "Button4", "ScrollBox1", "Edit1"},
                                     {"Button6"}};
        // Makes sure that the page's leading controls and the two buttons don't overlap in the
        // list. Only the start and the last two stops are compared, so further edits between them
        // may come in any number.
        ASSERT_GE(order.size(), first[page].size() + 2) << order.join(u' ').toStdString();
        EXPECT_EQ(order.mid(0, first[page].size()), first[page]) << order.join(u' ').toStdString();
        EXPECT_EQ(order.mid(order.size() - 2), (QStringList{"BitBtn1", "BitBtn2"})) << order.join(u' ').toStdString();
    }
}

TEST_F(PageSetupTest, EachEditShowsItsPictureWhileItHasTheFocus)
{
    Run([](TForm2 &d) {
        d.TabbedNotebook1->setCurrentIndex(1);
        d.activateWindow();
        // Lets the activation arrive first: in a window that is not active, setFocus only notes
        // the widget and sends no focus event, so no picture would appear.
        QApplication::processEvents();
        EXPECT_FALSE(d.Image1->isVisible());
        for (int tag = 0; tag < 8; ++tag) {
            SCOPED_TRACE(tag);
            d.Edits[tag]->setFocus();
            ASSERT_TRUE(d.Image1->isVisible());
            // Images of different pixel formats compare as unequal even when they look the same,
            // hence the conversion before the comparison.
            EXPECT_EQ(d.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), SetupPicture(tag));
        }
        d.ComboBox1->setFocus();
        EXPECT_FALSE(d.Image1->isVisible());
        Cancel(d);
    });
}

TEST_F(PageSetupTest, PicturesDifferFromEachOther)
{
    for (int i = 0; i < SetupPictureCount; ++i) {
        EXPECT_EQ(SetupPicture(i).size(), QSize(64, 64));
        for (int j = 0; j < i; ++j)
            EXPECT_NE(SetupPicture(i), SetupPicture(j)) << i << " " << j;
    }
    // The edits use tags 0 to 7, so 8 is the first index past them and must give a null image
    // instead of reading beyond the pictures.
    EXPECT_TRUE(SetupPicture(8).isNull());
}

TEST_F(PageSetupTest, TheFontDialogSetsTheFontValues)
{
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(17);
    chosen.setBold(true);
    chosen.setUnderline(true);

    TForm2 dlg;
    dlg.DefaultFontName = QStringLiteral("DejaVu Sans");
    dlg.DefaultPointSize = 11;
    dlg.DefaultAttributes = StyleItalic;
    Run(dlg, [&](TForm2 &d) {
        Modal::ExpectFont(chosen);
        d.Button1->click();
        Ok(d);
    });
    ASSERT_EQ(Modal::FontsOffered().size(), 1);
    const QFont offered = Modal::FontsOffered()[0];
    EXPECT_EQ(offered.family(), "DejaVu Sans");
    EXPECT_EQ(offered.pointSize(), 11);
    EXPECT_TRUE(offered.italic());

    // The dialog stores measured sizes next to the point size, so the expected width and height
    // are taken from the same chosen font. The italic bit it started with must be gone, as the
    // choice replaces the style and does not add to it.
    const QFontMetrics fm(chosen);
    EXPECT_EQ(dlg.DefaultFontName, FontFaceName(chosen));
    EXPECT_EQ(dlg.DefaultPointSize, 17);
    EXPECT_EQ(dlg.DefaultAttributes, StyleBold | StyleUnderscore);
    EXPECT_EQ(dlg.DefaultFontWidth, fm.averageCharWidth());
    EXPECT_EQ(dlg.DefaultFontHeight, fm.height());
}

TEST_F(PageSetupTest, WithoutAFontOkKeepsTheFontValues)
{
    for (bool openFontDialog : {false, true}) {
        SCOPED_TRACE(openFontDialog);
        Modal::Reset();
        TForm2 dlg;
        // Values that no measuring would be likely to give. Without a font name the font dialog
        // starts from the system default, and neither OK alone nor a cancelled font dialog may
        // write that font's name or sizes over them.
        dlg.DefaultFontWidth = 7;
        dlg.DefaultFontHeight = 15;
        dlg.DefaultPointSize = 9;
        dlg.DefaultAttributes = StyleStrikeout;
        Run(dlg, [&](TForm2 &d) {
            if (openFontDialog) {
                Modal::ExpectFont(QFont(), false); // cancelled
                d.Button1->click();
            }
            Ok(d);
        });
        if (openFontDialog)
            EXPECT_EQ(Modal::FontsOffered().value(0).family(), SystemDefaultFont().family());
        EXPECT_EQ(dlg.DefaultFontName, "");
        EXPECT_EQ(dlg.DefaultFontWidth, 7);
        EXPECT_EQ(dlg.DefaultFontHeight, 15);
        EXPECT_EQ(dlg.DefaultPointSize, 9);
        EXPECT_EQ(dlg.DefaultAttributes, StyleStrikeout);
    }
}

TEST_F(PageSetupTest, OkWithTheFontUnchangedKeepsTheFontValues)
{
    for (bool openFontDialog : {false, true}) {
        SCOPED_TRACE(openFontDialog);
        Modal::Reset();
        TForm2 dlg;
        dlg.DefaultFontName = QStringLiteral("DejaVu Sans");
        dlg.DefaultFontWidth = 7; // as an older profile holds them, not as Qt measures
        dlg.DefaultFontHeight = 15;
        dlg.DefaultPointSize = 12;
        dlg.DefaultAttributes = StyleUnderscore | StyleOutline;
        Run(dlg, [&](TForm2 &d) {
            if (openFontDialog) {
                // A failed assertion returns from this callback only; the dialog is then left open
                // and ends as cancelled. It also guards the dereference on the next line.
                ASSERT_TRUE(d.DefaultFont);
                Modal::ExpectFont(*d.DefaultFont); // OK on what it was given
                d.Button1->click();
            }
            Ok(d);
        });
        EXPECT_EQ(dlg.DefaultFontName, "DejaVu Sans");
        EXPECT_EQ(dlg.DefaultFontWidth, 7);
        EXPECT_EQ(dlg.DefaultFontHeight, 15);
        EXPECT_EQ(dlg.DefaultPointSize, 12);
        EXPECT_EQ(dlg.DefaultAttributes, StyleUnderscore | StyleOutline);
    }
}

TEST_F(PageSetupTest, PreviewShowsTheDefaults)
{
    struct Case
    {
        uint32_t back;
        bool backOn;
    };
    for (const Case c : {Case{0x00FF00, true}, Case{0x00FF00, false}, Case{DialogBackgroundColor, true}}) {
        SCOPED_TRACE(c.backOn);
        TForm2 dlg;
        dlg.DefaultFontName = QStringLiteral("DejaVu Sans");
        dlg.DefaultPointSize = 20;
        dlg.DefaultTextColor = 0x0000FF;
        dlg.DefaultBackColor = c.back;
        dlg.DefaultBackColored = c.backOn;
        Run(dlg, [&](TForm2 &d) {
            const QImage img = d.Panel1->grab().toImage();
            // Green is expected only when the background is on and holds a real colour. With the
            // background off, or with DialogBackgroundColor stored, the panel must show its own
            // window colour.
            const QColor expected = c.backOn && c.back == 0x00FF00 ? QColor(0x00FF00)
                                                                   : d.Panel1->palette().color(QPalette::Window);
            EXPECT_EQ(img.pixelColor(4, 4), expected);
            // The caption, in the text colour, around the middle.
            int blue = 0, top = img.height(), bottom = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y) == QColor(0x0000FF)) {
                        // Counts only pixels of the pure text colour; smoothed glyph edges are
                        // blends and don't match. The rows found give the caption's height span,
                        // whose middle may lie up to 6 pixels from the panel's.
                        ++blue;
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            EXPECT_GT(blue, 50);
            EXPECT_NEAR((top + bottom) / 2.0, img.height() / 2.0, 6);
            Cancel(d);
        });
    }
}

TEST_F(PageSetupTest, PreviewCentresTheCaption)
{
    TForm2 dlg;
    dlg.DefaultFontName = QStringLiteral("DejaVu Serif");
    dlg.DefaultPointSize = 14;
    dlg.DefaultTextColor = 0x123456;
    dlg.DefaultBackColor = 0xABCDEF;
    dlg.DefaultBackColored = true;
    Run(dlg, [](TForm2 &d) {
        // Paints into a recorder whose characters have a fixed size, so the exact position can be
        // worked out without a real font. For example, a panel 200 wide and 11 characters of 8
        // pixels would give x = 100 - 88 / 2 = 56.
        RecordingCanvas c(d.Panel1->width(), d.Panel1->height());
        d.Panel2OnPaint(c);
        const int w = d.Panel1->width(), h = d.Panel1->height();
        const QString caption = GetText(3004);
        const int x = w / 2 - RecordingCanvas::CharWidth * int(caption.size()) / 2;
        const int y = h / 2 - RecordingCanvas::CharHeight / 2;
        EXPECT_EQ(c.CallsOf("FillRect"), QStringList{QStringLiteral("FillRect(0,0,%1,%2)").arg(w - 1).arg(h - 1)});
        EXPECT_EQ(c.BrushColor, 0xABCDEFu);
        EXPECT_EQ(c.Font.family(), "DejaVu Serif");
        EXPECT_EQ(c.PenColor, 0x123456u);
        EXPECT_EQ(c.CallsOf("TextOut"),
                  QStringList{QStringLiteral("TextOut(%1,%2,\"%3\")").arg(x).arg(y).arg(caption)});
        Cancel(d);
    });
}

// The colour dialog, answered through its own messages: a pick on the wheel,
// then OK; or Cancel.
void ExpectColour(std::optional<uint32_t> rgb)
{
    // The colour is captured by value because the step runs later, after this function has
    // returned. Without a colour no pick is sent and button 110 is clicked instead of 108, which
    // must leave the caller's colour as it was.
    Modal::ExpectDialog([rgb](QDialog &d) {
        if (rgb)
            WinSendMsg(WinHandle(&d), CSN_COLORPICKED, MPFROMLONG(*rgb), 0);
        qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(WinHandle(&d), rgb ? 108 : 110)))->click();
    });
}

TEST_F(PageSetupTest, ColourButtonsChooseTheColours)
{
    TForm2 dlg;
    dlg.DefaultTextColor = 0x010203;
    dlg.DefaultBackColor = 0x040506;
    dlg.DefaultBackColored = true;
    Run(dlg, [](TForm2 &d) {
        ExpectColour(0x112233);
        d.Button2->click();
        ExpectColour(0x445566);
        d.Button3->click();
        EXPECT_EQ(d.DefaultTextColor, 0x112233u);
        EXPECT_EQ(d.DefaultBackColor, 0x445566u);
        ExpectColour(std::nullopt);
        d.Button2->click();
        ExpectColour(std::nullopt);
        d.Button3->click();
        const QImage img = d.Panel1->grab().toImage();
        EXPECT_EQ(img.pixel(4, 4) & 0xFFFFFF, 0x445566u);
        Ok(d);
    });
    EXPECT_EQ(dlg.DefaultTextColor, 0x112233u);
    EXPECT_EQ(dlg.DefaultBackColor, 0x445566u);
}

// --- Templates ---------------------------------------------------------------

TTemplateRec SheetRec(const QString &name)
{
    // Differs from the layout of SetUp in the two margins only: 13.1 and 4.65 against 10 and 5.
    // Those show whether a template was applied, while a template saved from the untouched dialog
    // equals this record but for its margins.
    TTemplateRec r;
    r.Name = name;
    r.TopMargen = 13.1L;
    r.LeftMargen = 4.65L;
    r.HorizonSpace = 2.5L;
    r.VerticalSpace = 0;
    r.LHeight = 38.1L;
    r.Lwidth = 63.5L;
    r.HNumber = 3;
    r.VNumber = 7;
    return r;
}

TEST_F(PageSetupTest, ASavedTemplateAppearsInTheNextDialogWithTheSameBytes)
{
    TopMargen = 13.1L;
    LeftMargen = 4.65L;
    // Fifty characters: the template keeps forty.
    const QString longName = QStringLiteral("Avery L7160 ") + QString(38, u'x');
    // The prefix has 12 characters, so the kept name is the prefix and 28 of the 38 x's. List,
    // file and TemplateName must all hold this cut form.
    const QString name = longName.left(40);
    Run([&](TForm2 &d) {
        Save(d, longName);
        EXPECT_EQ(ListItems(d), (QStringList{"", name}));
        EXPECT_EQ(d.ComboBox1->currentText(), name);
        Cancel(d);
    });
    EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(3062)});
    const QByteArray saved = dir.Read(TemplatesFile);
    EXPECT_EQ(saved, EncodeTemplateRec(SheetRec(name)));

    // Another layout now; the next dialog chooses the template, saves it
    // again under its name, and takes it with OK.
    TopMargen = 1;
    LHeight = 2;
    Run([&](TForm2 &d) {
        EXPECT_EQ(ListItems(d), (QStringList{"", name}));
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand to make the dialog load the template.
        d.ComboBox1->setCurrentIndex(1);
        d.ComboBox1->activated(1);
        EXPECT_EQ(TemplateName, name);
        EXPECT_EQ(d.Edits[eTop]->text(), "13.1");
        Save(d, name);
        EXPECT_EQ(ListItems(d), (QStringList{"", name}));
        Ok(d);
    });
    // Saving under an existing name replaces the record and adds none. Equal bytes also show that
    // the values came through the edits and back without change, although the globals held 1 and 2
    // when the dialog opened.
    EXPECT_EQ(dir.Read(TemplatesFile), saved);
    EXPECT_EQ(TopMargen, 13.1L);
    EXPECT_EQ(LeftMargen, 4.65L);
    EXPECT_EQ(LHeight, 38.1L);

    // The list shows the chosen name when it is opened again.
    Run([&](TForm2 &d) {
        EXPECT_EQ(d.ComboBox1->currentText(), name);
        Cancel(d);
    });
}

TEST_F(PageSetupTest, ATemplatesFileThatIsAPipeOrADeviceGivesNoTemplates)
{
    // Opening a pipe for reading can wait for a writer for ever, and a device such as /dev/zero
    // has no end, so a dialog that simply read the file would hang here and not just fail.
    for (bool pipe : {true, false}) {
        QFile::remove(dir.Path(TemplatesFile));
        if (pipe)
            dir.MakeFifo(TemplatesFile);
        else
            dir.LinkToZero(TemplatesFile);
        Run([](TForm2 &d) {
            EXPECT_EQ(ListItems(d), QStringList{""});
            Cancel(d);
        });
    }
}

TEST_F(PageSetupTest, ANamelessTemplateShowsUnderATextOfItsOwn)
{
    dir.Write(TemplatesFile, EncodeTemplateRec(SheetRec("A")) + EncodeTemplateRec(SheetRec("")));
    Run([](TForm2 &d) {
        EXPECT_FALSE(GetText(3080).isEmpty());
        EXPECT_EQ(ListItems(d), (QStringList{"", GetText(3080), "A"}));
        // TemplateName is empty here, and so is the second template's name. The match must still
        // fall on the blank entry, so that opening the dialog does not select the nameless
        // template.
        EXPECT_EQ(d.ComboBox1->currentIndex(), 0);
        d.ComboBox1->setCurrentIndex(1);
        d.ComboBox1->activated(1);
        EXPECT_EQ(d.Edits[eTop]->text(), "13.1");
        Cancel(d);
    });
    EXPECT_EQ(TemplateName, "");
}

TEST_F(PageSetupTest, SavingKeepsTheOtherTemplatesInListOrder)
{
    dir.Write(TemplatesFile, EncodeTemplateRec(SheetRec("b")) + EncodeTemplateRec(SheetRec("A")));
    Run([&](TForm2 &d) {
        EXPECT_EQ(ListItems(d), (QStringList{"", "A", "b"}));
        Save(d, "B");
        // "B" does not replace "b": names that differ in case are separate templates. The file
        // held b before A, and the save writes it again in the order of the list.
        EXPECT_EQ(ListItems(d), (QStringList{"", "A", "B", "b"}));
        Cancel(d);
    });
    // The new record takes its values from the edits, which show the margins of SetUp; the other
    // fields already agree with SheetRec.
    TTemplateRec own = SheetRec("B");
    own.TopMargen = 10;
    own.LeftMargen = 5;
    EXPECT_EQ(dir.Read(TemplatesFile),
              EncodeTemplateRec(SheetRec("A")) + EncodeTemplateRec(own) + EncodeTemplateRec(SheetRec("b")));
}

TEST_F(PageSetupTest, ChoosingATemplateThenCancelKeepsTheLayoutButNotTheName)
{
    dir.Write(TemplatesFile, EncodeTemplateRec(SheetRec("Sheet")));
    Run([](TForm2 &d) {
        d.ComboBox1->setCurrentIndex(1);
        d.ComboBox1->activated(1);
        EXPECT_EQ(d.Edits[eLeft]->text(), "4.65");
        // The empty entry changes nothing.
        d.ComboBox1->setCurrentIndex(0);
        d.ComboBox1->activated(0);
        EXPECT_EQ(d.Edits[eLeft]->text(), "4.65");
        Cancel(d);
    });
    // Going back to the empty entry does not clear the name either; it stays at the last real
    // template chosen, although Cancel kept the layout.
    EXPECT_EQ(TemplateName, "Sheet");
    EXPECT_EQ(TopMargen, 10);
    EXPECT_EQ(LeftMargen, 5);
}

TEST_F(PageSetupTest, SavesThatStopBeforeTheList)
{
    const QByteArray before = EncodeTemplateRec(SheetRec("Sheet"));
    struct Case
    {
        const char *what;
        QString name;
        bool answered;    // OK in the input box
        QString across;   // text of the labels-across edit
        QString message;  // shown, or empty
    };
    const Case cases[] = {
        {"cancelled", "New", false, "3", ""},
        {"empty name", "", true, "3", GetText(3068)},
        {"blank name", "   ", true, "3", GetText(3068)},
        {"count no number", "New", true, "1.5", FormatText(3069, GetText(3065))},
        {"count out of range", "New", true, "-1", FormatText(3069, GetText(3065))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Modal::Reset();
        dir.Write(TemplatesFile, before);
        Run([&](TForm2 &d) {
            d.Edits[eAcross]->setText(c.across);
            Modal::ExpectInput(c.name, c.answered);
            // Only the cancelled input box ends without a message. In every case the list and the
            // bytes of the file must be as before.
            if (!c.message.isEmpty())
                Modal::ExpectMessage(cmdOK);
            d.Button4->click();
            EXPECT_EQ(ListItems(d), (QStringList{"", "Sheet"}));
            Cancel(d);
        });
        EXPECT_EQ(Modal::MessagesShown(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dir.Read(TemplatesFile), before);
    }
}

TEST_F(PageSetupTest, AFailedSaveKeepsTheFileAndSaysWhy)
{
    {
        // A folder in the file's place cannot be written over.
        ASSERT_TRUE(QDir(dir.Path()).mkdir(TemplatesFile));
        Run([](TForm2 &d) {
            Save(d, "New");
            Cancel(d);
        });
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(3067, QString::fromLocal8Bit(std::strerror(EISDIR)))});
        ASSERT_TRUE(QDir(dir.Path()).rmdir(TemplatesFile));
    }
    // A full disk keeps the templates that were there.
    Modal::Reset();
    FullDisk disk(dir.Path(QStringLiteral("disk")));
    const QString old = QDir::currentPath();
    // The templates file is opened by its bare name, so moving the working directory puts it on
    // the small disk. It has to be moved back at the end, before the disk object is destroyed.
    QDir::setCurrent(dir.Path(QStringLiteral("disk")));
    const QByteArray before = EncodeTemplateRec(TTemplateRec{QStringLiteral("Sheet")});
    // Written before the disk is filled, so that there is something to lose when the save runs out
    // of room.
    disk.Write(TemplatesFile, before);
    disk.Fill();
    Run([](TForm2 &d) {
        Save(d, "New");
        Cancel(d);
    });
    disk.Free();
    EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(3067, disk.Cause())});
    EXPECT_EQ(disk.Read(TemplatesFile), before);
    // A save that stops halfway must also leave no partial or temporary file beside the old one.
    EXPECT_EQ(disk.Files(), QStringList{TemplatesFile});
    QDir::setCurrent(old);
}

// --- The merge data file ------------------------------------------------------

TEST_F(PageSetupTest, ChoosesTheDataFileAndItsFieldNames)
{
    dir.Write("people.csv", "Name,Street,City\n");
    const QString data = dir.Path("people.csv");
    TForm2 dlg;
    // Two names for three fields: the third row opens with a made-up name, and typing Town there
    // gives the A;B;Town expected at the end.
    dlg.MergeFieldNames = "A;B";
    Run(dlg, [&](TForm2 &d) {
        EXPECT_FALSE(d.Button5->isEnabled());
        Modal::ExpectFile(QString()); // cancelled: nothing changes
        d.Button6->click();
        EXPECT_FALSE(d.Button5->isEnabled());
        Modal::ExpectFile(data);
        d.Button6->click();
        EXPECT_EQ(d.Label12->text(), data);
        EXPECT_TRUE(d.Button5->isEnabled());
        Modal::ExpectDialog([](QDialog &f) {
            auto &d15 = static_cast<TForm15 &>(f);
            EXPECT_EQ(d15.StringGrid1->rowCount(), 3);
            d15.StringGrid1->item(2, 2)->setText("Town");
            d15.OkButton2->click();
        });
        d.Button5->click();
        // Ticks the header box and then cancels. The tick must not reach the page setup dialog, so
        // the names stay as the first visit left them and MergeHeaderLine stays false.
        Modal::ExpectDialog([](QDialog &f) {
            static_cast<TForm15 &>(f).CheckBox1->click();
            static_cast<TForm15 &>(f).CancelButton1->click();
        });
        d.Button5->click();
        Ok(d);
    });
    EXPECT_EQ(dlg.MergeFileName, data);
    EXPECT_EQ(dlg.MergeFieldNames, "A;B;Town");
    EXPECT_FALSE(dlg.MergeHeaderLine);
}

} // namespace
