/*
 * Drives the print dialog TForm14 through its own widgets and checks what it leaves behind: the
 * globals PrintCount and StartPosition, and the queue selected in a TPrinter. The tests share a
 * fixture that gives them a scratch directory, a printer with two queues and known globals. Run
 * registers a handler before it opens the dialog, so the handler works on the shown form while the
 * modal call is still in progress, and Run's result tells how the dialog was closed. What depends
 * on the labels or the sheet is therefore checked inside the handler, and what outlives the dialog
 * after Run returns.
 */
#include "core/language.h"
#include "core/settings.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "printing/print_dialog.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// A document of three labels: A and C plain, B with merge fields.
const QList<TPrintLabel> Document = {{"A", false}, {"B", true}, {"C", false}};

class PrintDialog : public ::testing::Test
{
protected:
    ScratchDir dir;
    ModalScript script;
    TPrinter printer{{"Office", "Labels"}, "Office"};
    // Read while the fixture is constructed, before SetUp overwrites the globals, so that TearDown
    // can put back the values from before the test.
    uint16_t savedH = HNumber, savedV = VNumber, savedCount = PrintCount, savedStart = StartPosition;

    void SetUp() override
    {
        dir.CopyLanguage();
        LanguageFile = DefaultLanguageFile;
        // The tests compare captions with GetText, so the language has to be loaded before a form
        // is built.
        LoadLanguage();
        HNumber = 3;
        VNumber = 8;
        // The dialog's spin boxes open at 1, so finding 7 and 9 afterwards proves that a cancelled
        // dialog stored nothing.
        PrintCount = 7;
        StartPosition = 9;
    }
    void TearDown() override
    {
        HNumber = savedH;
        VNumber = savedV;
        PrintCount = savedCount;
        StartPosition = savedStart;
    }

    // Runs a dialog on Labels with the current label at Index; Handler acts
    // on the shown dialog and closes it, or leaves it open (cancelled).
    int Run(TForm14 &f, QList<TPrintLabel> labels, int index, std::function<void(TForm14 &)> handler)
    {
        // Labels and index go in before the dialog is shown, because its list is filled from them
        // at that time.
        f.LabelList = std::move(labels);
        f.LabelIndex = index;
        // Registered before Modal::Run, which returns only when the dialog is done; the captured
        // references therefore stay valid for as long as the handler can run.
        Modal::ExpectDialog([&](QDialog &) { handler(f); });
        return Modal::Run(f);
    }

    // Entry is a row of the list, not an index into LabelList: with Document, row 1 is label 2.
    // Changing the state from code signals the change as a mouse click would, so the dialog's
    // buttons follow at once.
    static void Tick(TForm14 &f, int entry, bool on)
    {
        f.CheckListBox1->item(entry)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

} // namespace

TEST_F(PrintDialog, SetUpTranslatesAndOffersPrintersAndPlainLabels)
{
    TForm14 f(nullptr, printer);
    Run(f, Document, 0, [&](TForm14 &f) {
        EXPECT_EQ(f.windowTitle(), GetText(18000));
        // A leading % marks a caption that still holds its text number. Walking all child widgets
        // covers those that no other check names.
        for (QWidget *w : f.findChildren<QWidget *>()) {
            if (auto *l = qobject_cast<QLabel *>(w))
                EXPECT_FALSE(l->text().startsWith(u'%')) << l->objectName().toStdString();
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                EXPECT_FALSE(b->text().startsWith(u'%')) << b->objectName().toStdString();
        }
        EXPECT_EQ(f.GroupBox1->title(), GetText(18031));
        ASSERT_EQ(f.TabbedNotebook1->count(), 3);
        for (int i = 0; i < 3; ++i) {
            // Captions and hints run in parallel: the third tab, i = 2, takes texts 18003 and
            // 18013.
            EXPECT_EQ(f.TabbedNotebook1->tabText(i), GetText(18001 + i));
            EXPECT_EQ(f.TabbedNotebook1->tabToolTip(i), GetText(18011 + i));
        }
        EXPECT_EQ(f.TabbedNotebook1->currentIndex(), 0);
        EXPECT_EQ(f.BitBtn1->text(), "OK");
        EXPECT_EQ(f.BitBtn2->text(), "Cancel");

        QStringList printers;
        for (int i = 0; i < f.ComboBox1->count(); ++i)
            printers << f.ComboBox1->itemText(i);
        // The PDF queue is not among the names given to the printer; the dialog's list ends with
        // it, here at index 2.
        EXPECT_EQ(printers, QStringList({"Office", "Labels", TPrinter::PdfQueueName()}));
        EXPECT_EQ(f.ComboBox1->currentText(), "Office");

        // Labels with merge fields are not offered; nothing is ticked.
        ASSERT_EQ(f.CheckListBox1->count(), 2);
        EXPECT_EQ(f.CheckListBox1->item(0)->text(), "A");
        // Row 1 shows the third label because B is skipped, so rows and label indexes differ from
        // here on.
        EXPECT_EQ(f.CheckListBox1->item(1)->text(), "C");
        EXPECT_EQ(f.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(f.TickedLabels().isEmpty());

        // The current label A is plain and chosen at the start, so OK is available without a tick
        // and the list is disabled.
        EXPECT_TRUE(f.CheckBox1->isChecked());
        EXPECT_FALSE(f.GroupBox1->isEnabled());
        EXPECT_TRUE(f.Button1->isEnabled());
        EXPECT_TRUE(f.BitBtn1->isEnabled());
        EXPECT_TRUE(f.SpinButton1->isEnabled());
        EXPECT_EQ(f.SpinButton1->minimum(), 1);
        EXPECT_EQ(f.SpinButton1->maximum(), 1000);
        EXPECT_EQ(f.SpinButton1->value(), 1);
        EXPECT_EQ(f.SpinButton2->value(), 1);
        EXPECT_EQ(f.Image1->pixmap().size(), QSize(64, 64));
    });
}

TEST_F(PrintDialog, TitlesAndQueueNamesAreNotTranslated)
{
    // Both names look like text numbers that exist (the window title and the first tab), so
    // translating them would visibly change them.
    TPrinter odd({"%18000"}, "%18000");
    TForm14 f(nullptr, odd);
    Run(f, {{"%18001", false}}, 0, [](TForm14 &f) {
        EXPECT_EQ(f.ComboBox1->itemText(0), "%18000");
        EXPECT_EQ(f.CheckListBox1->item(0)->text(), "%18001");
    });
}

TEST_F(PrintDialog, ChosenPrinterTakesEffectAtOnceAndStaysAfterCancel)
{
    TForm14 f(nullptr, printer);
    EXPECT_EQ(Run(f, Document, 0,
                  [](TForm14 &f) {
                      f.ComboBox1->setCurrentIndex(1);
                      // Qt emits activated only for a choice made by the user, not for
                      // setCurrentIndex, so the test emits it itself.
                      emit f.ComboBox1->activated(1);
                      f.BitBtn2->click();
                  }),
              cmdCancel);
    EXPECT_EQ(printer.PrinterName(), "Labels");
    EXPECT_EQ(PrintCount, 7);
    EXPECT_EQ(StartPosition, 9);

    // A second form on the same TPrinter shows that the choice lives in the printer and not in the
    // dialog.
    TForm14 next(nullptr, printer);
    Run(next, Document, 0, [](TForm14 &f) { EXPECT_EQ(f.ComboBox1->currentText(), "Labels"); });
}

TEST_F(PrintDialog, OkNeedsTheCurrentLabelOrATick)
{
    TForm14 f(nullptr, printer);
    Run(f, Document, 2, [&](TForm14 &f) {
        f.TabbedNotebook1->setCurrentIndex(1);
        f.CheckBox1->click(); // off: choose from the list
        EXPECT_TRUE(f.GroupBox1->isEnabled());
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        Tick(f, 1, true);
        EXPECT_TRUE(f.BitBtn1->isEnabled());
        EXPECT_EQ(f.TickedLabels(), QList<int>{2}); // entry C stands for label 2
        Tick(f, 0, true);
        // The result follows the order of the labels, not of the ticking: label 2 was ticked first
        // and still comes last.
        EXPECT_EQ(f.TickedLabels(), (QList<int>{0, 2}));
        Tick(f, 1, false);
        Tick(f, 0, false);
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        f.CheckBox1->click(); // on again
        EXPECT_FALSE(f.GroupBox1->isEnabled());
        EXPECT_TRUE(f.BitBtn1->isEnabled());
        // Without a printer there is nothing to print on.
        f.ComboBox1->setCurrentIndex(-1);
        // Clearing the combo box from code emits no activated signal, so the controls are brought
        // up to date by hand.
        f.UpdateControls();
        EXPECT_FALSE(f.Button1->isEnabled());
        EXPECT_FALSE(f.BitBtn1->isEnabled());
    });
}

TEST_F(PrintDialog, DocumentOfMergeLabelsOnlyOffersNothingToTick)
{
    TForm14 f(nullptr, printer);
    Run(f, {{"X", true}, {"Y", true}}, 0, [](TForm14 &f) {
        EXPECT_EQ(f.CheckListBox1->count(), 0);
        // With the current label switched off and no entry to tick, nothing is chosen and OK has
        // to be disabled.
        f.CheckBox1->click();
        EXPECT_FALSE(f.BitBtn1->isEnabled());
        f.BitBtn1->click(); // a disabled button does nothing
    });
    EXPECT_EQ(PrintCount, 7);
}

TEST_F(PrintDialog, OkSetsCountAndStartPosition)
{
    // Label 1 is the merge label B. Chosen as the current label it turns a count of 5 into 1000;
    // with the box unchecked and A ticked instead, the same dialog stores 5.
    struct Case
    {
        int current;  // LabelIndex
        bool uncheck; // print ticked entry A instead of the current label
        int count, start;
        uint16_t printCount;
    } cases[] = {
        {0, false, 5, 23, 5},
        {1, false, 5, 2, 1000}, // a merge label: the count does not apply
        {1, true, 5, 2, 5},     // the list's labels are counted
    };
    for (const Case &c : cases) {
        TForm14 f(nullptr, printer);
        EXPECT_EQ(Run(f, Document, c.current,
                      [&](TForm14 &f) {
                          EXPECT_EQ(f.SpinButton1->isEnabled(), c.current != 1);
                          if (c.uncheck) {
                              f.CheckBox1->click();
                              Tick(f, 0, true);
                              EXPECT_TRUE(f.SpinButton1->isEnabled());
                          }
                          // setValue also works on a disabled spin box, so in the merge case the
                          // box does hold 5 and OK has to ignore it.
                          f.SpinButton1->setValue(c.count);
                          f.SpinButton2->setValue(c.start);
                          f.BitBtn1->click();
                      }),
                  cmdOK);
        EXPECT_EQ(PrintCount, c.printCount);
        EXPECT_EQ(StartPosition, c.start);
        EXPECT_EQ(f.CurrentLabelChosen(), !c.uncheck);
    }
}

TEST_F(PrintDialog, StartPositionRunsToTheSheetsLastPosition)
{
    // The limit is h x v, or 1000 when either is 0. 300 x 300 = 90000 is held at 65535; cut to 16
    // bits it would become 24464.
    struct Case
    {
        uint16_t h, v;
        int before; // the value set before showing
        int max, value;
    } cases[] = {
        {3, 8, 1, 24, 1},
        {3, 8, 30, 24, 24}, // lowered to the new limit
        {0, 8, 30, 1000, 30},
        {3, 0, 1, 1000, 1},
        {1, 1, 5, 1, 1},
        {300, 300, 1, 65535, 1}, // positions are 16-bit numbers
    };
    for (const Case &c : cases) {
        HNumber = c.h;
        VNumber = c.v;
        TForm14 f(nullptr, printer);
        // Set before the dialog is shown, so that showing it has to bring 30 down to 24 on a 3 x 8
        // sheet.
        f.SpinButton2->setValue(c.before);
        Run(f, Document, 0, [&](TForm14 &f) {
            EXPECT_EQ(f.SpinButton2->maximum(), c.max) << c.h << "x" << c.v;
            EXPECT_EQ(f.SpinButton2->value(), c.value) << c.h << "x" << c.v;
            // Storing the limit itself shows that the highest position, even 65535, reaches
            // StartPosition unchanged.
            f.SpinButton2->setValue(c.max);
            f.BitBtn1->click();
        });
        EXPECT_EQ(StartPosition, c.max);
    }
}

TEST_F(PrintDialog, JobPropertiesOfThePdfQueue)
{
    printer.SetPrinterByName(TPrinter::PdfQueueName());
    TForm14 f(nullptr, printer);
    Run(f, Document, 0, [&](TForm14 &f) {
        // The inner expectation must be registered before Button1 is clicked, since that click
        // opens the second dialog and returns only after it is closed.
        Modal::ExpectDialog([&](QDialog &d) {
            EXPECT_EQ(d.objectName(), "PdfJobDialog");
            Control<QLineEdit>(&d, "FileEdit")->setText(dir.Path("run.pdf"));
            Control<QPushButton>(&d, "OKButton")->click();
        });
        f.Button1->click();
        f.BitBtn2->click();
    });
    // Job properties stay in force after Cancel.
    EXPECT_EQ(printer.PdfFileName(), dir.Path("run.pdf"));
}

// In another language the built-in queue and its job properties read in it;
// the profile keeps the queue under its own name, whatever the language.
TEST_F(PrintDialog, ThePdfQueueSpeaksTheLanguage)
{
    // Switches the language after SetUp has loaded the default one and before the form is built,
    // so that the form takes its texts from the new one.
    OtherLanguage language(dir);
    TIniFile profile(dir.Path(QStringLiteral("Tagora.INI")));
    // The profile is attached before the queue is selected, so that the selection is written to
    // it.
    printer.SetProfile(&profile);
    printer.SetPrinterByName(TPrinter::PdfQueueName());
    TForm14 f(nullptr, printer);
    Run(f, Document, 0, [&](TForm14 &f) {
        EXPECT_EQ(f.ComboBox1->itemText(2), GetText(18050));
        EXPECT_EQ(f.ComboBox1->currentText(), GetText(18050));
        Modal::ExpectDialog([&](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), GetText(18050));
            QStringList texts;
            for (const QLabel *l : d.findChildren<QLabel *>())
                texts << l->text();
            for (const QPushButton *b : d.findChildren<QPushButton *>())
                texts << b->text();
            // The fixed count keeps the loop below from passing on an empty list.
            EXPECT_EQ(texts.size(), 5);
            for (const QString &t : texts)
                EXPECT_TRUE(t.startsWith(OtherLanguage::Mark)) << t.toStdString();
            // Browse names its file dialog in the language too.
            {
                // Lets the file dialog really open, for this block only; AtNextModal must be set
                // up before the click that opens it.
                Unscripted real;
                AtNextModal<QFileDialog>([](QFileDialog &files) {
                    EXPECT_EQ(files.windowTitle(), GetText(18054));
                    EXPECT_TRUE(files.nameFilters().value(0).startsWith(GetText(18055) + QStringLiteral(" (*.pdf")))
                        << files.nameFilters().value(0).toStdString();
                    files.reject();
                });
                Control<QPushButton>(&d, "BrowseButton")->click();
            }
            Control<QPushButton>(&d, "CancelButton")->click();
        });
        f.Button1->click();
        f.BitBtn2->click();
    });
    // The profile is a local and is destroyed before the fixture's printer, so the printer must
    // let go of it first.
    printer.SetProfile(nullptr);
    EXPECT_EQ(profile.ReadString(QStringLiteral("Printer"), QStringLiteral("Name"), QString()), TPrinter::PdfQueueName());
}
