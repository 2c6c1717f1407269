#pragma once
// Shared fixtures of the tests: a scratch folder as current directory, and
// the modal service in scripted mode with a check that every queued answer
// was taken and nothing unexpected was asked.
#include "core/language.h"
#include "platform/modal.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// A whole file written, or read ('' where it cannot be).
inline void WriteWhole(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}
inline QByteArray ReadWhole(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ScratchDir
{
public:
    ScratchDir() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScratchDir() { QDir::setCurrent(m_old); }
    QString Path(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }
    void Write(const QString &name, const QByteArray &data) const { WriteWhole(Path(name), data); }
    QByteArray Read(const QString &name) const { return ReadWhole(Path(name)); }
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

// Sets when the file at Path was last written, so that a test does not
// depend on the clock or its grain.
inline void SetWritten(const QString &path, const QDateTime &time)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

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
    void Write(const QString &name, const QByteArray &data) const { WriteWhole(Path(name), data); }
    QByteArray Read(const QString &name) const { return ReadWhole(Path(name)); }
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

// A second language whose every numbered text differs from the shipped one:
// each begins with Mark. Chosen while it lives, the shipped file the default.
struct OtherLanguage
{
    static inline const QString Mark = QStringLiteral("\u00DC\u00B7");
    explicit OtherLanguage(const ScratchDir &dir)
    {
        dir.CopyLanguage();
        QString other;
        const QRegularExpression numbered(QStringLiteral(R"(^(\d+)=)"));
        const QString shipped = QString::fromUtf8(dir.Read(QStringLiteral("Tagora.LNG")));
        for (const QString &line : shipped.split(u'\n'))
            other += QString(line).replace(numbered, QStringLiteral("\\1=") + Mark) + u'\n';
        dir.Write(QStringLiteral("other.lng"), other.toUtf8());
        LanguageFile = QStringLiteral("other.lng");
        LoadLanguage();
    }
    ~OtherLanguage()
    {
        LanguageFile = DefaultLanguageFile;
        LoadLanguage();
    }
};

// The modal service unscripted for a while, as the program runs it.
struct Unscripted
{
    Unscripted() { Modal::SetScripted(false); }
    ~Unscripted() { Modal::SetScripted(true); }
};

// For a real (unscripted) modal window: Act runs on it once its loop runs,
// and must close it.
template <typename W>
void AtNextModal(std::function<void(W &)> act)
{
    QTimer::singleShot(0, [act = std::move(act)] {
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        if (!w) {
            ADD_FAILURE() << "no modal window of the kind expected";
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(*w);
    });
}
