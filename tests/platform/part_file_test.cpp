/*
 * Checks that replacing a file is all or nothing: either the new bytes stand under the name, or
 * the old ones stay and a cause is reported. WriteWholeFile, PartFile used directly, and the
 * settings file written through TIniFile are each put to this. Folder listings include hidden
 * files, so a part file left behind would be seen. The full-disk tests depend on their order:
 * write the old contents, fill the disk, try to write, free the disk, then read back.
 */
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/part_file.h"
#include "platform/profile.h"
#include "test_support.h"

#include <QIODevice>

TEST(PartFile, AWholeWriteReplacesTheFileAndKeepsItsPermissions)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("f.dat"), "old");
    QFile::setPermissions(dir.Path(QStringLiteral("f.dat")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Starts with a text of its own, so the check after the write shows that success leaves the
    // cause alone.
    QString cause = QStringLiteral("untouched");
    EXPECT_TRUE(WriteWholeFile(dir.Path(QStringLiteral("f.dat")), "new bytes", cause));
    EXPECT_EQ(cause, QStringLiteral("untouched"));
    EXPECT_EQ(dir.Read(QStringLiteral("f.dat")), QByteArray("new bytes"));
    // Only the owner flags were set, but on Unix Qt also reports what the current user may do,
    // hence the two User flags.
    EXPECT_EQ(QFile::permissions(dir.Path(QStringLiteral("f.dat"))), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.dat"});
}

TEST(PartFile, ANameAsLongAsTheSystemAllowsIsWrittenUnderThatName)
{
    // The part file beside it cannot carry its whole name and more.
    ScratchDir dir;
    // The usual limit of 255 counts bytes, not characters. The second name has 128 characters, but
    // in UTF-8 the accented letter takes two bytes: 127 * 2 + 1 = 255.
    for (const QString &name : {QString(255, u'n'), QString(127, u'\u00E9') + u'x'}) {
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        QString cause;
        EXPECT_TRUE(WriteWholeFile(dir.Path(name), "whole", cause)) << cause.toStdString();
        EXPECT_EQ(dir.Read(name), QByteArray("whole"));
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // Removed so that the next round's listing holds its own file only.
        QFile::remove(dir.Path(name));
    }
}

TEST(PartFile, OnAFullDiskTheOldFileStaysAndTheCauseIsTheSystems)
{
    ScratchDir dir;
    FullDisk disk(dir.Path(QStringLiteral("disk")));
    const QByteArray old("[Sysconfig]\nGridSize=7\n\n");
    {
        // The inner scope closes the file, which writes out its buffer while the disk still has
        // room.
        QFile f(disk.Path(QStringLiteral("f.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    disk.Fill();
    // Small enough to sit in a write buffer, and large enough to be cut.
    for (const QByteArray &bytes : {QByteArray(100, 'a'), QByteArray(300000, 'b')}) {
        QString cause;
        // Bytes held in a buffer can seem written until they are flushed, so the refusal has to
        // cover that later step too.
        EXPECT_FALSE(WriteWholeFile(disk.Path(QStringLiteral("f.dat")), bytes, cause)) << bytes.size();
        EXPECT_EQ(cause, disk.Cause()) << bytes.size();
        EXPECT_EQ(disk.Files(), QStringList{"f.dat"}) << bytes.size();
    }
    disk.Free();
    QFile f(disk.Path(QStringLiteral("f.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
}

TEST(PartFile, AFileWithoutItsTrailerIsNotTakenForWhole)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("doc.pdf"), "older");
    // The first bytes have a line end after the trailer, so Commit must accept it without its
    // being the very last byte. The others lack it, one cut short and one empty.
    for (const auto &[bytes, whole] : {std::pair{QByteArray("%PDF-1.4\n...\n%%EOF\n"), true},
                                       std::pair{QByteArray("%PDF-1.4\n...\nstartxref"), false},
                                       std::pair{QByteArray(), false}}) {
        PartFile part(dir.Path(QStringLiteral("doc.pdf")));
        ASSERT_TRUE(part.Open());
        part.Device().write(bytes);
        EXPECT_EQ(part.Commit("%%EOF"), whole) << bytes.constData();
        EXPECT_EQ(dir.Read(QStringLiteral("doc.pdf")), whole ? bytes : QByteArray("older"));
        EXPECT_EQ(part.Error().isEmpty(), whole);
        // Listed while part still exists, so the part file has to be gone once Commit returns,
        // whether it accepted or refused, and not just after the destructor.
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.pdf"});
        // Undoes an accepted write, so the next round can again tell old contents from new.
        dir.Write(QStringLiteral("doc.pdf"), "older");
    }
}

TEST(PartFile, AFolderThatCannotHoldTheFileSaysWhy)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("plain"), "a file, not a folder");
    QString cause;
    // The path leads through a plain file as if it were a folder, which the system refuses with
    // ENOTDIR.
    EXPECT_FALSE(WriteWholeFile(dir.Path(QStringLiteral("plain/f.dat")), "x", cause));
    EXPECT_EQ(cause, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
}

// The profile is written whole on every change: a full disk must not cost the
// profile that is there, and the refusal says what the disk said.
TEST(Profile, AFullDiskKeepsTheOldProfileAndSaysWhy)
{
    ScratchDir dir;
    FullDisk disk(dir.Path(QStringLiteral("disk")));
    const QString name = disk.Path(QStringLiteral("tagora.INI"));
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("Sysconfig"), QStringLiteral("GridSize"), QStringLiteral("7"));
    // The raw bytes are compared, not the value read back, so damage elsewhere in the file would
    // show as well.
    QByteArray before;
    ASSERT_TRUE(ReadWholeFile(name, before));
    disk.Fill();
    try {
        ini.WriteString(QStringLiteral("Sysconfig"), QStringLiteral("GridSize"), QStringLiteral("8"));
        // Records the failure without leaving the test, so the disk is still freed below.
        ADD_FAILURE() << "the write was taken as done";
    } catch (const EStreamError &e) {
        // Only the two ends of the message are fixed: what failed and for which file, then the
        // system's cause.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot write settings file ") + name))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(disk.Cause())) << e.Message().toStdString();
    }
    disk.Free();
    QByteArray after;
    ASSERT_TRUE(ReadWholeFile(name, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(disk.Files(), QStringList{"tagora.INI"});
}
