/*
 * Opens the page setup dialog from two menu entries and checks what reaches the global sheet
 * settings. Values travel from the globals into the dialog when it opens, and return only when OK
 * is pressed. The handler is queued before the command that opens the dialog.
 */
#include "core/settings.h"
#include "objects/ctrl_object.h"
#include "platform/retained_panel.h"
#include "printing/page_setup_dialog.h"
#include "window_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The sheet values are globals that outlive the window, so they are zeroed here even when a test
// stops early.
struct SheetWindow : Window
{
    ~SheetWindow()
    {
        TopMargen = LeftMargen = HorizonSpace = VerticalSpace = LHeight = Lwidth = 0;
        HNumber = VNumber = 0;
        DefaultTextColor = 0;
        MergeFileName.clear();
    }
};

} // namespace

TEST(SheetSetup, OkTakesTheSheetAndTheSurfaceShowsTheLabelAtItsNewSize)
{
    SheetWindow s;
    s.form->Panel1->setFixedSize(300, 300);
    QCoreApplication::processEvents();
    DefaultTextColor = 0x112233;
    MergeFileName = QStringLiteral("names.csv");
    Modal::ExpectDialog([](QDialog &d) {
        auto &f = static_cast<TForm2 &>(d);
        EXPECT_EQ(&f, Form2);
        EXPECT_EQ(f.DefaultTextColor, 0x112233u);
        EXPECT_EQ(f.MergeFileName, QStringLiteral("names.csv"));
        // The position in Edits decides the meaning: 38.1 at index 4 becomes LHeight, 63.5 at
        // index 5 Lwidth, and the last two HNumber and VNumber.
        const char *values[] = {"15", "7", "2.5", "0", "38.1", "63.5", "3", "7"};
        for (int i = 0; i < 8; ++i)
            f.Edits[i]->setText(QLatin1String(values[i]));
        f.DefaultTextColor = 0x445566;
        EXPECT_FALSE(f.CheckBox2->isChecked()); // millimetres
        f.BitBtn1->click();
    });
    s.form->MenuEntry(QStringLiteral("MenuItem2"))->trigger();
    // Form2 points to the dialog only while it is open.
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(Lwidth, 63.5L);
    EXPECT_EQ(LHeight, 38.1L);
    EXPECT_EQ(HNumber, 3);
    EXPECT_EQ(VNumber, 7);
    EXPECT_EQ(DefaultTextColor, 0x445566u);
    EXPECT_FALSE(s.form->Measurements);
    QCoreApplication::processEvents(); // the repaint that OK asked for
    // With 10 pixels free on both sides, 280 remain for 63.5 units. That is 4.409 pixels each, or
    // 441 in hundredths.
    EXPECT_EQ(ScaleX, 441); // the label fitted to the 300-pixel surface
    EXPECT_EQ(OriginX, 10);
}

TEST(SheetSetup, CancelKeepsEverything)
{
    SheetWindow s;
    Lwidth = 50;
    Modal::ExpectDialog([](QDialog &d) {
        auto &f = static_cast<TForm2 &>(d);
        f.Edits[5]->setText(QStringLiteral("70"));
        f.DefaultTextColor = 0x445566;
        f.BitBtn2->click();
    });
    s.form->MenuEntry(QStringLiteral("MenuItem53"))->trigger(); // the surface popup's entry
    EXPECT_EQ(Lwidth, 50);
    EXPECT_EQ(DefaultTextColor, 0u);
}
