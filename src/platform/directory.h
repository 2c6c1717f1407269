#pragma once
// Directory services in the manner of the platform the program's files come
// from: names matched without regard to case, read-only files protected.
#include <QString>
#include <QStringList>

// The files of Dir whose names match Pattern ("*.lng") without regard to
// case, hidden ones included, in the order the directory yields them. Sub-
// directories and names beginning with "." are left out.
QStringList FindFiles(const QString &dir, const QString &pattern);
// Creates the directory Path, one level; false when it is not made (it
// exists already, or its parent is missing or unwritable).
bool CreateDirectory(const QString &path);
// Deletes the file Path; false when nothing was deleted. A directory and a
// read-only file (one its owner may not write) are not deleted.
bool DeleteFile(const QString &path);
