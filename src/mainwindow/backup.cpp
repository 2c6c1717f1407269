#include "mainwindow/backup.h"

#include "core/language.h"
#include "platform/application.h"
#include "platform/date_time.h"
#include "platform/directory.h"
#include "platform/forms.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QShowEvent>

QString BackupDir = QDir::currentPath() + QStringLiteral("/Backup");
QStringList BackupList;
QHash<QString, QString> BackupSources;

// Every digit is a character that file systems take in a name, on case-blind
// ones too; none is ".", which would hide a name beginning with it.
const QString BackupNameDigits = QStringLiteral("_#%&!()=@,${[]}+-;~^1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");

void EnsureBackupDir() { CreateDirectory(BackupDir); }

void ClearBackupDir(const QString &keep)
{
    if (!BackupList.isEmpty())
        return;
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).canonicalFilePath();
    for (const QString &name : FindFiles(BackupDir, QStringLiteral("*.cd"))) {
        const QString path = BackupDir + u'/' + name;
        if (!kept.isEmpty() && QFileInfo(path).canonicalFilePath() == kept)
            continue;
        DeleteFile(path); // what cannot be deleted stays
    }
}

QString EncodeBackupName(uint16_t day, uint16_t month, uint16_t year, uint16_t hour, uint16_t minute,
                         uint16_t second)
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
    return BackupDir + u'/' + code + QStringLiteral(".cd");
}

QString NewBackupName()
{
    // One reading of the clock, so that date and time agree at midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const QString path = EncodeBackupName(uint16_t(d.day()), uint16_t(d.month()), uint16_t(d.year()),
                                          uint16_t(t.hour()), uint16_t(t.minute()), uint16_t(t.second()));
    QString name = ShortDateText(d) + QStringLiteral(" - ") + LongTimeText(t);
    name.remove(u'='); // the name part ends at the first "="
    BackupList.append(name + u'=' + path);
    return path;
}

bool InBackupDir(const QString &path)
{
    const QString dir = QFileInfo(BackupDir).canonicalFilePath();
    return !dir.isEmpty() && QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() == dir;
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

