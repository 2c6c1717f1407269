#pragma once
// The user's profile: settings that belong to the user rather than to one
// program, as applications holding named string entries. Here it is a profile
// file of this program's own in the user's configuration folder; the few
// entries that the desktop itself knows (the web browser) are taken from the
// desktop while the file does not name them.
#include <QString>

// The entry Key of Application, at most 255 characters; '' when there is none.
QString ReadUserProfileString(const QString &application, const QString &key);

// The profile file: "tagora/user.ini" in the user's configuration folder.
// Tests point it elsewhere; '' restores the usual place.
QString UserProfileFile();
void SetUserProfileFile(const QString &fileName);
