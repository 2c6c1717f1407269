#include "platform/child_program.h"
#include "test_support.h"

#include <QFile>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Tool(const char *name) { return QStandardPaths::findExecutable(QLatin1String(name)); }

} // namespace

TEST(ChildProgram, ArgumentsReachTheChildAsTheyStandWithoutAShell)
{
    ScratchDir dir;
    ASSERT_FALSE(Tool("touch").isEmpty());
    const QString name = QStringLiteral("a b; touch c $(touch d) `touch e` 'f'");
    EXPECT_TRUE(RunChildProgram(Tool("touch"), {dir.Path(name)}));
    // The child has ended when the call returns.
    EXPECT_TRUE(QFile::exists(dir.Path(name)));
    for (const char *other : {"a", "c", "d", "e", "f"})
        EXPECT_FALSE(QFile::exists(dir.Path(QLatin1String(other)))) << other;
}

TEST(ChildProgram, ProgramsThatCannotStartAreRefused)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("not-executable"), "#!/bin/sh\n");
    QFile::setPermissions(dir.Path(QStringLiteral("not-executable")), QFile::ReadOwner | QFile::WriteOwner);
    const QString touch = Tool("touch");
    for (const QString &program : {QString(), dir.Path(QStringLiteral("missing")), dir.Path(),
                                   dir.Path(QStringLiteral("not-executable")),
                                   // A program name is never split into a command and arguments.
                                   touch + QStringLiteral(" ") + dir.Path(QStringLiteral("made"))})
        EXPECT_FALSE(RunChildProgram(program, {})) << program.toStdString();
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("made"))));
}

TEST(ChildProgram, EventsAreHandledWhileTheChildRuns)
{
    // The child reads a pipe until it is closed; only an event handled during
    // the wait opens and closes it, so the wait ends only if events go on.
    ScratchDir dir;
    const QByteArray fifo = dir.Path(QStringLiteral("pipe")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    bool handled = false;
    QTimer::singleShot(0, [&] {
        const int fd = ::open(fifo.constData(), O_WRONLY); // waits for the child to open its end
        handled = fd >= 0;
        if (fd >= 0)
            ::close(fd);
    });
    EXPECT_TRUE(RunChildProgram(Tool("cat"), {QString::fromLocal8Bit(fifo)}));
    EXPECT_TRUE(handled);
}

TEST(ChildProgram, AStarterStandsInForRealPrograms)
{
    QStringList calls;
    SetChildProgramStarter([&](const QString &program, const QStringList &arguments) {
        calls << program + u'|' + arguments.join(u'|');
        return program == QLatin1String("ok");
    });
    EXPECT_TRUE(RunChildProgram(QStringLiteral("ok"), {QStringLiteral("x y")}));
    EXPECT_FALSE(RunChildProgram(QStringLiteral("bad"), {}));
    EXPECT_FALSE(RunChildProgram(QString(), {QStringLiteral("never")}));
    SetChildProgramStarter({});
    EXPECT_EQ(calls, QStringList({QStringLiteral("ok|x y"), QStringLiteral("bad|")}));
}
