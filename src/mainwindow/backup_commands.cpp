// The backup timer, backing the document up, and restoring a backup.
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/main_window.h"
#include "mainwindow/restore_dialog.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The window manager maps a new window in its own time, and the work that
// follows holds the event loop up: the notice is on the screen and painted
// before it starts. A window system that never shows it costs a second.
void ShowPainted(QWidget &window)
{
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.testAttribute(Qt::WA_Mapped) && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
    window.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void TForm1::MENUITEM64ONCLICK()
{
    // Minutes in 64 bits: a hand-edited profile may hold any 16-bit count.
    Timer1.SetInterval(int(std::min<int64_t>(int64_t(BackupInterval) * 60000, INT_MAX)));
    // An interval of 0 minutes (a first start) would back up without pause;
    // the timer runs only for a real interval. A running timer keeps its
    // period until its next start.
    if (Autobackup && BackupInterval > 0)
        Timer1.Start();
    else
        Timer1.Stop();
}

void TForm1::Timer1OnTimer()
{
    if (Modified)
        RunBackup();
}

void TForm1::MenuItem59OnClick() { RunBackup(); }

void TForm1::RunBackup()
{
    auto notice = std::make_unique<TForm10>(this);
    Timer1.Stop();
    QAction *backupNow = MenuEntry(QStringLiteral("MenuItem59"));
    backupNow->setEnabled(false);
    ShowPainted(*notice);

    const bool wasModified = Modified;
    EnsureBackupDir();
    PruneBackupDir(FileName);
    const QString path = NewBackupName();
    bool written = !path.isEmpty();
    try {
        if (written)
            WriteDocument(path);
    } catch (const std::exception &) {
        written = false;
        QFile::remove(path); // the name was taken empty, before the write
    }
    if (written) {
        BackupSources.insert(path, FileName);
        DocumentBackups.append(path);
    }
    // A backup is not a save: the document keeps its name and its state.
    Modified = wasModified;
    if (written) {
        // Two backups of one run never share a name, which has whole seconds.
        QThread::msleep(1000);
    } else {
        Autobackup = false;
    }
    MENUITEM64ONCLICK();
    notice.reset();
    backupNow->setEnabled(true);
    if (!written)
        Modal::MessageBox(GetText(400), Modal::mbOK, Modal::mkError);
}

void TForm1::MenuItem58OnClick()
{
    Timer1.Stop();
    try {
        TForm12 dialog(this);
        if (Modal::Run(dialog) == cmdOK && !dialog.BackupFile.isEmpty())
            RestoreBackup(dialog.BackupFile);
    } catch (...) {
        MENUITEM64ONCLICK();
        throw;
    }
    MENUITEM64ONCLICK();
}

void TForm1::RestoreBackup(const QString &path)
{
    // Another run's backup becomes this run's before it is read, so that no
    // other instance restores or removes it while it is the document. It is
    // read whole before the question about unsaved changes: one removed or
    // damaged meanwhile costs nothing of the open document.
    const QString own = AdoptBackup(path);
    if (own.isEmpty()) {
        Modal::MessageBox(FormatMessage(404, path));
        return;
    }
    if (!OpenLabelFile(own, true))
        return;
    // The document comes back under its own name (this run knows it for its
    // own backups) and unsaved: a save must not go into the backup directory.
    SetFileName(BackupSources.value(own));
    SetModified();
    // The backup stays until the document is saved.
    DocumentBackups = {own};
}
