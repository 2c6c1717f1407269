/*
 * Drives the main window through its backup life cycle: naming, writing, timing, clearing and
 * restoring backups. The tests share state through globals: Autobackup and BackupInterval feed
 * Timer1, Modified tells a timer tick whether to write, and BackupList records the backups of the
 * run as lines whose part after the first "=" is the path. Settings take effect through
 * MENUITEM64ONCLICK, so a test sets the globals before it calls that. Answers to dialogs,
 * questions and file choices are queued with Modal::Expect... before the action that needs them,
 * and MessagesShown is read afterwards.
 */
#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/restore_dialog.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/tab_set.h"
#include "window_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <QDeadlineTimer>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace {


void AddText(TForm1 &f, const QString &text)
{
    auto *o = new TTextCtrlObject(f.Panel1);
    o->Text = text;
    o->FontDescr->Assign(QStringLiteral("DejaVu Sans"), 12, 0);
    f.ADDOBJECT(o);
}

// Collects the texts label by label, in layout order. The cast is unchecked, so this may be used
// only on documents that hold nothing but text objects, such as those AddText builds.
QStringList ObjectTexts(TForm1 &f)
{
    QStringList t;
    for (Tlabeldata *l : f.Labels())
        for (TCtrlObject *o : l->LAYOUT)
            t << static_cast<TTextCtrlObject *>(o)->Text;
    return t;
}

// Cuts at the first "=", so a path may itself contain one. Without an "=" indexOf gives -1 and the
// whole line comes back.
QString PathOf(const QString &line) { return line.mid(line.indexOf(u'=') + 1); }

// Hidden files are included, so that a leftover whose name begins with "." is noticed too.
// Sub-directories are left out, and a backup directory that does not exist gives an empty list.
QStringList BackupFiles()
{
    return QDir(BackupDir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QAction *BackupNow(TForm1 &f) { return f.MenuEntry(QStringLiteral("MenuItem59")); }

// A window whose backups run every five minutes.
struct BackupWindow : Window
{
    // The base class has made the window by now. The globals must be set before MENUITEM64ONCLICK,
    // which turns them into the state of Timer1; set afterwards, they would leave the timer as it
    // was.
    BackupWindow()
    {
        Autobackup = true;
        BackupInterval = 5;
        form->MENUITEM64ONCLICK();
    }
};

} // namespace

// Checks the file name digit by digit, highest place first, against moments whose digits can be
// worked out by hand.
TEST(Backup, NamesEncodeTheMomentInBase56)
{
    BackupDir = QStringLiteral("/b");
    // 64412927999 is (((2003 * 12 + 12) * 31 + 31) * 24 + 23) * 3600 + 59 * 60 + 59, that is,
    // seconds with every month taken as 31 days. After the wrap, 4283385855 is 7 * 56^5 + 43 *
    // 56^4 + 30 * 56^3 + 35 * 56^2 + 33 * 56 + 7. The smaller cases pin the carry: 5 is one digit,
    // 56 is the two digits 1 and 0.
    const struct { uint16_t d, mo, y, h, mi, s; QList<int> digits; } cases[] = {
        // The sum wraps modulo 2^32: 64412927999 becomes 4283385855.
        {31, 12, 2003, 23, 59, 59, {7, 43, 30, 35, 33, 7}},
        {0, 0, 0, 0, 0, 5, {5}},
        {0, 0, 0, 0, 0, 56, {1, 0}},
        {0, 0, 0, 0, 0, 0, {0}}, // still one digit: never a name that begins with "."
    };
    for (const auto &c : cases) {
        QString code;
        // The expected name is built from BackupNameDigits itself, so this test fixes the places
        // and not which characters stand for them.
        for (int v : c.digits)
            code += BackupNameDigits[v];
        EXPECT_EQ(EncodeBackupName(c.d, c.mo, c.y, c.h, c.mi, c.s), QStringLiteral("/b/") + code + QStringLiteral(".cd"))
            << c.y << "-" << c.mo << "-" << c.d;
    }
}

// Creates one real file per digit and counts them, so a digit that the file system refuses, or
// that falls together with another one, shows up.
TEST(Backup, EveryDigitCanStandInAFileName)
{
    ScratchDir dir;
    ASSERT_EQ(BackupNameDigits.size(), 56);
    // A repeated character would let two different moments share a name, and the later backup
    // would overwrite the earlier.
    EXPECT_EQ(QSet<QChar>(BackupNameDigits.begin(), BackupNameDigits.end()).size(), 56);
    for (QChar c : BackupNameDigits) {
        EXPECT_NE(c, u'.');
        QFile f(dir.Path(QString(c) + QStringLiteral(".cd")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << QString(c).toStdString();
    }
    // Upper-case letters only, so names stay apart on file systems blind to case.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files).size(), 56);
}

// Runs with Modified both false and true, because a backup must neither set the flag nor clear it:
// clearing it would let the window close without asking to save.
TEST(Backup, BackupNowWritesTheDocumentAndKeepsItsNameAndState)
{
    for (const bool modified : {false, true}) {
        BackupWindow w;
        AddText(*w.form, QStringLiteral("one"));
        const QString own = w.dir.Path(QStringLiteral("own.lab"));
        w.form->SetFileName(own);
        Modified = modified;
        w.form->MenuItem59OnClick();

        ASSERT_EQ(BackupList.size(), 1);
        // The first backup of the window is entry 0.
        const QString path = PathOf(BackupList[0]);
        EXPECT_TRUE(path.startsWith(BackupDir + u'/')) << path.toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral(".cd")));
        EXPECT_FALSE(BackupList[0].section(u'=', 0, 0).isEmpty());
        // Exactly what a save writes.
        w.form->WriteDocument(w.dir.Path(QStringLiteral("saved.lab")));
        // Read takes a name relative to the scratch folder, so the folder's path and the slash
        // after it are cut from the front of the absolute path.
        EXPECT_EQ(w.dir.Read(path.mid(w.dir.Path().size() + 1)), w.dir.Read(QStringLiteral("saved.lab")));
        // A backup is not a save.
        EXPECT_EQ(w.form->FileName, own);
        EXPECT_TRUE(w.form->MenuEntry(QStringLiteral("MenuItem24"))->isEnabled());
        EXPECT_EQ(Modified, modified);
        // The document has a name but has not been saved, so a file here would mean that the
        // backup had gone to the document's own path.
        EXPECT_FALSE(QFile::exists(own));
        EXPECT_TRUE(BackupNow(*w.form)->isEnabled());
        EXPECT_TRUE(w.form->Timer1.Running());
        // The notice shown during the work must be gone again, and not merely hidden, when the
        // call returns.
        EXPECT_TRUE(w.form->findChildren<TForm10 *>().isEmpty());
        EXPECT_TRUE(Modal::MessagesShown().isEmpty());
    }
}

// The notice is on the screen, painted with its text, before the work holds
// the window up: what it showed while it was painted, and whether the backup
// had been written by then.
TEST(Backup, TheNoticeIsPaintedBeforeTheWorkStarts)
{
    // The window system exposes the notice a little after it is shown, as
    // a window manager does.
    struct PaintSeen : QObject
    {
        QStringList texts;
        // Both start as true and are combined with "and" at each paint, so a single paint that
        // comes too early leaves them false for good.
        bool exposed = true, beforeTheWrite = true;
        bool delayed = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // Catches the first expose event of the notice's window. The event filter sits on the
            // application and sees the events of all objects, hence the checks for a window and
            // for its name.
            if (e->type() == QEvent::Expose && !delayed && o->isWindowType() &&
                o->objectName().startsWith(QLatin1String("Form10"))) {
                // Set before the event is sent again, or the filter would swallow the late one as
                // well.
                delayed = true;
                auto *window = static_cast<QWindow *>(o);
                const QRegion region(QRect(QPoint(), window->size()));
                // The window is the timer's context object: if it is destroyed within the 100 ms,
                // the lambda is dropped and never touches a dead pointer.
                QTimer::singleShot(100, window, [window, region] {
                    QExposeEvent late(region);
                    QCoreApplication::sendEvent(window, &late);
                });
                // Returning true keeps the event from the window, which therefore counts as not
                // exposed until the late event arrives.
                return true;
            }
            // Other windows may have a "Label1" too, so the cast of the label's window to TForm10
            // decides whether the paint belongs to the notice.
            if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("Label1"))
                if (auto *notice = qobject_cast<TForm10 *>(static_cast<QWidget *>(o)->window())) {
                    texts << notice->Label1->text();
                    exposed = exposed && notice->windowHandle() && notice->windowHandle()->isExposed();
                    // The window began without backups, so an empty directory at this moment means
                    // that the file had not yet been written.
                    beforeTheWrite = beforeTheWrite && BackupFiles().isEmpty();
                }
            return false;
        }
    } seen;
    BackupWindow w;
    qApp->installEventFilter(&seen);
    w.form->MenuItem59OnClick();
    qApp->removeEventFilter(&seen);
    // Without these two checks the test could pass although the filter had never met the notice:
    // the flags below start as true.
    ASSERT_TRUE(seen.delayed);
    ASSERT_FALSE(seen.texts.isEmpty());
    EXPECT_EQ(seen.texts.first(), GetText(13001));
    EXPECT_TRUE(seen.exposed);
    EXPECT_TRUE(seen.beforeTheWrite);
    EXPECT_EQ(BackupFiles().size(), 1);
}

// A backup asked for by hand is written even with Autobackup off, but it must not start the timer
// as a side effect.
TEST(Backup, TimerRunsOnlyWhenAutobackupIsOnAfterABackup)
{
    Window w;
    Autobackup = false;
    BackupInterval = 5;
    w.form->MENUITEM64ONCLICK();
    BackupNow(*w.form)->trigger(); // the Backup menu's entry
    EXPECT_EQ(BackupFiles().size(), 1);
    EXPECT_FALSE(w.form->Timer1.Running());
}

// Calls the tick handler directly. An unmodified document is skipped, yet the timer has to go on
// running, or later changes would never be backed up.
TEST(Backup, TimerTickBacksUpOnlyAChangedDocument)
{
    BackupWindow w;
    AddText(*w.form, QStringLiteral("one"));
    Modified = false;
    w.form->Timer1OnTimer();
    EXPECT_TRUE(BackupList.isEmpty());
    EXPECT_TRUE(BackupFiles().isEmpty());
    EXPECT_TRUE(w.form->Timer1.Running());

    Modified = true;
    w.form->Timer1OnTimer();
    EXPECT_EQ(BackupList.size(), 1);
    EXPECT_EQ(BackupFiles().size(), 1);
    // The flag survives the backup, so the document still counts as unsaved.
    EXPECT_TRUE(Modified);
}

// Goes through the event loop instead of calling the handler, which proves that the timer is
// connected to it.
TEST(Backup, TheTimerTicksIntoTheBackup)
{
    BackupWindow w;
    Modified = true;
    w.form->Timer1.Stop();
    // Stop, interval, start: one millisecond replaces the five minutes so that the tick comes at
    // once.
    w.form->Timer1.SetInterval(1);
    w.form->Timer1.Start();
    // Bounds the wait to 20 seconds, so a timer that is not connected fails the test and does not
    // hang it.
    const QDeadlineTimer deadline(20000);
    while (BackupList.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(BackupList.size(), 1);
    // The backup set the timer again from the options.
    EXPECT_EQ(w.form->Timer1.interval(), 5 * 60000);
}

// Minutes become milliseconds by a factor of 60000, so 5 gives 300000. 65535 minutes would be
// 3932100000 ms, more than an int holds, and the result is capped at INT_MAX. Zero minutes leaves
// the timer off even though Autobackup is on.
TEST(Backup, TimerSettings)
{
    const struct { bool on; uint16_t minutes; bool running; int ms; } cases[] = {
        {true, 5, true, 300000},
        {false, 5, false, 300000},
        {true, 0, false, 0}, // a first start: no backups without pause
        {true, 60, true, 3600000},
        {true, 65535, true, INT_MAX}, // a hand-edited profile: no overflow
    };
    Window w;
    for (const auto &c : cases) {
        // Stopped first, because a running timer would keep the period of the previous case.
        w.form->Timer1.Stop();
        Autobackup = c.on;
        BackupInterval = c.minutes;
        w.form->MENUITEM64ONCLICK();
        EXPECT_EQ(w.form->Timer1.Running(), c.running) << c.minutes;
        EXPECT_EQ(w.form->Timer1.Interval(), c.ms) << c.minutes;
        // interval() is the period of the timer that really runs, Interval() the one set from the
        // options; the first is compared only where the timer was started.
        if (c.running)
            EXPECT_EQ(w.form->Timer1.interval(), c.ms);
    }
}

// Applying new options must not restart a running timer, or repeated changes could put off the
// next backup again and again. The 7 minutes count only after the timer has been switched off and
// on.
TEST(Backup, ARunningTimerKeepsItsPeriodUntilItsNextStart)
{
    BackupWindow w;
    ASSERT_TRUE(w.form->Timer1.Running());
    BackupInterval = 7;
    w.form->MENUITEM64ONCLICK();
    EXPECT_EQ(w.form->Timer1.interval(), 5 * 60000);
    EXPECT_EQ(w.form->Timer1.Interval(), 7 * 60000);
    Autobackup = false;
    w.form->MENUITEM64ONCLICK();
    EXPECT_FALSE(w.form->Timer1.Running());
    Autobackup = true;
    w.form->MENUITEM64ONCLICK();
    EXPECT_EQ(w.form->Timer1.interval(), 7 * 60000);
}

// Only the first backup of a run clears the directory. After that it holds this run's own backups,
// which have to stay restorable.
TEST(Backup, FirstBackupOfTheRunClearsOldBackups)
{
    BackupWindow w;
    // A directory with the suffix of a backup shows that the suffix alone does not make an entry
    // removable.
    QDir().mkpath(BackupDir + QStringLiteral("/sub.cd"));
    // Of these five only "old.cd" and "OLD2.CD" may go; the second shows that the suffix is
    // matched without regard to case.
    const QStringList files = {QStringLiteral("old.cd"), QStringLiteral("OLD2.CD"), QStringLiteral("ro.cd"),
                               QStringLiteral("notes.txt"), QStringLiteral(".hidden.cd")};
    for (const QString &f : files)
        w.dir.Write(QStringLiteral("Backup/") + f, "x");
    QFile::setPermissions(BackupDir + QStringLiteral("/ro.cd"), QFile::ReadOwner | QFile::ReadUser);

    w.form->MenuItem59OnClick();
    const QString made = QFileInfo(PathOf(BackupList[0])).fileName();
    // Read-only files, sub-directories, files that are not backups and names
    // beginning with "." stay.
    QStringList expected = {QStringLiteral(".hidden.cd"), QStringLiteral("notes.txt"), QStringLiteral("ro.cd"), made};
    // The place of the new backup's name among the others depends on the time of day, so the list
    // is sorted to match the order of BackupFiles.
    expected.sort();
    EXPECT_EQ(BackupFiles(), expected);
    EXPECT_TRUE(QFileInfo(BackupDir + QStringLiteral("/sub.cd")).isDir());

    // Later backups of the run leave the directory alone.
    w.dir.Write(QStringLiteral("Backup/later.cd"), "x");
    w.form->MenuItem59OnClick();
    EXPECT_TRUE(QFile::exists(BackupDir + QStringLiteral("/later.cd")));
    EXPECT_EQ(BackupList.size(), 2);
}

// Opening a document also clears the directory, but only while BackupList is empty. The same open
// is done before and after a backup, with "old.cd" written anew in between.
TEST(Backup, OpenClearsOldBackupsUntilTheRunHasItsOwn)
{
    BackupWindow w;
    AddText(*w.form, QStringLiteral("one"));
    const QString doc = w.dir.Path(QStringLiteral("doc.lab"));
    w.form->WriteDocument(doc);
    QDir().mkdir(BackupDir);
    w.dir.Write(QStringLiteral("Backup/old.cd"), "x");

    // Queued in the order they are used: first the answer to the question, then the file to open.
    Modal::ExpectMessage(cmdYes); // discard the document
    Modal::ExpectFile(doc);
    w.form->MenuItem27OnClick();
    EXPECT_FALSE(QFile::exists(BackupDir + QStringLiteral("/old.cd")));
    EXPECT_EQ(w.form->FileName, doc);

    w.form->MenuItem59OnClick();
    w.dir.Write(QStringLiteral("Backup/old.cd"), "x");
    Modal::ExpectMessage(cmdYes);
    Modal::ExpectFile(doc);
    w.form->MenuItem27OnClick();
    EXPECT_TRUE(QFile::exists(BackupDir + QStringLiteral("/old.cd")));
}

// The clearing that comes with an open has to spare the very file being opened, while "other.cd"
// beside it goes.
TEST(Backup, ABackupOpenedWithOpenIsAnUnsavedCopyAndStays)
{
    BackupWindow w;
    AddText(*w.form, QStringLiteral("recovered"));
    QDir().mkdir(BackupDir);
    const QString old = BackupDir + QStringLiteral("/ABC.cd");
    w.form->WriteDocument(old);
    w.dir.Write(QStringLiteral("Backup/other.cd"), "x");

    Modal::ExpectMessage(cmdYes);
    Modal::ExpectFile(old);
    w.form->MenuItem27OnClick();
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("recovered")});
    // Saved into the backup directory, it would be deleted by a later run.
    EXPECT_TRUE(w.form->FileName.isEmpty());
    // No file holds this document under a name of its own yet, so it counts as changed and closing
    // the window will ask.
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_FALSE(QFile::exists(BackupDir + QStringLiteral("/other.cd")));
}

// Each case spoils the backup at another point: creating the directory, finding a plain file in
// its place, or writing the data. All must end alike, with one message, Autobackup off and the
// document untouched.
TEST(Backup, AFailedBackupLosesNothingAndSwitchesAutobackupOff)
{
    const struct { const char *what; std::function<void(Window &)> spoil; } cases[] = {
        {"directory cannot be made", [](Window &w) { BackupDir = w.dir.Path(QStringLiteral("no/such/Backup")); }},
        {"a file in its place", [](Window &w) { w.dir.Write(QStringLiteral("Backup"), "x"); }},
        {"disk full", [](Window &) {}},
    };
    for (const auto &c : cases) {
        BackupWindow w;
        AddText(*w.form, QStringLiteral("one"));
        const QString own = w.dir.Path(QStringLiteral("own.lab"));
        w.form->SetFileName(own);
        Modified = true;
        c.spoil(w);
        Modal::ExpectMessage(cmdOK);
        {
            // The limit of 8 bytes holds only inside these braces, so the checks below run without
            // it.
            std::optional<LimitFileSize> full;
            if (QLatin1String(c.what) == QLatin1String("disk full"))
                full.emplace(8);
            w.form->MenuItem59OnClick();
        }
        EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(400)}) << c.what;
        EXPECT_FALSE(Autobackup) << c.what;
        EXPECT_FALSE(w.form->Timer1.Running()) << c.what;
        EXPECT_EQ(w.form->FileName, own) << c.what;
        EXPECT_TRUE(Modified) << c.what;
        EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("one")}) << c.what;
        EXPECT_TRUE(BackupNow(*w.form)->isEnabled()) << c.what;
        // Nothing that does not exist is offered for restoring.
        EXPECT_TRUE(BackupList.isEmpty()) << c.what;
        // With the full disk the file may have been begun; a cut-off piece must not be left
        // behind.
        EXPECT_TRUE(QDir(BackupDir).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.what;
    }
}

// With BackupList empty the command ends in a message. The document and its flag stay, and the
// timer runs again.
TEST(Backup, RestoreWithoutABackupOfThisRun)
{
    BackupWindow w;
    AddText(*w.form, QStringLiteral("one"));
    Modified = true;
    Modal::ExpectDialog([](QDialog &) {});
    Modal::ExpectMessage(cmdOK);
    w.form->MenuEntry(QStringLiteral("MenuItem58"))->trigger();
    EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(14001)});
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("one")});
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(w.form->Timer1.Running());
}

// Backup 0 holds "one", backup 1 holds "one" and "two", and "three" is in neither. The texts found
// after restoring row 0 therefore tell which backup was read and that the old content was
// replaced, not added to.
TEST(Backup, RestoreOpensTheChosenBackupUnderTheDocumentsName)
{
    BackupWindow w;
    const QString own = w.dir.Path(QStringLiteral("own.lab"));
    w.form->SetFileName(own);
    AddText(*w.form, QStringLiteral("one"));
    w.form->MenuItem59OnClick();
    AddText(*w.form, QStringLiteral("two"));
    w.form->MenuItem59OnClick();
    AddText(*w.form, QStringLiteral("three"));
    Modified = true;
    ASSERT_EQ(BackupList.size(), 2);

    // Declining the question keeps the document.
    const auto pick = [](int row) {
        // Returns a handler that checks the dialog and then picks the row. The timer has to stand
        // still while the dialog is open, since a tick could add a backup to the list being shown.
        return [row](QDialog &d) {
            auto &dialog = static_cast<TForm12 &>(d);
            ASSERT_EQ(dialog.ListBox1->count(), 2);
            EXPECT_EQ(dialog.ListBox1->item(0)->text(), BackupList[0].section(u'=', 0, 0));
            EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
            EXPECT_FALSE(Form1->Timer1.Running());
            dialog.ListBox1->setCurrentRow(row);
            dialog.Button1->click();
        };
    };
    Modal::ExpectDialog(pick(0));
    Modal::ExpectMessage(cmdNo);
    w.form->MenuItem58OnClick();
    EXPECT_EQ(ObjectTexts(*w.form).size(), 3);

    Modal::ExpectDialog(pick(0));
    Modal::ExpectMessage(cmdYes);
    w.form->MenuItem58OnClick();
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("one")});
    // Under its own name and unsaved: a save must not go into the backup directory.
    EXPECT_EQ(w.form->FileName, own);
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(w.form->Timer1.Running());
    // One question for the declined attempt and one for the accepted one, with no error message
    // between them.
    EXPECT_EQ(Modal::MessagesShown(), (QStringList{GetText(402), GetText(402)}));
}

// Leaves the restore at different points, by the cancel button and through a file that cannot be
// used, and expects both texts to be there afterwards.
TEST(Backup, RestoreCancelledOrOfAVanishedBackupKeepsTheDocument)
{
    BackupWindow w;
    AddText(*w.form, QStringLiteral("one"));
    w.form->MenuItem59OnClick();
    AddText(*w.form, QStringLiteral("two"));
    Modified = true;

    Modal::ExpectDialog([](QDialog &d) { static_cast<TForm12 &>(d).Button2->click(); });
    w.form->MenuItem58OnClick();
    EXPECT_EQ(ObjectTexts(*w.form).size(), 2);
    EXPECT_TRUE(w.form->Timer1.Running());

    // A backup that is gone, or that has become a pipe or a device, is
    // refused at once.
    const QString path = PathOf(BackupList[0]);
    const QString file = QFileInfo(path).fileName();
    // 0 is a missing file, 1 a pipe, 2 a link to an endless device. Opening a pipe that nobody
    // writes to would block, and reading the device would not end, so both must be recognised
    // before any reading.
    for (int kind = 0; kind < 3; ++kind) {
        // Also removes the pipe left by the round before, so that the link can take its name.
        QFile::remove(path);
        if (kind == 1)
            w.dir.MakeFifo(QStringLiteral("Backup/") + file);
        else if (kind == 2)
            w.dir.LinkToZero(QStringLiteral("Backup/") + file);
        // Drops the messages of the round before; the check below expects exactly one.
        Modal::Reset();
        Modal::ExpectDialog([](QDialog &d) { static_cast<TForm12 &>(d).Button1->click(); });
        Modal::ExpectMessage(cmdOK);
        w.form->MenuItem58OnClick();
        EXPECT_EQ(Modal::MessagesShown(), QStringList{GetText(404)}) << kind;
        EXPECT_EQ(ObjectTexts(*w.form).size(), 2) << kind;
        EXPECT_TRUE(Modified);
        EXPECT_TRUE(w.form->Timer1.Running());
    }
}

// The text has 132 characters but 262 UTF-16 units, so a length limit of 255 counted in units
// would cut it. It is tried both as an object's text and as the label's title.
TEST(Backup, ARestoredBackupKeepsEveryCharacter)
{
    BackupWindow w;
    const QString text = QStringLiteral("\u00C4\u20AC") + QStringLiteral("\U0001F600").repeated(130);
    AddText(*w.form, text);
    w.form->CurrentLabel->TITLE = text;
    w.form->MenuItem59OnClick();
    Modal::ExpectDialog([](QDialog &d) { static_cast<TForm12 &>(d).Button1->click(); });
    Modal::ExpectMessage(cmdYes);
    w.form->MenuItem58OnClick();
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{text});
    EXPECT_EQ(w.form->CurrentLabel->TITLE, text);
}
