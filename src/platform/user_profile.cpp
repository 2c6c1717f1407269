#include "platform/user_profile.h"

#include "platform/profile.h"
#include "platform/text_codec.h"

#include <QStandardPaths>
#include <exception>

namespace {

QString g_override;

// The desktop's own answer for an entry, '' for entries it does not know.
// The default web browser is whatever xdg-open hands an address to: the
// program itself is the browser as far as the caller is concerned.
QString DesktopEntry(const QString &application, const QString &key)
{
    if (application == QLatin1String("WPURLDEFAULTSETTINGS") && key == QLatin1String("DefaultBrowserExe"))
        return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    return QString();
}

} // namespace

QString UserProfileFile()
{
    if (!g_override.isEmpty())
        return g_override;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tagora/user.ini");
}

void SetUserProfileFile(const QString &fileName) { g_override = fileName; }

QString ReadUserProfileString(const QString &application, const QString &key)
{
    QString value;
    try {
        value = TIniFile(UserProfileFile()).ReadString(application, key, QString());
    } catch (const std::exception &) {
        // A profile that cannot be read holds no entries.
        value.clear();
    }
    if (value.isEmpty())
        value = DesktopEntry(application, key);
    return ShortString(value);
}
