/*
 * Turns a file name into bytes: the name is matched within its folder, the match is opened and
 * checked, then read up to its size. ReadWholeFile takes all these steps, while ReadRegularFile
 * skips the matching. Calls share no state and report failure as false.
 */
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString FindFileNoCase(const QString &name)
{
    if (name.isEmpty() || QFileInfo::exists(name))
        return name;
    const QFileInfo info(name);
    // Only the last part is matched loosely; folders must be spelled exactly.
    const QDir dir = info.dir();
    const QString wanted = info.fileName();
    // With "Data.LNG" on disk, "data.lng" gives "Data.LNG" and "./data.lng" gives "./Data.LNG".
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.path() == QLatin1String(".") && !name.startsWith(QLatin1String("./"))
                       ? entry
                       : dir.filePath(entry);
    return name;
}

bool OpenRegularFile(QFile &file, const QString &name)
{
    if (name.isEmpty())
        return false;
    // O_NONBLOCK keeps open() of a FIFO without a writer from waiting; the
    // type is checked on the descriptor itself, so a name swapped after a
    // check cannot slip another kind of file in.
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(name);
    // On success the QFile owns the descriptor and closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadRegularFile(const QString &name, QByteArray &data)
{
    QFile f;
    if (!OpenRegularFile(f, name))
        return false;
    const qint64 size = f.size();
    if (size < 0 || size > qint64(std::numeric_limits<int>::max()))
        return false;
    data = f.read(size);
    // An empty file succeeds; one cut from 100 bytes to 60 before the read fails, leaving 60 in
    // data.
    return f.error() == QFileDevice::NoError && data.size() == size;
}

bool ReadWholeFile(const QString &name, QByteArray &data) { return ReadRegularFile(FindFileNoCase(name), data); }
