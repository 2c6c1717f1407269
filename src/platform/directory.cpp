#include "platform/directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList FindFiles(const QString &dir, const QString &pattern)
{
    // Name filters of QDir ignore case unless told otherwise.
    const QDir d(dir, pattern, QDir::Unsorted, QDir::Files | QDir::Hidden | QDir::System);
    QStringList names;
    for (const QString &name : d.entryList())
        if (!name.startsWith(u'.'))
            names << name;
    return names;
}

bool CreateDirectory(const QString &path) { return QDir().mkdir(path); }

bool DeleteFile(const QString &path)
{
    const QFileInfo info(path);
    // unlink() would take a read-only file too; the program's files rely on
    // the read-only mark protecting them.
    if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))
        return false;
    return QFile::remove(path);
}
