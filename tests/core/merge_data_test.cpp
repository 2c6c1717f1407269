/*
 * Writes small data files into a temporary directory, opens them through MergeData and checks the
 * records and fields that come out. OpenDataFile puts the first record in place, FieldCount and
 * GetField look at the current one, and NextRecord moves on until it returns false. The reader is
 * called without an object, so its loaded file and position outlive a single test; tests that look
 * at records therefore open a file of their own first. Other tests change, remove or misname the
 * file to show when it is read again, dropped or kept, and how lists of field names are filled.
 */
#include <gtest/gtest.h>

#include "core/merge_data.h"
#include "platform/exceptions.h"
#include "test_support.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// Every file gets a name of its own: the reader keeps a file loaded for as
// long as the same name is opened.
class MergeDataTest : public ::testing::Test
{
protected:
    // The file is closed, and its bytes are written out, when f goes out of scope, so the returned
    // name can be opened right away.
    QString Write(const QByteArray &bytes)
    {
        const QString name = dir.filePath(QStringLiteral("data%1.csv").arg(++count));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return name;
    }
    // A record without fields gives an empty list, which differs from the list {""} of a record
    // with one empty field.
    static QStringList CurrentFields()
    {
        QStringList fields;
        for (int i = 0; i < MergeData::FieldCount(); ++i)
            fields.append(MergeData::GetField(i));
        return fields;
    }
    // The fields of the current record and of every record after it.
    static QList<QStringList> RemainingRecords()
    {
        // The current record is taken before the first NextRecord, so the result has at least one
        // entry: with no record at all it is {{}}. Afterwards the reader stands past the end.
        QList<QStringList> records{CurrentFields()};
        while (MergeData::NextRecord())
            records.append(CurrentFields());
        return records;
    }

    // The directory is new for each test and is deleted with its files afterwards, so count may
    // start again at 0 without a full name coming back.
    QTemporaryDir dir;
    int count = 0;
};

struct LineCase
{
    // Raw bytes up to the first NUL, since the encoding is part of what is tested. A literal is
    // split after a \x escape where the next letter would be read as another hex digit, as in
    // "\x9F" "e".
    const char *line;
    QStringList fields; // as GetField gives them
};

TEST_F(MergeDataTest, SplitsALineIntoFields)
{
    // Quotes only switch off splitting at commas and are dropped, so "a""b" gives ab, without a
    // quote inside. What follows the last comma is a field only if it holds a character other than
    // a quote: "a,b," has two fields, while the blanks ending "  a  , b ,   " make a third,
    // trimmed to nothing. Trimming takes control characters such as \x01 too.
    const QList<LineCase> cases = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b"}},
        {",", {""}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"a\"b,c\"d", {"ab,cd"}},
        {"\"a\"\"b\",c", {"ab", "c"}},
        {"\"\"", {}},
        {"\"a,b", {"a,b"}},
        {"\"a,b\",\"", {"a,b"}},
        {"  a  , b ,   ", {"a", "b", ""}},
        {"\ta\x01,x y", {"a", "x y"}},
        {"Gr\xC3\xBC\xC3\x9F" "e,Zo\xC3\xAB", {u"Grüße"_qs, u"Zoë"_qs}},   // UTF-8
        {"Gr\x81\xE1" "e,\x94", {u"Grüße"_qs, u"ö"_qs}},                  // code page 850
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.line);
        // The second line shows that an open quote ends with its line: after "a,b the record "end"
        // must still be found.
        MergeData::OpenDataFile(Write(QByteArray(c.line) + "\nend"));
        EXPECT_EQ(CurrentFields(), c.fields);
        EXPECT_EQ(MergeData::FieldCount(), c.fields.size());
        ASSERT_TRUE(MergeData::NextRecord());
        EXPECT_EQ(CurrentFields(), QStringList{"end"});
        EXPECT_FALSE(MergeData::NextRecord());
    }
}

TEST_F(MergeDataTest, ALineEndsAtCrLfCrLfOrCtrlZ)
{
    // CR LF counts as one line end, and \x1A ends a line but not the file, so the e behind it is
    // still read. The second case shows that a line end at the end of the file adds no record.
    const struct
    {
        QByteArray bytes;
        QList<QStringList> records;
    } cases[] = {
        {"a\r\nb\rc\nd\x1A" "e", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {"a,b\r\n", {{"a", "b"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        MergeData::OpenDataFile(Write(c.bytes));
        EXPECT_EQ(RemainingRecords(), c.records);
    }
}

// A spreadsheet's "Unicode text" is UTF-16 with a byte order mark; the mark
// decides how the whole file is read, and is no part of the first field.
TEST_F(MergeDataTest, AByteOrderMarkTellsHowTheFileIsRead)
{
    // The text has a comma inside quotes and a character outside the 16-bit range, which takes two
    // units in UTF-16 and four bytes in UTF-8.
    const QString text = u"Name,Stra\u00DFe\r\n\"M\u00FCller, \U0001F600\",K\u00F6ln\n\u00E9\x1A" "end"_qs;
    const QList<QStringList> records = {
        {"Name", u"Stra\u00DFe"_qs}, {u"M\u00FCller, \U0001F600"_qs, u"K\u00F6ln"_qs}, {u"\u00E9"_qs}, {"end"}};
    // encode() returns a proxy that converts when it is assigned, so the explicit QByteArray makes
    // it do its work while the encoder still exists.
    const auto withMark = [&text](QStringConverter::Encoding e) {
        QStringEncoder encoder(e, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    const struct
    {
        const char *name;
        // Cases with NUL bytes need an explicit length, as a plain literal would stop at the first
        // one. In the cut file the odd last byte c is half a UTF-16 unit and becomes U+FFFD.
        // Without a mark, N\0a\0m\0e\0 is valid UTF-8 of eight characters; the NUL at its end is
        // trimmed off and the three inside stay, which leaves seven.
        QByteArray bytes;
        QList<QStringList> records;
    } cases[] = {
        {"UTF-16 LE", withMark(QStringConverter::Utf16LE), records},
        {"UTF-16 BE", withMark(QStringConverter::Utf16BE), records},
        {"UTF-8", withMark(QStringConverter::Utf8), records},
        // With a mark, a byte that is not UTF-8 is not read as code page 850.
        {"UTF-8, one byte wrong", "\xEF\xBB\xBFName,K\xF6ln", {{"Name", u"K\uFFFDln"_qs}}},
        // A UTF-16 file cut in the middle of a character.
        {"UTF-16 LE, cut", QByteArray("\xFF\xFE" "a\0,\0b\0", 8) + 'c', {{"a", u"b\uFFFD"_qs}}},
        {"only the mark", "\xFF\xFE", {{}}},
        // Without a mark nothing is guessed: UTF-8 when valid, else code page 850.
        {"UTF-16 without a mark", QByteArray("N\0a\0m\0e\0", 8), {{QString::fromUtf8("N\0a\0m\0e", 7)}}},
        {"code page 850", "\x94l", {{u"\u00F6l"_qs}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MergeData::OpenDataFile(Write(c.bytes));
        EXPECT_EQ(RemainingRecords(), c.records);
        // The field names of a header line come from the same decoding.
        QStringList names;
        // RemainingRecords has left the reader past the end, so the names match only if this call
        // goes back to the first record.
        MergeData::LoadFieldNames(MergeData::DataFileName(), QString(), names, true);
        EXPECT_EQ(names, c.records.first());
    }
}

TEST_F(MergeDataTest, EmptyFileHasNoRecords)
{
    // An empty file opens without an exception; it just has no current record.
    MergeData::OpenDataFile(Write(""));
    EXPECT_EQ(MergeData::FieldCount(), 0);
    EXPECT_EQ(MergeData::GetField(0), QString());
    EXPECT_FALSE(MergeData::NextRecord());
}

TEST_F(MergeDataTest, FieldsOutsideTheRecordAreEmpty)
{
    MergeData::OpenDataFile(Write("a,b,c\n"));
    EXPECT_EQ(MergeData::GetField(5), QString());
    // Three fields have the indexes 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(MergeData::GetField(3), QString());
    EXPECT_EQ(MergeData::GetField(-1), QString());
    EXPECT_EQ(MergeData::GetField(2), "c");

    EXPECT_FALSE(MergeData::NextRecord());
    EXPECT_EQ(MergeData::FieldCount(), 0);
    EXPECT_EQ(MergeData::GetField(0), QString());
    EXPECT_FALSE(MergeData::NextRecord()); // and stays past the end
    EXPECT_EQ(MergeData::FieldCount(), 0);
}

TEST_F(MergeDataTest, BlankLinesAreNoRecords)
{
    // In "a\r\r\nb\n\r" the first CR ends a, the CR LF ends a blank line, and the last CR ends
    // another. Blank lines are skipped on opening too: in the third case Name is the first record
    // although two empty lines stand before it.
    const struct
    {
        QByteArray bytes;
        QList<QStringList> records;
    } cases[] = {
        {"a\n\nb\n", {{"a"}, {"b"}}},
        {"a\r\r\nb\n\r", {{"a"}, {"b"}}},
        {"\r\n\r\nName\r\n \t \r\nAda\r\n\r\n", {{"Name"}, {"Ada"}}},
        {"\"\"\n,\n", {{}, {""}}}, // quotes or a separator make a record, with or without fields
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        MergeData::OpenDataFile(Write(c.bytes));
        // FieldCount cannot tell a record without fields from no record: the line "" has 0 fields
        // and is still a record. HasRecord makes the difference.
        EXPECT_TRUE(MergeData::HasRecord());
        EXPECT_EQ(RemainingRecords(), c.records);
        EXPECT_FALSE(MergeData::HasRecord());
    }
    for (const QByteArray &blank : {QByteArray(""), QByteArray("\r\n"), QByteArray("\n \n\t\r\n\x1A")}) {
        MergeData::OpenDataFile(Write(blank));
        EXPECT_FALSE(MergeData::HasRecord());
        EXPECT_EQ(MergeData::FieldCount(), 0);
        EXPECT_FALSE(MergeData::NextRecord());
    }
}

// A time in whole seconds, which every file system keeps as it is.
const QDateTime Noon = QDateTime(QDate(2024, 5, 17), QTime(12, 0));

// The time is set after closing, because writing would move it to the present again.
void Rewrite(const QString &name, const QByteArray &bytes, const QDateTime &modified = Noon)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    SetWritten(name, modified);
}

TEST_F(MergeDataTest, OpeningTheLoadedFileAgainReadsItWhenItChanged)
{
    // Size and modification time decide, not the content: "six\nten\n" has the same 8 bytes in
    // length as "one\ntwo\n", so with an equal time the old records stay. Any other time counts as
    // a change, an earlier one as well.
    const struct
    {
        const char *what;
        QByteArray now;
        int seconds; // the modification time moved by
        QStringList records;
    } cases[] = {
        {"unchanged", "one\ntwo\n", 0, {"one", "two"}},
        {"the same size and time", "six\nten\n", 0, {"one", "two"}},
        {"another size", "three\n", 0, {"three"}},
        {"another time", "six\nten\n", 5, {"six", "ten"}},
        {"an earlier time", "six\nten\n", -5, {"six", "ten"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = Write("one\ntwo\n");
        SetWritten(name, Noon);
        MergeData::OpenDataFile(name);
        // Leaving the first record shows that opening again goes back to it, even when the file is
        // not read anew.
        ASSERT_TRUE(MergeData::NextRecord());
        Rewrite(name, c.now, Noon.addSecs(c.seconds));

        MergeData::OpenDataFile(name);
        EXPECT_EQ(MergeData::DataFileName(), name);
        QStringList records;
        for (const QStringList &r : RemainingRecords())
            records += r;
        EXPECT_EQ(records, c.records);
        MergeData::FirstRecord();
        EXPECT_EQ(MergeData::GetField(0), c.records.first());
    }
}

TEST_F(MergeDataTest, ALoadedFileThatHasGoneIsForgotten)
{
    const QString name = Write("one\ntwo\n");
    MergeData::OpenDataFile(name);
    ASSERT_TRUE(MergeData::NextRecord());
    QFile::remove(name);

    // The name is that of the loaded file, so the failure also drops its records; failing on
    // another name keeps them, as the next test shows.
    EXPECT_THROW(MergeData::OpenDataFile(name), EStreamError);
    // Nothing of the old file is left to print from.
    EXPECT_FALSE(MergeData::HasRecord());
    EXPECT_EQ(MergeData::FieldCount(), 0);
    EXPECT_FALSE(MergeData::NextRecord());
    MergeData::FirstRecord();
    EXPECT_EQ(MergeData::FieldCount(), 0);
    QStringList list{"old"};
    // The list is emptied before the exception leaves, so no old names remain in it.
    EXPECT_THROW(MergeData::LoadFieldNames(name, "", list, true), EStreamError);
    EXPECT_TRUE(list.isEmpty());

    // Back again, it is read again.
    Rewrite(name, "back\n");
    MergeData::OpenDataFile(name);
    EXPECT_EQ(MergeData::GetField(0), "back");
}

TEST_F(MergeDataTest, AFileThatCannotBeReadRaisesAndKeepsTheLoadedOne)
{
    const QString name = Write("one\ntwo\n");
    MergeData::OpenDataFile(name);
    // Standing on the second record shows that a refused file leaves the position alone, not just
    // the data.
    ASSERT_TRUE(MergeData::NextRecord());

    // A FIFO and a link to /dev/zero, named in a document, are refused at once.
    ScratchDir scratch;
    const QString fifo = scratch.MakeFifo("fifo.csv"), zero = scratch.LinkToZero("zero.csv");
    // Opening a FIFO that has no writer would block, and /dev/zero has no end, so a reader that
    // tried them would hang here.
    for (const QString &bad : {dir.filePath("missing.csv"), dir.path(), QString(), fifo, zero}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(MergeData::OpenDataFile(bad), EStreamError);
        EXPECT_EQ(MergeData::DataFileName(), name);
        EXPECT_EQ(MergeData::GetField(0), "two");
    }
}

TEST_F(MergeDataTest, SplitsFieldNames)
{
    // Names follow other rules than data lines: the separator is a semicolon, blanks stay, and a
    // separator at the end adds an empty name, so "a;b;" gives three where the data line "a,b,"
    // gives two. An empty text gives no name at all.
    const struct
    {
        const char *names;
        QStringList list;
    } cases[] = {
        {"Name;Street;City", {"Name", "Street", "City"}},
        {"a;;c", {"a", "", "c"}},
        {"a;b;", {"a", "b", ""}},
        {";", {"", ""}},
        {"", {}},
        {" a ", {" a "}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.names);
        // The old entry shows that the list is replaced, not added to.
        QStringList list{"old"};
        MergeData::FillFieldNames(c.names, list, false);
        EXPECT_EQ(list, c.list);
    }
    // the last name ends at the end of a full-length text
    QStringList list;
    // 250 characters and the five of ";abcd" make 255.
    const QString full = QString(250, u'x') + ";abcd";
    MergeData::FillFieldNames(full, list, false);
    EXPECT_EQ(list, (QStringList{QString(250, u'x'), "abcd"}));
}

TEST_F(MergeDataTest, FieldNamesFromTheDataAreTheTrimmedFieldsOfTheCurrentRecord)
{
    MergeData::OpenDataFile(Write(" Name , Street,City\nx,y,z\n"));
    QStringList list{"old"};
    // With true the text is ignored and the names come from the record that is current, so a file
    // has to be open and standing on its header line.
    MergeData::FillFieldNames("ignored;names", list, true);
    EXPECT_EQ(list, (QStringList{"Name", "Street", "City"}));
}

TEST_F(MergeDataTest, LoadFieldNamesOpensTheFileOnlyForNamesFromTheData)
{
    const QString name = Write("Name,Street\nx,y\n");
    MergeData::OpenDataFile(name);
    ASSERT_TRUE(MergeData::NextRecord());

    QStringList list{"old"};
    // With false the file name is not used, so a missing file does no harm.
    MergeData::LoadFieldNames(dir.filePath("missing.csv"), "A;B", list, false);
    EXPECT_EQ(list, (QStringList{"A", "B"}));
    EXPECT_EQ(MergeData::GetField(0), "x"); // still on the second line

    MergeData::LoadFieldNames(name, "A;B", list, true);
    EXPECT_EQ(list, (QStringList{"Name", "Street"}));
    EXPECT_EQ(MergeData::GetField(0), "Name"); // back on the first line

    EXPECT_THROW(MergeData::LoadFieldNames(dir.filePath("missing.csv"), "A", list, true), EStreamError);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(MergeDataTest, LinesAreReadWhole)
{
    // A line far beyond 255 characters, with the line end behind it still found.
    QByteArray longLine(300, 'x');
    longLine += ",y";
    QByteArray huge(4 * 1024 * 1024, 'z');
    QByteArray umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "\xC3\xBC"; // UTF-8 to the end of the line, not only in its first bytes
    // The third line opens a quote that is not closed, so its 400 commas are one field. The
    // umlauts are 600 bytes that must become 300 characters.
    MergeData::OpenDataFile(Write(longLine + "\n" + huge + "\n" + "\"" + QByteArray(400, ',') + "\n" + umlauts +
                                  "\nlast"));
    EXPECT_EQ(CurrentFields(), (QStringList{QString(300, u'x'), "y"}));
    ASSERT_TRUE(MergeData::NextRecord());
    EXPECT_EQ(CurrentFields(), QStringList{QString(huge)});
    ASSERT_TRUE(MergeData::NextRecord());
    EXPECT_EQ(CurrentFields(), QStringList{QString(400, u',')});
    ASSERT_TRUE(MergeData::NextRecord());
    EXPECT_EQ(CurrentFields(), QStringList{QString(300, u'ü')});
    ASSERT_TRUE(MergeData::NextRecord());
    EXPECT_EQ(CurrentFields(), QStringList{"last"});
    EXPECT_FALSE(MergeData::NextRecord());
}

TEST_F(MergeDataTest, BinaryDataIsSplitLikeText)
{
    QByteArray bytes;
    // A fixed pattern instead of random bytes, so that a failure can be repeated; the largest
    // product, 4095 * 7919, still fits an int.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 7919) >> 3));
    bytes.append('\0');
    MergeData::OpenDataFile(Write(bytes));
    int records = 1;
    qsizetype characters = 0;
    while (MergeData::NextRecord()) {
        ++records;
        for (int i = 0; i < MergeData::FieldCount(); ++i)
            characters += MergeData::GetField(i).size();
    }
    EXPECT_GT(records, 1);
    // No decoding gives more UTF-16 units than there are bytes, so a larger sum would mean that
    // text was read twice or from outside the file. The first record is not in the sum.
    EXPECT_LE(characters, bytes.size());
    EXPECT_EQ(MergeData::FieldCount(), 0);
}

TEST_F(MergeDataTest, WalksManyRecords)
{
    QByteArray bytes;
    const int n = 50000;
    for (int i = 0; i < n; ++i)
        bytes += QByteArray::number(i) + ",\"r" + QByteArray::number(i) + "\"\r\n";
    MergeData::OpenDataFile(Write(bytes));
    int i = 0;
    do {
        // ASSERT stops at the first wrong record, where EXPECT could report 50000 of them.
        ASSERT_EQ(MergeData::GetField(0), QString::number(i));
        ASSERT_EQ(MergeData::GetField(1), "r" + QString::number(i));
        ++i;
    } while (MergeData::NextRecord());
    EXPECT_EQ(i, n);
}

} // namespace
