#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString FindFileNoCase(const QString &name)
{
    if (name.isEmpty() || QFileInfo::exists(name))
        return name;
    const QFileInfo info(name);
    const QDir dir = info.dir();
    const QString wanted = info.fileName();
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.path() == QLatin1String(".") && !name.startsWith(QLatin1String("./"))
                       ? entry
                       : dir.filePath(entry);
    return name;
}

bool ReadWholeFile(const QString &name, QByteArray &data)
{
    QFile f(FindFileNoCase(name));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    data = f.readAll();
    return f.error() == QFileDevice::NoError;
}
