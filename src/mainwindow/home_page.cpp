// The Info menu's home page entry: the user's web browser shows the
// program's home page.
#include "mainwindow/main_window.h"

#include "platform/child_program.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/user_profile.h"

#include <QFileInfo>
#include <QUrl>

QString TForm1::HomePageAddress() const
{
    // Without an address of the user's own, the page about the program that
    // comes with it in the data folder.
    const QString own =
        IniFile ? IniFile->ReadString(QStringLiteral("Sysconfig"), QStringLiteral("HomePage"), QString()) : QString();
    if (!own.isEmpty())
        return own;
    const QString page = QFileInfo(FindFileNoCase(QStringLiteral("tagora.html"))).absoluteFilePath();
    return QUrl::fromLocalFile(page).toString();
}

void TForm1::MenuItem37OnClick()
{
    const QString browser =
        ReadUserProfileString(QStringLiteral("WPURLDEFAULTSETTINGS"), QStringLiteral("DefaultBrowserExe"));
    // The profile names the program and nothing else; the address is its one
    // argument. A browser that cannot be started is not reported.
    RunChildProgram(browser, {HomePageAddress()});
}
