#pragma once
// File names as the program's files know them: found on disk without regard
// to case, since the files come from a platform where case did not count.
#include <QByteArray>
#include <QString>

// Name as it stands when such a file exists, else the first entry of its
// folder whose name matches without regard to case, else Name unchanged.
QString FindFileNoCase(const QString &name);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const QString &name, QByteArray &data);
