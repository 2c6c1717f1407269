#pragma once
// Backups of the open document: where they go, what they are called, the
// list of those made in this run, and the notice shown while one is written.
#include "platform/forms.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;

// The current directory at program start, followed by "/Backup".
extern QString BackupDir;
// One line per backup of this run, oldest first: "date - time=path". The
// part before the first "=" is what the restore dialog shows.
extern QStringList BackupList;
// The document's own file name at the moment of each backup, by backup path
// ('' for a document without a name).
extern QHash<QString, QString> BackupSources;
// The 56 digits of the backup names, for the values 0 to 55.
extern const QString BackupNameDigits;

// Creates the backup directory; every failure is ignored (the write that
// follows reports it).
void EnsureBackupDir();
// Before the first backup of the run, deletes the backups that earlier runs
// left in the backup directory. Keep (the document's own file) stays, and so
// do read-only files, sub-directories and files that are not backups.
void ClearBackupDir(const QString &keep = QString());
// The backup path for a moment.
QString EncodeBackupName(uint16_t day, uint16_t month, uint16_t year, uint16_t hour, uint16_t minute,
                         uint16_t second);
// The backup path for now; its line is added to BackupList.
QString NewBackupName();
// True when Path names a file in the backup directory.
bool InBackupDir(const QString &path);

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
