#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/restore_dialog.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/tab_set.h"
#include "backup_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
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

// The backups on disk, without the locks of the runs.
QStringList BackupFiles()
{
    return QDir(BackupDir).entryList({QStringLiteral("*.cd")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A backup that an ended run left: Name in the backup directory, written
// Age seconds ago, holding a document of one text. The window is left with
// a new document.
QString LeftByAnEndedRun(TForm1 &f, const QString &name, const QString &text, qint64 age)
{
    QDir().mkpath(BackupDir);
    const QString path = BackupDir + u'/' + name;
    f.NewDocument(true);
    AddText(f, text);
    f.WriteDocument(path);
    f.NewDocument(true);
    SetWritten(path, QDateTime::currentDateTime().addSecs(-age));
    return path;
}

QAction *BackupNow(TForm1 &f) { return f.MenuEntry(QStringLiteral("MenuItem59")); }

QString Pid() { return QString::number(QCoreApplication::applicationPid()); }

} // namespace

TEST(Backup, NamesEncodeTheMomentInBase56)
{
    ScratchDir dir;
    BackupDir = dir.Path(QStringLiteral("b"));
    QDir().mkpath(BackupDir);
    const struct { int d, mo, y, h, mi, s; QList<int> digits; } cases[] = {
        // The sum wraps modulo 2^32: 64412927999 becomes 4283385855.
        {31, 12, 2003, 23, 59, 59, {7, 43, 30, 35, 33, 7}},
        // At 16:00 of this day the hours come to 2^28, which wraps to 0 once
        // they are seconds: the seconds alone are left.
        {10, 8, 30066, 16, 0, 5, {5}},
        {10, 8, 30066, 16, 0, 56, {1, 0}},
        {10, 8, 30066, 16, 0, 0, {0}}, // still one digit: never a name that begins with "."
    };
    for (const auto &c : cases) {
        QString code;
        for (int v : c.digits)
            code += BackupNameDigits[v];
        // The process id keeps the names of two instances apart.
        EXPECT_EQ(NewBackupName(QDateTime(QDate(c.y, c.mo, c.d), QTime(c.h, c.mi, c.s))),
                  BackupDir + u'/' + code + u'.' + Pid() + QStringLiteral(".cd"))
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

TEST(Backup, BackupNowWritesTheDocumentAndKeepsItsNameAndState)
{
    for (const bool modified : {false, true}) {
        BackupWindow w;
        AddText(*w.form, QStringLiteral("one"));
        const QString own = w.dir.Path(QStringLiteral("own.lab"));
        w.form->SetFileName(own);
        Modified = modified;
        w.form->MenuItem59OnClick();

        ASSERT_EQ(DocumentBackups.size(), 1);
        const QString path = DocumentBackups[0];
        EXPECT_TRUE(path.startsWith(BackupDir + u'/')) << path.toStdString();
        EXPECT_TRUE(path.endsWith(QStringLiteral(".cd")));
        // Exactly what a save writes.
        w.form->WriteDocument(w.dir.Path(QStringLiteral("saved.lab")));
        EXPECT_EQ(w.dir.Read(path.mid(w.dir.Path().size() + 1)), w.dir.Read(QStringLiteral("saved.lab")));
        // A backup is not a save.
        EXPECT_EQ(w.form->FileName, own);
        EXPECT_TRUE(w.form->MenuEntry(QStringLiteral("MenuItem24"))->isEnabled());
        EXPECT_EQ(Modified, modified);
        EXPECT_FALSE(QFile::exists(own));
        EXPECT_TRUE(BackupNow(*w.form)->isEnabled());
        EXPECT_TRUE(w.form->Timer1.Running());
        EXPECT_TRUE(w.form->findChildren<TForm10 *>().isEmpty());
        EXPECT_TRUE(Modal::MessagesShown().isEmpty());
        // Restore lists it by its date and time.
        const Offered offered = OfferedForRestoring(*w.form);
        EXPECT_EQ(offered.paths, QStringList{path});
        EXPECT_EQ(offered.texts, QStringList{BackupText(QFileInfo(path).lastModified())});
        EXPECT_FALSE(offered.texts[0].isEmpty());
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

TEST(Backup, TimerTickBacksUpOnlyAChangedDocument)
{
    BackupWindow w;
    AddText(*w.form, QStringLiteral("one"));
    Modified = false;
    w.form->Timer1OnTimer();
    EXPECT_TRUE(DocumentBackups.isEmpty());
    EXPECT_TRUE(BackupFiles().isEmpty());
    EXPECT_TRUE(w.form->Timer1.Running());

    Modified = true;
    w.form->Timer1OnTimer();
    EXPECT_EQ(DocumentBackups.size(), 1);
    EXPECT_EQ(BackupFiles().size(), 1);
    EXPECT_TRUE(Modified);
}

TEST(Backup, TheTimerTicksIntoTheBackup)
{
    BackupWindow w;
    Modified = true;
    w.form->Timer1.Stop();
    w.form->Timer1.SetInterval(1);
    w.form->Timer1.Start();
    const QDeadlineTimer deadline(20000);
    while (DocumentBackups.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(DocumentBackups.size(), 1);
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

// After a crash the backups of that run are what is left of its work: a new
// run's backups, and its Open, leave them, and Restore offers them too,
// newest first.
TEST(Backup, BackupsOfEndedRunsStayRestorable)
{
    BackupWindow w;
    // A run whose id is in the name and whose lock is left, and a name of
    // the program's earlier versions, which had no id.
    const QString hourOld = LeftByAnEndedRun(*w.form, QStringLiteral("K4B2ZQ.999999.cd"), QStringLiteral("crashed"), 3600);
    w.dir.Write(QStringLiteral("Backup/999999.lock"), "");
    const QString dayOld = LeftByAnEndedRun(*w.form, QStringLiteral("K4A01C.cd"), QStringLiteral("older"), 86400);
    AddText(*w.form, QStringLiteral("mine"));
    const QByteArray hourBytes = ReadWhole(hourOld), dayBytes = ReadWhole(dayOld);

    w.form->MenuItem59OnClick(); // the run's first backup
    const QString mine = DocumentBackups.value(0);
    const QString doc = w.dir.Path(QStringLiteral("doc.lab"));
    w.form->WriteDocument(doc);
    Modal::ExpectMessage(cmdYes);
    Modal::ExpectFile(doc);
    w.form->MenuItem27OnClick();
    EXPECT_EQ(ReadWhole(hourOld), hourBytes);
    EXPECT_EQ(ReadWhole(dayOld), dayBytes);
    EXPECT_TRUE(QFile::exists(BackupDir + QStringLiteral("/999999.lock")));

    const Offered offered = OfferedForRestoring(*w.form);
    EXPECT_EQ(offered.paths, (QStringList{mine, hourOld, dayOld}));
    QStringList texts;
    for (const QString &path : offered.paths)
        texts << BackupText(QFileInfo(path).lastModified());
    EXPECT_EQ(offered.texts, texts);
    EXPECT_NE(offered.texts[1], offered.texts[2]);

    // Restored, it is this run's: under this run's name, with the time it
    // was written, and no longer there for another instance to take.
    RestoreThrough(*w.form, hourOld);
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("crashed")});
    EXPECT_TRUE(w.form->FileName.isEmpty()); // its own name died with its run
    EXPECT_TRUE(Modified);
    EXPECT_FALSE(QFile::exists(hourOld));
    const QString adopted = BackupDir + QStringLiteral("/K4B2ZQ.") + Pid() + QStringLiteral(".cd");
    EXPECT_EQ(ReadWhole(adopted), hourBytes);
    EXPECT_EQ(OfferedForRestoring(*w.form).paths, (QStringList{mine, adopted, dayOld}));
}

TEST(Backup, BackupsOlderThanTheLimitAreRemovedByTheNextBackup)
{
    BackupWindow w;
    const qint64 day = 86400;
    const QString fresh = LeftByAnEndedRun(*w.form, QStringLiteral("A.1.cd"), QStringLiteral("a"), (BackupKeepDays - 1) * day);
    const QString stale = LeftByAnEndedRun(*w.form, QStringLiteral("B.2.cd"), QStringLiteral("b"), (BackupKeepDays + 1) * day);
    const QString legacy = LeftByAnEndedRun(*w.form, QStringLiteral("C.cd"), QStringLiteral("c"), 100 * day);
    const QString readOnly = LeftByAnEndedRun(*w.form, QStringLiteral("D.4.cd"), QStringLiteral("d"), 100 * day);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser);
    w.dir.Write(QStringLiteral("Backup/notes.txt"), "x");
    SetWritten(BackupDir + QStringLiteral("/notes.txt"), QDateTime::currentDateTime().addDays(-100));
    QDir().mkpath(BackupDir + QStringLiteral("/sub.cd"));
    AddText(*w.form, QStringLiteral("mine"));
    // The locks that runs 1 and 2 left: the one whose last backup goes goes with it.
    w.dir.Write(QStringLiteral("Backup/1.lock"), "");
    w.dir.Write(QStringLiteral("Backup/2.lock"), "");

    // Too old, and so not offered even before the next backup removes it.
    EXPECT_EQ(OfferedForRestoring(*w.form).paths, QStringList{fresh});
    w.form->MenuItem59OnClick();
    const QString mine = DocumentBackups.value(0);
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_FALSE(QFile::exists(legacy));
    EXPECT_TRUE(QFile::exists(readOnly)); // what cannot be deleted stays
    EXPECT_TRUE(QFile::exists(BackupDir + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(QFileInfo(BackupDir + QStringLiteral("/sub.cd")).isDir());
    EXPECT_TRUE(QFile::exists(BackupDir + QStringLiteral("/1.lock")));
    EXPECT_FALSE(QFile::exists(BackupDir + QStringLiteral("/2.lock")));
    EXPECT_EQ(OfferedForRestoring(*w.form).paths, (QStringList{mine, fresh}));
}

// A backup is there for the work that is not saved: once its document has
// been saved it goes, and so does nothing else.
TEST(Backup, SavingTheDocumentRemovesItsBackups)
{
    BackupWindow w;
    const QString ended = LeftByAnEndedRun(*w.form, QStringLiteral("E.7.cd"), QStringLiteral("e"), 60);
    AddText(*w.form, QStringLiteral("first"));
    w.form->MenuItem59OnClick(); // of a document that is then dropped
    const QString dropped = DocumentBackups.value(0);
    w.form->NewDocument(true);
    AddText(*w.form, QStringLiteral("second"));
    w.form->SetFileName(w.dir.Path(QStringLiteral("own.lab")));
    w.form->MenuItem59OnClick();
    w.form->MenuItem59OnClick();
    ASSERT_EQ(DocumentBackups.size(), 2);
    const QString one = DocumentBackups[0], two = DocumentBackups[1];
    ASSERT_TRUE(QFile::exists(one) && QFile::exists(two));

    // A save that fails keeps them.
    {
        LimitFileSize full(8);
        EXPECT_ANY_THROW(w.form->MenuItem24OnClick());
    }
    EXPECT_TRUE(QFile::exists(one) && QFile::exists(two));

    w.form->MenuItem24OnClick();
    EXPECT_FALSE(QFile::exists(one));
    EXPECT_FALSE(QFile::exists(two));
    EXPECT_TRUE(QFile::exists(dropped));
    EXPECT_TRUE(QFile::exists(ended));
    EXPECT_TRUE(QFile::exists(w.dir.Path(QStringLiteral("own.lab"))));
}

// Within one second, and over a file that another run left under the same
// name, every backup gets a name of its own and replaces nothing.
TEST(Backup, ABackupNeverTakesANameThatIsThere)
{
    BackupWindow w;
    QDir().mkpath(BackupDir);
    const QDateTime moment(QDate(2026, 12, 30), QTime(1, 2, 3));
    const QString first = NewBackupName(moment);
    w.dir.Write(QStringLiteral("Backup/") + QFileInfo(first).fileName(), "left by a run of the same id");
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << NewBackupName(moment);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 3);
    for (const QString &name : names) {
        EXPECT_NE(name, first);
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
        EXPECT_EQ(BackupOwner(QFileInfo(name).fileName()), QCoreApplication::applicationPid());
    }
    EXPECT_EQ(ReadWhole(first), QByteArray("left by a run of the same id"));
    // Each is there to be restored, as is the file that was there.
    EXPECT_EQ(RestorableBackups().size(), 4);
}

// What the options show is what is in force: a first start backs up every
// minute, as the options say, without OK having been pressed there.
TEST(Backup, TheIntervalInForceIsTheOneTheOptionsShow)
{
    const struct { const char *profile; int minutes; } cases[] = {
        {"", 1},
        {"[Sysconfig]\nBackupInterval=0\n", 1},
        {"[Sysconfig]\nBackupInterval=7\n", 7},
    };
    for (const auto &c : cases) {
        ProgramRun run;
        run.dir.Write(QStringLiteral("Tagora.INI"), c.profile);
        TForm1 form;
        form.show();
        EXPECT_TRUE(form.Timer1.Running()) << c.profile;
        EXPECT_EQ(form.Timer1.Interval(), c.minutes * 60000) << c.profile;
        Modal::ExpectDialog([&](QDialog &d) {
            auto &options = static_cast<TForm13 &>(d);
            EXPECT_TRUE(options.CheckBox1->isChecked());
            EXPECT_EQ(options.UpDown2->value(), c.minutes) << c.profile;
            options.BitBtn2->click();
        });
        form.MenuItem65OnClick();
        form.close();
        EXPECT_TRUE(run.dir.Read(QStringLiteral("Tagora.INI")).contains("BackupInterval=" + QByteArray::number(c.minutes)));
    }
}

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
    // Saved into the backup directory, it would go with the old backups.
    EXPECT_TRUE(w.form->FileName.isEmpty());
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(BackupDir + QStringLiteral("/other.cd")));
}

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
        EXPECT_TRUE(DocumentBackups.isEmpty()) << c.what;
        EXPECT_TRUE(RestorableBackups().isEmpty()) << c.what;
        EXPECT_TRUE(BackupFiles().isEmpty()) << c.what;
    }
}

TEST(Backup, RestoreWithoutABackup)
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
    ASSERT_EQ(DocumentBackups.size(), 2);
    const QString older = DocumentBackups[0], newer = DocumentBackups[1];

    // Declining the question keeps the document.
    const auto pick = [&](int row) {
        return [row, older, newer](QDialog &d) {
            auto &dialog = static_cast<TForm12 &>(d);
            // Newest first.
            ASSERT_EQ(dialog.ListBox1->count(), 2);
            EXPECT_EQ(dialog.ListBox1->item(0)->data(Qt::UserRole).toString(), newer);
            EXPECT_EQ(dialog.ListBox1->item(1)->data(Qt::UserRole).toString(), older);
            EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
            EXPECT_FALSE(Form1->Timer1.Running());
            dialog.ListBox1->setCurrentRow(row);
            dialog.Button1->click();
        };
    };
    Modal::ExpectDialog(pick(1));
    Modal::ExpectMessage(cmdNo);
    w.form->MenuItem58OnClick();
    EXPECT_EQ(ObjectTexts(*w.form).size(), 3);

    Modal::ExpectDialog(pick(1));
    Modal::ExpectMessage(cmdYes);
    w.form->MenuItem58OnClick();
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("one")});
    // Under its own name and unsaved: a save must not go into the backup directory.
    EXPECT_EQ(w.form->FileName, own);
    EXPECT_TRUE(Modified);
    EXPECT_TRUE(w.form->Timer1.Running());
    EXPECT_EQ(Modal::MessagesShown(), (QStringList{GetText(402), GetText(402)}));
}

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

    // A backup that is gone while the dialog was open, that has become a
    // pipe or a device, or that is damaged, is refused before the document
    // is asked about or dropped.
    const QString path = DocumentBackups.value(0);
    const QString file = QFileInfo(path).fileName();
    const QByteArray bytes = ReadWhole(path);
    for (int kind = 0; kind < 4; ++kind) {
        Modal::Reset();
        Modal::ExpectDialog([&](QDialog &d) {
            QFile::remove(path);
            if (kind == 1)
                w.dir.MakeFifo(QStringLiteral("Backup/") + file);
            else if (kind == 2)
                w.dir.LinkToZero(QStringLiteral("Backup/") + file);
            else if (kind == 3)
                w.dir.Write(QStringLiteral("Backup/") + file, QByteArray("\x02\x05" "abc"));
            static_cast<TForm12 &>(d).Button1->click();
        });
        Modal::ExpectMessage(cmdYes);
        w.form->MenuItem58OnClick();
        EXPECT_EQ(Modal::MessagesShown(), QStringList{FormatText(kind == 3 ? 403 : 404, path)}) << kind;
        EXPECT_EQ(ObjectTexts(*w.form).size(), 2) << kind;
        EXPECT_TRUE(Modified);
        EXPECT_TRUE(w.form->Timer1.Running());
        QFile::remove(path);
        w.dir.Write(QStringLiteral("Backup/") + file, bytes);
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
