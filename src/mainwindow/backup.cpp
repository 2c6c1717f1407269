#include "mainwindow/backup.h"

#include "core/language.h"
#include "platform/application.h"
#include "platform/date_time.h"
#include "platform/directory.h"
#include "platform/forms.h"
#include "platform/instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QShowEvent>
#include <algorithm>
#include <functional>
#include <memory>

QString BackupDir = QDir::currentPath() + QStringLiteral("/Backup");
QHash<QString, QString> BackupSources;
QStringList DocumentBackups;

// Every digit is a character that file systems take in a name, on case-blind
// ones too; none is ".", which would hide a name beginning with it and which
// parts the name.
const QString BackupNameDigits = QStringLiteral("_#%&!()=@,${[]}+-;~^1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");

namespace {

int64_t OwnPid() { return QCoreApplication::applicationPid(); }

QString LockPath(int64_t pid) { return BackupDir + u'/' + QString::number(pid) + QStringLiteral(".lock"); }

// Held from this run's first backup until its end; a test that moves the
// backup directory gets a lock there.
std::unique_ptr<InstanceLock> &OwnLock()
{
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}

// The moment in base 56, most significant digit first.
QString TimeCode(uint16_t day, uint16_t month, uint16_t year, uint16_t hour, uint16_t minute, uint16_t second)
{
    // Unsigned 32-bit throughout: for years of this era the value wraps.
    uint32_t v = year;
    v = v * 12u + month;
    v = v * 31u + day;
    v = v * 24u + hour;
    v = v * 60u + minute;
    v = v * 60u + second;
    QString code;
    do { // a value of 0 still gets its digit, so that no name begins with "."
        code.prepend(BackupNameDigits[int(v % 56u)]);
        v /= 56u;
    } while (v > 0);
    return code;
}

QString TimeCode(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return TimeCode(uint16_t(d.day()), uint16_t(d.month()), uint16_t(d.year()), uint16_t(t.hour()),
                    uint16_t(t.minute()), uint16_t(t.second()));
}

QString OwnStem(const QString &code) { return BackupDir + u'/' + code + u'.' + QString::number(OwnPid()); }

// The first of this run's names for Code that Take takes ("code.pid.cd",
// then "code.pid.2.cd", ...): Take fails on a name that exists, and never
// replaces it. '' when Take fails for another reason, or too many are taken.
QString TakeName(const QString &code, const std::function<bool(const QString &)> &take)
{
    const QString stem = OwnStem(code);
    for (int n = 1; n <= 100; ++n) {
        const QString path = stem + (n == 1 ? QString() : u'.' + QString::number(n)) + QStringLiteral(".cd");
        if (take(path))
            return path;
        if (!QFileInfo(path).exists())
            return QString();
    }
    return QString();
}

bool TooOld(const QFileInfo &info)
{
    return info.lastModified() < QDateTime::currentDateTime().addDays(-BackupKeepDays);
}

} // namespace

void EnsureBackupDir()
{
    CreateDirectory(BackupDir);
    auto &lock = OwnLock();
    if (!lock || lock->Path() != LockPath(OwnPid()))
        lock = std::make_unique<InstanceLock>(LockPath(OwnPid()));
    lock->Lock();
}

int64_t BackupOwner(const QString &fileName)
{
    bool ok = false;
    const int64_t pid = fileName.section(u'.', 1, 1).toLongLong(&ok);
    return ok && pid > 0 && fileName.count(u'.') >= 2 ? pid : 0;
}

bool MadeByAnotherRunningInstance(const QString &path)
{
    const int64_t owner = BackupOwner(QFileInfo(path).fileName());
    return owner != 0 && owner != OwnPid() && InstanceLock::HeldByAProcess(LockPath(owner));
}

namespace {

// What the backup directory holds of this run's backups and of those of runs
// that have ended; another running instance's are its own.
QList<QFileInfo> OwnAndEndedBackups()
{
    QList<QFileInfo> found;
    for (const QString &name : FindFiles(BackupDir, QStringLiteral("*.cd"))) {
        const QString path = BackupDir + u'/' + name;
        if (!MadeByAnotherRunningInstance(path))
            found.append(QFileInfo(path));
    }
    return found;
}

} // namespace

void PruneBackupDir(const QString &keep)
{
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).canonicalFilePath();
    // Another running instance holds its lock: that stays though its backups
    // are not counted here.
    QSet<int64_t> owners;
    for (const QFileInfo &info : OwnAndEndedBackups()) {
        const bool removed = TooOld(info) && (kept.isEmpty() || info.canonicalFilePath() != kept) &&
                             DeleteFile(info.filePath()); // what cannot be deleted stays
        if (!removed)
            owners.insert(BackupOwner(info.fileName()));
    }
    // A lock left by a run that ended is removed with its last backup.
    for (const QString &name : FindFiles(BackupDir, QStringLiteral("*.lock"))) {
        bool ok = false;
        const int64_t pid = QFileInfo(name).completeBaseName().toLongLong(&ok);
        if (ok && pid != OwnPid() && !owners.contains(pid))
            InstanceLock::RemoveUnheld(BackupDir + u'/' + name);
    }
}

QString BackupText(const QDateTime &time)
{
    return ShortDateText(time.date()) + QStringLiteral(" - ") + LongTimeText(time.time());
}

QString NewBackupName(const QDateTime &moment)
{
    return TakeName(TimeCode(moment), [](const QString &p) {
        QFile file(p);
        return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    });
}

bool InBackupDir(const QString &path)
{
    const QString dir = QFileInfo(BackupDir).canonicalFilePath();
    return !dir.isEmpty() && QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() == dir;
}

QList<RestorableBackup> RestorableBackups()
{
    QList<RestorableBackup> found;
    for (const QFileInfo &info : OwnAndEndedBackups())
        if (info.isFile() && !TooOld(info))
            found.append({info.filePath(), info.lastModified()});
    std::sort(found.begin(), found.end(), [](const RestorableBackup &a, const RestorableBackup &b) {
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return found;
}

QString AdoptBackup(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (BackupOwner(name) == OwnPid())
        return QFileInfo(path).isFile() ? path : QString();
    if (MadeByAnotherRunningInstance(path))
        return QString();
    EnsureBackupDir();
    // A rename keeps the time it was written; it fails when another instance
    // has taken the backup first.
    return TakeName(name.section(u'.', 0, 0), [&path](const QString &p) { return QFile::rename(path, p); });
}

void RemoveDocumentBackups(const QString &keep)
{
    const QString kept = QFileInfo(keep).absoluteFilePath();
    for (const QString &path : std::as_const(DocumentBackups))
        if (QFileInfo(path).absoluteFilePath() != kept)
            DeleteFile(path);
    DocumentBackups.clear();
}

// --- TForm10 --------------------------------------------------------------

namespace {

const ControlDef NoticeControls[] = {
    {Ctl::Label, "Label1", nullptr, "%13001", 0, 0, 221, 48},
};

} // namespace

TForm10::TForm10(QWidget *owner) : TForm(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("%13000"));
    resize(221, 48);
    BuildControls(this, NoticeControls);
    Label1 = Control<QLabel>(this, "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(QFont(QStringLiteral("Times New Roman"), 16));
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    Label1->setPalette(p);
    // Over the middle of the window it belongs to.
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void TForm10::Form10OnSetupShow() { TranslateForm(this); }

