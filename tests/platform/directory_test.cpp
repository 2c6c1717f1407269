/*
 * Checks file search, deletion and directory creation in scratch directories, then the time and
 * date texts and the restart rule of the timer. The timer test needs no event loop, as it reads
 * only the state and the period.
 */
#include "platform/date_time.h"
#include "platform/directory.h"
#include "platform/timer.h"
#include "test_support.h"

TEST(Directory, FindsFilesByPatternWithoutRegardToCase)
{
    ScratchDir dir;
    // The hidden file, the name without a point and the directory f.lng must stay out. Capitals
    // sort first, so B.LNG leads the sorted list.
    for (const char *name : {"a.lng", "B.LNG", "c.Lng", ".d.lng", "e.txt", "lng"})
        dir.Write(QLatin1String(name), "x");
    QDir(dir.Path()).mkdir(QStringLiteral("f.lng"));
    QStringList found = FindFiles(dir.Path(), QStringLiteral("*.lng"));
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("B.LNG"), QStringLiteral("a.lng"), QStringLiteral("c.Lng")}));
    EXPECT_TRUE(FindFiles(dir.Path(QStringLiteral("missing")), QStringLiteral("*")).isEmpty());
}

TEST(Directory, DeletesOnlyWritableFilesAndMakesOneLevel)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("plain"), "x");
    dir.Write(QStringLiteral("ro"), "x");
    QFile::setPermissions(dir.Path(QStringLiteral("ro")), QFile::ReadOwner | QFile::ReadUser);
    EXPECT_TRUE(DeleteFile(dir.Path(QStringLiteral("plain"))));
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("plain"))));
    // POSIX lets a file be unlinked whatever its own mode, so the refusal has to come from
    // DeleteFile itself.
    EXPECT_FALSE(DeleteFile(dir.Path(QStringLiteral("ro"))));
    EXPECT_TRUE(QFile::exists(dir.Path(QStringLiteral("ro"))));
    EXPECT_FALSE(DeleteFile(dir.Path(QStringLiteral("missing"))));

    EXPECT_TRUE(CreateDirectory(dir.Path(QStringLiteral("sub"))));
    EXPECT_FALSE(CreateDirectory(dir.Path(QStringLiteral("sub")))); // exists
    EXPECT_FALSE(CreateDirectory(dir.Path(QStringLiteral("no/such")))); // one level only
    EXPECT_FALSE(DeleteFile(dir.Path(QStringLiteral("sub"))));
    EXPECT_TRUE(QFileInfo(dir.Path(QStringLiteral("sub"))).isDir());
}

TEST(DateTime, TimeTextsCarryTheSeconds)
{
    const QString t = LongTimeText(QTime(13, 5, 9));
    EXPECT_TRUE(t.contains(QStringLiteral("05")) && t.contains(QStringLiteral("09"))) << t.toStdString();
    EXPECT_FALSE(ShortDateText(QDate(2003, 12, 31)).isEmpty());
}

TEST(Timer, StartingARunningTimerKeepsItsPeriod)
{
    TTimer timer;
    timer.SetInterval(60000);
    EXPECT_FALSE(timer.Running());
    timer.Start();
    EXPECT_TRUE(timer.Running());
    timer.SetInterval(120000);
    timer.Start();
    // The 120000 set while running waits: Start on a running timer does nothing, and only Stop and
    // Start take it up.
    EXPECT_EQ(timer.interval(), 60000);
    timer.Stop();
    timer.Start();
    EXPECT_EQ(timer.interval(), 120000);
}
