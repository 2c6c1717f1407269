// Two instances of the program share the backup directory: each leaves the
// other's backups alone while the other runs, and once it has ended, however
// it ended, its backups are there to be restored.
#include "backup_support.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

namespace {

const char *const SharedDir = "TAGORA_SECOND_INSTANCE_BACKUPS";

// Another instance: this test program again, as a process of its own that
// runs the test below with its backup directory in ours. It makes one
// backup of a document of one text and runs until told to end.
class SecondInstance
{
public:
    SecondInstance(const QString &text)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(SharedDir), BackupDir);
        env.insert(QStringLiteral("TAGORA_SECOND_INSTANCE_TEXT"), text);
        env.insert(QStringLiteral("GTEST_FILTER"),
                   QStringLiteral("BackupInstances.EachLeavesTheOthersBackupsAndRestoresThoseOfEndedRuns"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        while (Backup.isEmpty() && m_process.waitForReadyRead(-1))
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("backup=")))
                    Backup = line.mid(7);
            }
        Pid = m_process.processId();
    }
    ~SecondInstance()
    {
        if (m_process.state() != QProcess::NotRunning)
            Crash();
    }
    void Crash()
    {
        m_process.kill(); // SIGKILL: nothing of it runs any more
        m_process.waitForFinished(-1);
    }
    void End()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(-1);
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    }
    QString Backup; // the path of its backup
    qint64 Pid = 0;

private:
    QProcess m_process;
};

// The body of the second instance.
void RunAsSecondInstance()
{
    Window w;
    BackupDir = qEnvironmentVariable(SharedDir);
    AddText(*w.form, qEnvironmentVariable("TAGORA_SECOND_INSTANCE_TEXT"));
    w.form->MenuItem59OnClick();
    ASSERT_EQ(DocumentBackups.size(), 1);
    std::cout << "backup=" << DocumentBackups[0].toStdString() << std::endl;
    std::string line;
    std::getline(std::cin, line); // until the first instance closes the pipe
    Modified = false;
}

} // namespace

TEST(BackupInstances, EachLeavesTheOthersBackupsAndRestoresThoseOfEndedRuns)
{
    if (qEnvironmentVariableIsSet(SharedDir)) {
        RunAsSecondInstance();
        return;
    }
    BackupWindow w;
    QDir().mkpath(BackupDir);
    SecondInstance crashed(QStringLiteral("crashed")), running(QStringLiteral("running"));
    ASSERT_FALSE(crashed.Backup.isEmpty());
    ASSERT_FALSE(running.Backup.isEmpty());
    crashed.Crash();
    const QByteArray crashedBytes = ReadWhole(crashed.Backup), runningBytes = ReadWhole(running.Backup);
    ASSERT_FALSE(crashedBytes.isEmpty());
    // Each name holds the id of the process that made it.
    EXPECT_EQ(BackupOwner(QFileInfo(crashed.Backup).fileName()), crashed.Pid);
    EXPECT_EQ(BackupOwner(QFileInfo(running.Backup).fileName()), running.Pid);

    // This run's first backup leaves both, and even too old, the running
    // instance's stays.
    AddText(*w.form, QStringLiteral("mine"));
    SetWritten(running.Backup, QDateTime::currentDateTime().addDays(-(BackupKeepDays + 1)));
    w.form->MenuItem59OnClick();
    const QString mine = DocumentBackups.value(0);
    EXPECT_EQ(ReadWhole(crashed.Backup), crashedBytes);
    EXPECT_EQ(ReadWhole(running.Backup), runningBytes);
    EXPECT_EQ(BackupOwner(QFileInfo(mine).fileName()), QCoreApplication::applicationPid());
    SetWritten(running.Backup, QDateTime::currentDateTime());

    // The crashed run's backup is offered, the running instance's is not.
    EXPECT_EQ(OfferedForRestoring(*w.form).paths, (QStringList{mine, crashed.Backup}));
    RestoreThrough(*w.form, crashed.Backup);
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("crashed")});
    EXPECT_FALSE(QFile::exists(crashed.Backup));
    w.form->MenuItem59OnClick(); // the crashed run's lock goes with its last backup
    EXPECT_FALSE(QFile::exists(BackupDir + u'/' + QString::number(crashed.Pid) + QStringLiteral(".lock")));
    EXPECT_EQ(ReadWhole(running.Backup), runningBytes);

    // Ended, the other instance's backup is offered as well.
    running.End();
    EXPECT_TRUE(OfferedForRestoring(*w.form).paths.contains(running.Backup));
    RestoreThrough(*w.form, running.Backup);
    EXPECT_EQ(ObjectTexts(*w.form), QStringList{QStringLiteral("running")});
}
