#include "platform/part_file.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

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

// The part file as a device: writes are gathered and handed to the system
// in large blocks; the first failure is kept, in the system's words, and
// fails every write after it, so that no later write can hide a gap.
class PartFile::Sink : public QIODevice
{
public:
    explicit Sink(int fd) : m_fd(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~Sink() override { Close(); }

    int Handle() const { return m_fd; }
    const QString &Failure() const { return m_failure; }

    bool Drain()
    {
        qsizetype done = 0;
        while (m_failure.isEmpty() && done < m_pending.size()) {
            const ssize_t n = ::write(m_fd, m_pending.constData() + done, size_t(m_pending.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                m_failure = SystemError(n < 0 ? errno : EIO);
        }
        m_pending.clear();
        return m_failure.isEmpty();
    }
    // Closes the descriptor; false, with the cause, when the system reports
    // a failure there (some file systems say only now that the disk is full).
    bool Close()
    {
        if (m_fd < 0)
            return m_failure.isEmpty();
        QIODevice::close();
        if (::close(std::exchange(m_fd, -1)) != 0 && m_failure.isEmpty())
            m_failure = SystemError(errno);
        return m_failure.isEmpty();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        if (!m_failure.isEmpty())
            return -1;
        m_pending.append(data, qsizetype(len));
        if (m_pending.size() >= BlockSize && !Drain())
            return -1;
        return len;
    }

private:
    static constexpr qsizetype BlockSize = 1 << 16;
    int m_fd;
    QByteArray m_pending;
    QString m_failure;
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
    // The part's name must fit where the target's does: a name near the
    // longest the system allows is cut, since only its folder matters.
    static const QByteArray Suffix = QByteArrayLiteral(".XXXXXX.part");
    const QByteArray base = QFile::encodeName(info.fileName()).left(NAME_MAX - 1 - Suffix.size());
    QByteArray name = QFile::encodeName(info.absolutePath()) + "/." + base + Suffix;
    const int fd = ::mkstemps(name.data(), 5);
    if (fd < 0)
        return Fail(SystemError(errno));
    m_part = name;
    m_device = std::make_unique<Sink>(fd);
    if (::fchmod(fd, TargetMode(m_target)) != 0)
        return Fail(SystemError(errno));
    return true;
}

QIODevice &PartFile::Device()
{
    return *m_device;
}

bool PartFile::Commit(QByteArrayView trailer)
{
    if (!m_device)
        return Fail(SystemError(EBADF));
    Sink &file = *m_device;
    if (!file.Drain())
        return Fail(file.Failure());
    const int fd = file.Handle();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Fail(SystemError(errno));
    // Every byte handed over must be in the file; the device counts them.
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
    if (!file.Close())
        return Fail(file.Failure());
    if (std::rename(m_part.constData(), QFile::encodeName(m_target).constData()) != 0)
        return Fail(SystemError(errno));
    m_part.clear();
    m_device.reset();
    // The new name on disk too; a folder that cannot be synced still holds it.
    const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void PartFile::Discard()
{
    m_device.reset();
    if (!m_part.isEmpty())
        ::unlink(m_part.constData());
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
