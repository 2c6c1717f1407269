/*
 * Runs the options dialog from the main window and checks that the global options, the backup
 * timer, the tool palette and the language choice follow it. Each test first queues a handler with
 * Modal::ExpectDialog, then runs the menu command; the handler works on the open dialog, and the
 * results are checked once the command returns. Option values pass between the globals and the
 * expectations as one Values record. The globals outlive a window, so tests set the options they
 * depend on, and those that change LanguageFile leave it at the default.
 */
#include "core/settings.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/tool_palette.h"
#include "window_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The cast is unchecked, so this may be used only on the dialog that MenuItem65 opens.
TForm13 &Options(QDialog &d) { return static_cast<TForm13 &>(d); }

// Filled by position throughout, and five neighbouring fields are bool, so swapping two of them
// would still compile. For example {true, true, false, true, false, 12, 10} means backup, grid and
// snap on, grid size 12, interval 10.
struct Values
{
    bool autobackup, grid, onTop, snap, leaveImages;
    uint16_t gridSize, interval;
};

void SetOptions(const Values &v)
{
    Autobackup = v.autobackup;
    EnableGrid = v.grid;
    GridOnTop = v.onTop;
    SnapToGrid = v.snap;
    LeaveImages = v.leaveImages;
    GridSize = v.gridSize;
    BackupInterval = v.interval;
}

// The order must match the fields of Values, not the order in which the globals are declared.
Values CurrentOptions()
{
    return {Autobackup, EnableGrid, GridOnTop, SnapToGrid, LeaveImages, GridSize, BackupInterval};
}

// EXPECT rather than ASSERT, so one run reports every option that differs, with what naming the
// case.
void ExpectOptions(const Values &v, const char *what)
{
    const Values c = CurrentOptions();
    EXPECT_EQ(c.autobackup, v.autobackup) << what;
    EXPECT_EQ(c.grid, v.grid) << what;
    EXPECT_EQ(c.onTop, v.onTop) << what;
    EXPECT_EQ(c.snap, v.snap) << what;
    EXPECT_EQ(c.leaveImages, v.leaveImages) << what;
    EXPECT_EQ(c.gridSize, v.gridSize) << what;
    EXPECT_EQ(c.interval, v.interval) << what;
}

// Joins the visible name and the file name of each entry, as in "Deutsch|german.LnG". An entry
// without a name starts with the bar.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i) + u'|' + box->itemData(i).toString();
    return items;
}

} // namespace

TEST(Options, ShowsTheOptionsAndOkStoresWhatItShows)
{
    // The first record goes into the globals, the second is expected both in the dialog and in the
    // globals after OK. The last two rows show the limits: a grid size of 0 becomes 5 and 900
    // becomes 50, an interval of 0 becomes 1 and 999 becomes 60.
    const struct { Values in; Values shown; } cases[] = {
        {{true, true, false, true, false, 12, 10}, {true, true, false, true, false, 12, 10}},
        {{false, false, true, false, true, 50, 60}, {false, false, true, false, true, 50, 60}},
        // A first start's zeros and hand-edited values come out clamped.
        {{true, false, false, false, false, 0, 0}, {true, false, false, false, false, 5, 1}},
        {{true, false, false, false, false, 900, 999}, {true, false, false, false, false, 50, 60}},
    };
    for (const auto &c : cases) {
        Window w;
        SetOptions(c.in);
        // Starts as zeros, so a handler that never ran would fail the size and interval checks
        // below, as no row expects 0 there.
        Values shown{};
        Modal::ExpectDialog([&](QDialog &d) {
            TForm13 &f = Options(d);
            // The spin boxes return int, and the casts are needed because braces do not allow
            // narrowing to uint16_t.
            shown = {f.CheckBox1->isChecked(), f.CheckBox2->isChecked(), f.CheckBox3->isChecked(),
                     f.CheckBox4->isChecked(), f.CheckBox5->isChecked(), uint16_t(f.UpDown1->value()),
                     uint16_t(f.UpDown2->value())};
            f.BitBtn1->click();
        });
        w.form->MenuItem65OnClick();
        ExpectOptions(c.shown, "after OK");
        EXPECT_EQ(shown.gridSize, c.shown.gridSize);
        EXPECT_EQ(shown.interval, c.shown.interval);
        EXPECT_EQ(shown.autobackup, c.shown.autobackup);
        EXPECT_EQ(shown.leaveImages, c.shown.leaveImages);
        // The timer follows the options at once.
        EXPECT_EQ(w.form->Timer1.Running(), c.shown.autobackup);
        // Minutes to milliseconds: an interval of 10 gives 600000. It is set even in the row where
        // backup is off and the timer does not run.
        EXPECT_EQ(w.form->Timer1.Interval(), c.shown.interval * 60000);
    }
}

TEST(Options, EditedValuesAndTextModeAreTakenOnOkOnly)
{
    for (const bool ok : {true, false}) {
        Window w;
        // All options start off, so a single click on each box below turns it on.
        SetOptions({false, false, false, false, false, 10, 5});
        w.form->MENUITEM64ONCLICK(); // as a run that started with them
        // Text mode must be off as well, or the click on CheckBox6 would switch it the other way.
        ASSERT_FALSE(Tools->TextOnly());
        Modal::ExpectDialog([ok](QDialog &d) {
            TForm13 &f = Options(d);
            EXPECT_FALSE(f.CheckBox6->isChecked());
            EXPECT_EQ(f.CheckBox6->text(), QStringLiteral("Tools as text"));
            f.CheckBox1->click();
            f.CheckBox2->click();
            f.CheckBox3->click();
            f.CheckBox4->click();
            f.CheckBox5->click();
            f.CheckBox6->click();
            f.UpDown1->setValue(25);
            f.UpDown2->setValue(30);
            (ok ? f.BitBtn1 : f.BitBtn2)->click();
        });
        w.form->MenuItem65OnClick();
        if (ok)
            ExpectOptions({true, true, true, true, true, 25, 30}, "OK");
        else
            ExpectOptions({false, false, false, false, false, 10, 5}, "Cancel");
        // Text mode is not part of Values, so it is checked on the palette itself.
        EXPECT_EQ(Tools->TextOnly(), ok);
        EXPECT_EQ(Tools->SpeedButton1->text().isEmpty(), !ok); // the palette switched at once
        // Backup was off before, so the timer runs only if OK took the ticked box.
        EXPECT_EQ(w.form->Timer1.Running(), ok);
    }
}

TEST(Options, LanguagesAreListedByNameAndFoundWhateverTheCase)
{
    Window w;
    // The shipped file is "English"; the others come without regard to the case of ".lng".
    w.dir.Write(QStringLiteral("german.LnG"), "language=Deutsch\n1=&Datei\n");
    // Without a language key the file is still listed, under an empty name.
    w.dir.Write(QStringLiteral("nokey.lng"), "1=x\n");
    w.dir.Write(QStringLiteral("Basque.lng"), "LANGUAGE=Euskara\n");
    // This hidden file, the .txt file and the folder below must all stay out of the list.
    w.dir.Write(QStringLiteral(".hidden.lng"), "language=Hidden\n");
    w.dir.Write(QStringLiteral("notes.txt"), "language=Notes\n");
    QDir(w.dir.Path()).mkdir(QStringLiteral("folder.lng"));
    // Differs in case from the name on disk, so selecting Deutsch shows that the comparison
    // ignores case.
    LanguageFile = QStringLiteral("GERMAN.LNG");

    Modal::ExpectDialog([](QDialog &d) {
        TForm13 &f = Options(d);
        // The entries are in order of name, not of file, which puts the empty name first and
        // English at index 2.
        EXPECT_EQ(Items(f.ComboBox1), (QStringList{QStringLiteral("|nokey.lng"), QStringLiteral("Deutsch|german.LnG"),
                                                   QStringLiteral("English|Tagora.LNG"),
                                                   QStringLiteral("Euskara|Basque.lng")}));
        EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("Deutsch"));
        EXPECT_FALSE(f.Label4->isVisible());
        f.BitBtn1->click();
    });
    w.form->MenuItem65OnClick();
    // The name as the directory has it.
    EXPECT_EQ(LanguageFile, QStringLiteral("german.LnG"));

    // A pick shows the note on the next start.
    Modal::ExpectDialog([](QDialog &d) {
        TForm13 &f = Options(d);
        f.ComboBox1->setCurrentIndex(2);
        // In Qt, setCurrentIndex does not emit activated, which is reserved for a user's choice.
        // Emitting it by hand stands for the pick that shows the note.
        emit f.ComboBox1->activated(2);
        EXPECT_TRUE(f.Label4->isVisible());
        EXPECT_EQ(f.Label4->text(), GetText(15010));
        f.BitBtn1->click();
    });
    w.form->MenuItem65OnClick();
    EXPECT_EQ(LanguageFile, QStringLiteral("Tagora.LNG"));
    LanguageFile = DefaultLanguageFile;
}

TEST(Options, TheCurrentLanguageIsSelectedByItsFileOnly)
{
    // After OK, a current file that was found keeps its place in the spelling of the directory, so
    // A.LNG becomes a.lng; one that was not found gives way to the default.
    const struct { const char *current; const char *after; } cases[] = {
        // Not among the files: nothing is selected, not even the file without a name.
        {"missing.lng", "Tagora.LNG"},
        // Two files of one name: the current one stays the current one.
        {"b.lng", "b.lng"},
        {"A.LNG", "a.lng"},
    };
    for (const auto &c : cases) {
        Window w;
        w.dir.Write(QStringLiteral("a.lng"), "language=Same\n");
        w.dir.Write(QStringLiteral("b.lng"), "language=Same\n");
        w.dir.Write(QStringLiteral("c.lng"), "x=1\n");
        LanguageFile = QLatin1String(c.current);
        Modal::ExpectDialog([&](QDialog &d) {
            TForm13 &f = Options(d);
            // The three files written above and the shipped one.
            ASSERT_EQ(f.ComboBox1->count(), 4);
            // Nothing may be selected exactly when the default is expected afterwards: missing.lng
            // gives a negative index, b.lng does not.
            EXPECT_EQ(f.ComboBox1->currentIndex() < 0, QLatin1String(c.after) == DefaultLanguageFile) << c.current;
            f.BitBtn1->click();
        });
        w.form->MenuItem65OnClick();
        // Both files show the name "Same", so only the stored file name tells which entry was
        // selected.
        EXPECT_EQ(LanguageFile, QLatin1String(c.after)) << c.current;
        LanguageFile = DefaultLanguageFile;
    }
}

TEST(Options, WithoutLanguageFilesOkChoosesTheDefault)
{
    Window w;
    // Removes the one language file the window's folder starts with, leaving the list empty.
    QFile::remove(w.dir.Path(QStringLiteral("Tagora.LNG")));
    LanguageFile = QStringLiteral("other.lng");
    Modal::ExpectDialog([](QDialog &d) {
        TForm13 &f = Options(d);
        EXPECT_EQ(f.ComboBox1->count(), 0);
        EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
        f.BitBtn1->click();
    });
    w.form->MenuItem65OnClick();
    // OK replaces other.lng even though there was no entry to choose from.
    EXPECT_EQ(LanguageFile, DefaultLanguageFile);
}

TEST(Options, TheDialogIsTranslated)
{
    Window w;
    Modal::ExpectDialog([](QDialog &d) {
        TForm13 &f = Options(d);
        EXPECT_EQ(f.windowTitle(), GetText(15000));
        EXPECT_EQ(f.CheckBox1->text(), GetText(15001));
        EXPECT_EQ(f.GroupBox1->title(), GetText(15003));
        EXPECT_EQ(f.Label1->text(), GetText(15007));
        EXPECT_EQ(f.BitBtn2->text(), GetText(100001));
        EXPECT_TRUE(f.isVisible());
        // findChildren also descends into the group boxes, so labels not compared above are
        // covered too: none may show a text starting with a percent sign.
        for (const QWidget *c : f.findChildren<QWidget *>())
            if (auto *l = qobject_cast<const QLabel *>(c))
                EXPECT_FALSE(l->text().startsWith(u'%')) << l->objectName().toStdString();
    });
    // Triggering the entry, instead of calling its handler as the other tests do, also checks that
    // the menu is connected to the dialog.
    w.form->MenuEntry(QStringLiteral("MenuItem65"))->trigger(); // the Label menu's entry
}
