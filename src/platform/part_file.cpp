#include "platform/part_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The permissions of the file that is replaced, else those that a new file
// gets under the user's umask.
mode_t TargetMode(const QString &target)
{
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// A buffered file that remembers its first failed write: a later write that
// succeeds must not hide the bytes that are missing before it.
class PartFile::Sink : public QFile
{
public:
    QString failure;

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 written = QFile::writeData(data, len);
        if (written != len && failure.isEmpty())
            failure = errorString();
        return written;
    }
};

PartFile::PartFile(const QString &target) : m_target(target)
{
    // A link stays a link: the file it points to is the one replaced.
    const QFileInfo info(target);
    if (info.isSymLink())
        m_target = info.symLinkTarget();
}

PartFile::~PartFile()
{
    Discard();
}

bool PartFile::Fail(const QString &cause)
{
    if (m_error.isEmpty())
        m_error = cause;
    Discard();
    return false;
}

bool PartFile::Open()
{
    Discard();
    m_error.clear();
    const QFileInfo info(m_target);
    QByteArray name = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                        QStringLiteral(".XXXXXX.part"));
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0)
        return Fail(SystemError(errno));
    m_part = QFile::decodeName(name);
    m_device = std::make_unique<Sink>();
    if (::fchmod(fd, TargetMode(m_target)) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(SystemError(error));
    }
    if (!m_device->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(m_device->errorString());
    }
    return true;
}

QIODevice &PartFile::Device()
{
    return *m_device;
}

bool PartFile::Commit(QByteArrayView trailer)
{
    if (!m_device || !m_device->isOpen())
        return Fail(SystemError(EBADF));
    Sink &file = *m_device;
    if (!file.failure.isEmpty())
        return Fail(file.failure);
    if (!file.flush())
        return Fail(file.errorString());
    const int fd = file.handle();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Fail(SystemError(errno));
    // Every byte handed over must be in the file.
    if (st.st_size != file.pos())
        return Fail(SystemError(EIO));
    if (!trailer.isEmpty()) {
        char tail[64] = {};
        const off_t from = std::max<off_t>(0, st.st_size - off_t(sizeof tail));
        const ssize_t n = ::pread(fd, tail, size_t(st.st_size - from), from);
        QByteArrayView end(tail, n > 0 ? n : 0);
        while (!end.isEmpty() && (end.back() == '\n' || end.back() == '\r' || end.back() == ' '))
            end.chop(1);
        if (!end.endsWith(trailer))
            return Fail(SystemError(EIO));
    }
    if (::fsync(fd) != 0)
        return Fail(SystemError(errno));
    file.close(); // the descriptor goes with it, and a failed close shows
    if (file.error() != QFileDevice::NoError)
        return Fail(file.errorString());
    if (std::rename(QFile::encodeName(m_part).constData(), QFile::encodeName(m_target).constData()) != 0)
        return Fail(SystemError(errno));
    m_part.clear();
    m_device.reset();
    // The new name on disk too; a folder that cannot be synced still holds it.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void PartFile::Discard()
{
    if (m_device)
        m_device->close();
    m_device.reset();
    if (!m_part.isEmpty())
        ::unlink(QFile::encodeName(m_part).constData());
    m_part.clear();
}

bool WriteWholeFile(const QString &target, const QByteArray &bytes, QString &cause)
{
    PartFile file(target);
    if (file.Open()) {
        file.Device().write(bytes); // a short write fails the commit
        if (file.Commit())
            return true;
    }
    cause = file.Error();
    return false;
}
