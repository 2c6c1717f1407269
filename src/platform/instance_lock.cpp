#include "platform/instance_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An exclusive flock on a descriptor of its own; O_CLOEXEC so that a program
// started from here (the browser) does not hold it after this one has ended.
// On failure errno says why: ENOENT when there is no file.
int OpenLocked(const QByteArray &name, int flags)
{
    const int fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return -1;
    int r;
    do
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The file at Name is still the one Fd has open: a remover may have
// unlinked it between the open and the lock.
bool StillNamed(int fd, const QByteArray &name)
{
    struct stat byFd {}, byName {};
    return ::fstat(fd, &byFd) == 0 && ::stat(name.constData(), &byName) == 0 && byFd.st_dev == byName.st_dev &&
           byFd.st_ino == byName.st_ino;
}

} // namespace

InstanceLock::InstanceLock(const QString &path) : m_path(path) {}

InstanceLock::~InstanceLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody takes a file that is going.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

bool InstanceLock::Lock()
{
    if (m_fd >= 0)
        return true;
    const QByteArray name = QFile::encodeName(m_path);
    for (int tries = 0; tries < 10; ++tries) {
        const int fd = OpenLocked(name, O_RDWR | O_CREAT);
        if (fd < 0)
            return false;
        if (StillNamed(fd, name)) {
            m_fd = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool InstanceLock::HeldByAProcess(const QString &path)
{
    const int fd = OpenLocked(QFile::encodeName(path), O_RDONLY | O_NONBLOCK);
    // No lock file, nobody holds it; a lock that cannot be tried counts as
    // held, since what it guards must then be left alone.
    if (fd < 0)
        return errno != ENOENT;
    ::close(fd);
    return false;
}

bool InstanceLock::RemoveUnheld(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = OpenLocked(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool removed = StillNamed(fd, name) && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}
