/*
 * Checks how ReadUserProfileString finds an entry: from the profile file first, and for the
 * browser entry alone from an xdg-open program on the search path. Each test builds a UserProfile,
 * which points the profile file name and PATH into a scratch folder, so the machine's own settings
 * cannot affect the results. Both are process-wide, and the destructor sets them again when the
 * test ends.
 */
#include "platform/user_profile.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

namespace {

const QString Browser = QStringLiteral("WPURLDEFAULTSETTINGS");
const QString BrowserExe = QStringLiteral("DefaultBrowserExe");

// A user profile in a scratch folder, and a search path of that folder alone.
struct UserProfile
{
    ScratchDir dir;
    // Read as a member initializer, so the old value is saved before the constructor body replaces
    // PATH.
    QByteArray oldPath = qgetenv("PATH");
    UserProfile()
    {
        SetUserProfileFile(dir.Path(QStringLiteral("user.ini")));
        qputenv("PATH", dir.Path(QStringLiteral("bin")).toLocal8Bit());
    }
    ~UserProfile()
    {
        SetUserProfileFile(QString());
        qputenv("PATH", oldPath);
    }
    void Profile(const QByteArray &text) { dir.Write(QStringLiteral("user.ini"), text); }
    QString DesktopOpener()
    {
        QDir().mkpath(dir.Path(QStringLiteral("bin")));
        const QString opener = dir.Path(QStringLiteral("bin/xdg-open"));
        dir.Write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\n");
        // A plain written file is not executable; the owner's execute bit makes the script a
        // program that a path search can accept.
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return opener;
    }
};

} // namespace

TEST(UserProfile, EntriesOfTheProfileFile)
{
    UserProfile u;
    u.Profile("[WPURLDEFAULTSETTINGS]\nDefaultBrowserExe=/opt/web/bin/browser --new-window\n"
              "[Other]\nKey=" + QByteArray(300, 'x') + "\n");
    EXPECT_EQ(ReadUserProfileString(Browser, BrowserExe), QStringLiteral("/opt/web/bin/browser --new-window"));
    // The value of 300 characters comes back cut to 255.
    EXPECT_EQ(ReadUserProfileString(QStringLiteral("Other"), QStringLiteral("Key")), QString(255, u'x'));
    EXPECT_EQ(ReadUserProfileString(QStringLiteral("Other"), QStringLiteral("Missing")), QString());
    EXPECT_EQ(ReadUserProfileString(QStringLiteral("Missing"), QStringLiteral("Key")), QString());
}

TEST(UserProfile, TheDesktopNamesTheBrowserWhenTheProfileDoesNot)
{
    UserProfile u;
    EXPECT_EQ(ReadUserProfileString(Browser, BrowserExe), QString()); // no file, no opener
    const QString opener = u.DesktopOpener();
    EXPECT_EQ(ReadUserProfileString(Browser, BrowserExe), opener);
    // An entry that is present but empty counts as missing, so the opener is still the answer.
    u.Profile("[WPURLDEFAULTSETTINGS]\nDefaultBrowserExe=\n");
    EXPECT_EQ(ReadUserProfileString(Browser, BrowserExe), opener);
    u.Profile("[WPURLDEFAULTSETTINGS]\nDefaultBrowserExe=/usr/bin/mybrowser\n");
    EXPECT_EQ(ReadUserProfileString(Browser, BrowserExe), QStringLiteral("/usr/bin/mybrowser"));
    // Only the browser entry has a desktop answer.
    EXPECT_EQ(ReadUserProfileString(Browser, QStringLiteral("DefaultWorkingDir")), QString());
}

TEST(UserProfile, AProfileThatCannotBeReadHoldsNothing)
{
    UserProfile u;
    // The path exists but cannot be opened as a file, and no opener was made, so even the browser
    // entry comes back empty.
    QDir().mkpath(u.dir.Path(QStringLiteral("user.ini"))); // a folder where the file should be
    EXPECT_EQ(ReadUserProfileString(Browser, BrowserExe), QString());
    EXPECT_EQ(ReadUserProfileString(QStringLiteral("Other"), QStringLiteral("Key")), QString());
}
