/*
 * Checks that files are found without regard to case and read byte for byte, and that names which
 * are no regular file are refused.
 */
#include "platform/files.h"
#include "test_support.h"

TEST(Files, OpensOnlyRegularFilesAndReadsThemWhole)
{
    ScratchDir dir;
    dir.Write(QStringLiteral("Plain.TXT"), "abc\r\n");
    QDir(dir.Path()).mkdir(QStringLiteral("folder"));
    const QString fifo = dir.MakeFifo(QStringLiteral("fifo"));
    const QString zero = dir.LinkToZero(QStringLiteral("zero"));

    QByteArray data;
    EXPECT_TRUE(ReadWholeFile(dir.Path(QStringLiteral("plain.txt")), data));
    EXPECT_EQ(data, QByteArray("abc\r\n"));
    // A plain open of a FIFO for reading waits for a writer, so refusal must come without that
    // wait. The caller's data stays untouched on failure.
    for (const QString &name : {fifo, zero, dir.Path(QStringLiteral("folder")), dir.Path(QStringLiteral("missing")), QString()}) {
        QByteArray none("kept");
        EXPECT_FALSE(ReadWholeFile(name, none)) << name.toStdString();
        EXPECT_EQ(none, QByteArray("kept"));
        QFile f;
        EXPECT_FALSE(OpenRegularFile(f, name)) << name.toStdString();
        EXPECT_FALSE(f.isOpen());
    }
    QFile f;
    ASSERT_TRUE(OpenRegularFile(f, dir.Path(QStringLiteral("Plain.TXT"))));
    EXPECT_EQ(f.size(), 5);
    EXPECT_EQ(f.readAll(), QByteArray("abc\r\n"));
}
