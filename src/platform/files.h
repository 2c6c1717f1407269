#pragma once
// File names as the program's files know them: found on disk without regard
// to case, since the files come from a platform where case did not count.
// Files named by a user or by a document may be anything: a FIFO would block
// open() for ever and /dev/zero never ends, so every reader opens through
// OpenRegularFile and reads no more than the size it found once open.
#include <QByteArray>
#include <QString>

class QFile;

// Name as it stands when such a file exists, else the first entry of its
// folder whose name matches without regard to case, else Name unchanged.
QString FindFileNoCase(const QString &name);
// Opens Name (as it stands) read-only without blocking; true only when what
// was opened is a regular file. File then reads in blocking mode as usual, and
// File.size() is the size it had when opened.
bool OpenRegularFile(QFile &file, const QString &name);
// Reads the whole regular file Name (as it stands), bounded by the size it had
// once open; false when it is not a regular file or cannot be read.
bool ReadRegularFile(const QString &name, QByteArray &data);
// The same for a file found without regard to case.
bool ReadWholeFile(const QString &name, QByteArray &data);
