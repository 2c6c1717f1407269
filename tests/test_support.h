#pragma once
// Shared fixtures of the tests: a scratch folder as current directory, and
// the modal service in scripted mode with a check that every queued answer
// was taken and nothing unexpected was asked.
#include "platform/modal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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
