#pragma once
// Shared fixtures of the tests: a scratch folder as current directory, and
// the modal service in scripted mode with a check that every queued answer
// was taken and nothing unexpected was asked.
#include "platform/modal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

class ScratchDir
{
public:
    ScratchDir() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScratchDir() { QDir::setCurrent(m_old); }
    QString Path(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }
    void Write(const QString &name, const QByteArray &data) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray Read(const QString &name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A FIFO without a writer and a link to /dev/zero: files that a reader
    // must refuse at once instead of waiting for ever or reading without end.
    QString MakeFifo(const QString &name) const
    {
        const QString path = Path(name);
        EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    QString LinkToZero(const QString &name) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        return path;
    }
    // The shipped language file, copied in.
    void CopyLanguage() const
    {
        QFile::copy(QStringLiteral(TAGORA_DATA_DIR "/Tagora.LNG"), Path(QStringLiteral("Tagora.LNG")));
    }

private:
    QString m_old;
    QTemporaryDir m_dir;
};

class ModalScript
{
public:
    ModalScript()
    {
        Modal::SetScripted(true);
        Modal::Reset();
    }
    ~ModalScript()
    {
        EXPECT_TRUE(Modal::Unexpected().isEmpty()) << Modal::Unexpected().join(u'\n').toStdString();
        EXPECT_EQ(Modal::Pending(), 0) << "queued answers left untaken";
        Modal::Reset();
    }
};

// Makes writes beyond Bytes fail, as on a full disk.
struct LimitFileSize
{
    rlimit old{};
    explicit LimitFileSize(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~LimitFileSize() { setrlimit(RLIMIT_FSIZE, &old); }
};

// A folder on a disk that fills up: a small tmpfs mounted on it where the test
// may mount (as root), else a plain folder where Fill() limits the size of
// files to nothing, so that writes fail there as they fail on a full disk.
// Cause() is what the system then says: "No space left on device", or "File
// too large" under the limit.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=64k,mode=0755") == 0;
    }
    ~FullDisk()
    {
        Free();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool Mounted() const { return m_mounted; }
    QString Path(const QString &name) const { return m_folder + u'/' + name; }
    // From now on no write can add a byte to any file there.
    void Fill()
    {
        if (!m_mounted) {
            m_limit.emplace(0);
            return;
        }
        const int fd = ::open(QFile::encodeName(Path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        while (::write(fd, block.constData(), 1) > 0) {
        }
        ::close(fd);
    }
    void Free()
    {
        m_limit.reset();
        if (m_mounted)
            QFile::remove(Path(QStringLiteral(".filler")));
    }
    QString Cause() const { return QString::fromLocal8Bit(std::strerror(m_mounted ? ENOSPC : EFBIG)); }
    // The files in the folder besides the filler: no part file may stay behind.
    QStringList Files() const
    {
        QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral(".filler"));
        return files;
    }

private:
    QString m_folder;
    bool m_mounted = false;
    std::optional<LimitFileSize> m_limit;
};
