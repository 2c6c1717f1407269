#pragma once
// Backups of the open document: where they go, what they are called, which
// of them are offered for restoring and when they are removed, and the notice
// shown while one is written.
//
// A backup is "<code>.<pid>.cd" in the backup directory: the base-56 code of
// the moment, then the id of the process that made it (and a count when that
// name was taken). A running instance holds the lock "<pid>.lock" there, so
// the backups of another running instance are told apart from those of runs
// that have ended, however they ended.
#include "platform/forms.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;

// The current directory at program start, followed by "/Backup".
extern QString BackupDir;
// The document's own file name at the moment of each backup, by backup path
// ('' for a document without a name).
extern QHash<QString, QString> BackupSources;
// The backups of the open document: removed once it has been saved.
extern QStringList DocumentBackups;
// The 56 digits of the backup names, for the values 0 to 55.
extern const QString BackupNameDigits;
// Backups older than this are removed, unless another running instance made
// them.
constexpr int BackupKeepDays = 14;

// Creates the backup directory and takes this run's lock in it; every
// failure is ignored (the write that follows reports it).
void EnsureBackupDir();
// Removes the backups older than BackupKeepDays, and the locks of ended runs
// that have no backup left. Keep (the document's own file) stays, and so do
// another running instance's backups, read-only files, sub-directories and
// files that are not backups.
void PruneBackupDir(const QString &keep = QString());
// The path of a new backup made at Moment, created empty so that no other
// backup can take the name. '' when the file cannot be created.
QString NewBackupName(const QDateTime &moment = QDateTime::currentDateTime());
// True when Path names a file in the backup directory.
bool InBackupDir(const QString &path);
// The id of the process that made the backup named FileName; 0 when the
// name holds none.
int64_t BackupOwner(const QString &fileName);
// True when the backup at Path was made by another instance that still runs.
bool MadeByAnotherRunningInstance(const QString &path);

struct RestorableBackup
{
    QString path;
    QDateTime time; // when it was written
};
// The backups that can be restored, newest first: this run's and those of
// runs that have ended, within the age limit.
QList<RestorableBackup> RestorableBackups();
// "date - time" of a backup, as lists show it.
QString BackupText(const QDateTime &time);
// Makes the backup at Path one of this run's, renamed to this run's name when
// another run made it, so that no other instance takes or removes it while
// its document is open. Its new path; '' when it is gone.
QString AdoptBackup(const QString &path);
// Deletes DocumentBackups, but never Keep (where the document was saved).
void RemoveDocumentBackups(const QString &keep);

// The notice shown while a backup is written.
class TForm10 : public TForm
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *owner = nullptr);
    QLabel *Label1;
    void Form10OnSetupShow();

protected:
    void OnSetupShow() override
    {
        Form10OnSetupShow();
    }
};
