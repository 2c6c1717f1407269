/*
 * Checks how a label template becomes a fixed-size binary record and how a file of such records is
 * read, sorted and replaced. The tests build up in layers: the ten-byte floating-point form first,
 * then one record with its name field, then whole files in a temporary directory. Expected bytes
 * are written out by hand or joined from EncodeExtended, whose own output is pinned by the first
 * tests. File tests store records in a sorted list, write it, read it back and compare by bytes or
 * by names, so they rely on StoreTemplate and ReadTemplates using the same order.
 */
#include <gtest/gtest.h>

#include "printing/template_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace {

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

// Each field gets a different value, so two fields swapped in the record would change its bytes.
// 38.1 has no exact binary form and so needs the full precision of long double.
TTemplateRec MakeRec(const QString &name, long double top = 10.5L)
{
    TTemplateRec r;
    r.Name = name;
    r.TopMargen = top;
    r.LeftMargen = 4.75L;
    r.HorizonSpace = 2.5L;
    r.VerticalSpace = 0;
    r.LHeight = 38.1L;
    r.Lwidth = 63.5L;
    r.HNumber = 3;
    r.VNumber = 7;
    return r;
}

// The bytes a file should hold for this list: the records end to end in list order, with no header
// and nothing between them.
QByteArray Bytes(const QList<TtemplateObject> &list)
{
    QByteArray bytes;
    for (const TtemplateObject &t : list)
        bytes += EncodeTemplateRec(t.TEMPLATE);
    return bytes;
}

QStringList Names(const QList<TtemplateObject> &list)
{
    QStringList names;
    for (const TtemplateObject &t : list)
        names.append(t.TEMPLATE.Name);
    return names;
}

// A file that cannot be opened gives a marker text, so a comparison can tell it from an empty
// file.
QByteArray ReadFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT_TRUE returns from this helper only; the calling test goes on, with its failure
// recorded.
void WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(ExtendedTest, EncodesTheX87Form)
{
    const struct
    {
        long double value;
        const char *hex; // significand, then sign and exponent, little-endian
    } cases[] = {
        {0.0L, "00000000000000000000"},
        {-0.0L, "00000000000000000080"},
        {1.0L, "0000000000000080ff3f"},
        {-2.0L, "000000000000008000c0"},
        {63.5L, "00000000000000fe0440"},
        {0.5L, "0000000000000080fe3f"},
        {std::numeric_limits<long double>::denorm_min(), "01000000000000000000"},
        {std::numeric_limits<long double>::min(), "00000000000000800100"},
        {std::numeric_limits<long double>::max(), "fffffffffffffffffe7f"},
        {std::numeric_limits<long double>::infinity(), "0000000000000080ff7f"},
        {-std::numeric_limits<long double>::infinity(), "0000000000000080ffff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(EncodeExtended(c.value).toHex(), QByteArray(c.hex));
        const long double back = DecodeExtended(Hex(c.hex));
        EXPECT_EQ(back, c.value);
        // Zero and negative zero compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
    // NaN equals nothing, itself included, so it cannot stand in the table above.
    EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(std::numeric_limits<long double>::quiet_NaN()))));
}

TEST(ExtendedTest, RoundTripsBitForBit)
{
    // Literals without the L suffix are rounded to double first, so 38.1 and 38.1L are different
    // values where long double is wider. The last three lie outside the normal range of a double,
    // and two of them are denormal even as long double.
    const long double values[] = {63.5L, 38.1L, 0.1L, 1e-5L, 38.1, 0.1, 1e-5, 25.4L / 3, -297.0L,
                                  1e4000L, 3e-4940L, std::numeric_limits<long double>::min() / 3};
    for (long double v : values) {
        SCOPED_TRACE(double(v));
        const QByteArray bytes = EncodeExtended(v);
        // Asserted, not expected, because the memcmp below reads this many bytes. A long double in
        // memory can be larger than its ten value bytes, and the padding is left out of the
        // comparison.
        ASSERT_EQ(bytes.size(), ExtendedSize);
        EXPECT_EQ(DecodeExtended(bytes), v);
        EXPECT_EQ(EncodeExtended(DecodeExtended(bytes)), bytes);
#if defined(__x86_64__) || defined(__i386__)
        // Here long double is the x87 form itself.
        EXPECT_EQ(std::memcmp(bytes.constData(), &v, ExtendedSize), 0);
#endif
    }
}

TEST(ExtendedTest, RefusedEncodingsAreNotFinite)
{
    for (const char *hex : {
             "0000000000000000ff7f", // pseudo-infinity
             "0100000000000000ff7f", // pseudo-NaN
             "0100000000000080ff7f", // signalling NaN
             "00000000000000c0ff7f", // quiet NaN
             "0000000000000040ff3f", // unnormal: integer bit clear
         }) {
        SCOPED_TRACE(hex);
        EXPECT_FALSE(std::isfinite(DecodeExtended(Hex(hex))));
    }
    // Eight bytes, two short of a whole value: wrong length also decodes to NaN.
    EXPECT_TRUE(std::isnan(DecodeExtended(Hex("0000000000000080"))));
}

TEST(TemplateRecTest, EncodesTheRecordByteForByte)
{
    const QByteArray bytes = EncodeTemplateRec(MakeRec("L7160"));
    QByteArray expected;
    expected += char(5);
    expected += "L7160" + QByteArray(35, '\0');
    expected += EncodeExtended(10.5L) + EncodeExtended(4.75L) + EncodeExtended(2.5L);
    expected += EncodeExtended(0) + EncodeExtended(38.1L) + EncodeExtended(63.5L);
    expected += Hex("03000000") + Hex("07000000");
    ASSERT_EQ(bytes.size(), TemplateRecSize);
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    // The name field takes 1 + 40 bytes, so the first length starts at 41. 10.5 is 1.3125 x 2^3:
    // the exponent is 16383 + 3 = 0x4002, stored as 02 40, and the top significand byte is 1.3125
    // x 128 = 0xA8.
    EXPECT_EQ(bytes.mid(41, 10), Hex("00000000000000a80240"));
    // Lwidth is the sixth ten-byte value, at 41 + 5 x 10 = 91.
    EXPECT_EQ(bytes.mid(91, 10), Hex("00000000000000fe0440"));

    TTemplateRec negative = MakeRec("");
    negative.HNumber = -2;
    // The counts follow the six lengths, at 41 + 60 = 101, as signed 32-bit little-endian numbers.
    EXPECT_EQ(EncodeTemplateRec(negative).mid(101, 4), Hex("feffffff"));
    EXPECT_EQ(EncodeTemplateRec(negative).left(41), QByteArray(41, '\0'));
}

TEST(TemplateRecTest, NamesAreFortyCharactersInCodePage850OrElseUtf8)
{
    const QString smiley = QStringLiteral("\U0001F600");
    const QString euro = QStringLiteral("\u20AC");
    const struct
    {
        QString name, fitted;
        // The limit of 40 counts bytes. Fifteen letters and six smileys of four bytes make 39, and
        // a seventh would make 43. The euro sign is not in code page 850, so its whole name goes
        // as UTF-8: 3 + 18 x 2 = 39 bytes.
        QByteArray field; // the name's bytes when written, or empty for UTF-8
    } cases[] = {
        {QString(50, u'n'), QString(40, u'n'), QByteArray(40, 'n')},
        {QString(40, u'n'), QString(40, u'n'), QByteArray(40, 'n')},
        // Letters that code page 850 holds take one byte each, as in older files.
        {QString(40, u'\u00F6'), QString(40, u'\u00F6'), QByteArray(40, char(0x94))},
        {QString(45, u'\u00C9'), QString(40, u'\u00C9'), QByteArray(40, char(0x90))},
        {QString(39, u'n') + u'\u00FC', QString(39, u'n') + u'\u00FC', QByteArray(39, 'n') + char(0x81)},
        // Other names are UTF-8, cut at a character boundary.
        {QString(15, u'a') + smiley.repeated(7), QString(15, u'a') + smiley.repeated(6), {}},
        {euro + QString(39, u'\u00FC'), euro + QString(18, u'\u00FC'), {}},
        // Code page 850 bytes that would read back as other characters of
        // UTF-8 (0xC7 0x82): the name goes as UTF-8 instead.
        {QStringLiteral("\u00C3\u00E9"), QStringLiteral("\u00C3\u00E9"), {}},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(FitTemplateName(c.name), c.fitted);
        const QByteArray bytes = EncodeTemplateRec(MakeRec(c.name));
        // A case written with {} has a null field, and its bytes are then the UTF-8 form of the
        // fitted name.
        const QByteArray field = c.field.isNull() ? c.fitted.toUtf8() : c.field;
        // The length byte counts encoded bytes, not characters: the euro name has 19 characters
        // but a length of 39.
        EXPECT_EQ(bytes.left(1 + field.size()), char(field.size()) + field);
        EXPECT_EQ(bytes.mid(1 + field.size(), 40 - field.size()), QByteArray(40 - field.size(), '\0'));
        TTemplateRec back;
        ASSERT_TRUE(DecodeTemplateRec(bytes, back));
        EXPECT_EQ(back.Name, c.fitted);
    }
}

TEST(TemplateRecTest, DecodesOldAndDamagedRecords)
{
    const QByteArray good = EncodeTemplateRec(MakeRec("Avery"));
    // Overwrites part of a copy of the good record. The patch replaces as many bytes as it brings,
    // so the record keeps its size and only the patched field can decide the result.
    auto with = [&](qsizetype offset, const QByteArray &part) {
        QByteArray r = good;
        r.replace(offset, part.size(), part);
        return r;
    };
    // A length byte of 200 exceeds the 40 bytes the field has. The reader must stop at 40, or it
    // would take the lengths that follow for part of the name.
    QByteArray longName = with(0, QByteArray(1, char(200)));
    longName.replace(1, 40, QByteArray(40, 'N'));

    const struct
    {
        const char *what;
        // Offsets 61, 81 and 91 are HorizonSpace, LHeight and Lwidth. "Avery" ends at offset 5, so
        // the junk from 6 on must be ignored.
        QByteArray bytes;
        bool ok;
        QString name;
    } cases[] = {
        {"good", good, true, "Avery"},
        {"code page 850 name", with(0, QByteArray("\x04Gr\x81\xE1")), true, u"Grüß"_qs},
        {"bytes behind the name", with(6, "junk"), true, "Avery"},
        {"name length above 40", longName, true, QString(40, u'N')},
        {"NaN length", with(61, Hex("00000000000000c0ff7f")), false, ""},
        {"infinite length", with(91, EncodeExtended(-std::numeric_limits<long double>::infinity())), false, ""},
        {"unnormal length", with(81, Hex("0000000000000040ff3f")), false, ""},
        {"short", good.left(108), false, ""},
        {"long", good + '\0', false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TTemplateRec rec;
        // A marker that shows whether a refused record left the caller's name alone.
        rec.Name = "untouched";
        EXPECT_EQ(DecodeTemplateRec(c.bytes, rec), c.ok);
        if (c.ok) {
            EXPECT_EQ(rec.Name, c.name);
            // The accepted cases differ from the good record only in the name field, so the other
            // fields must come out as MakeRec set them.
            EXPECT_EQ(rec.TopMargen, 10.5L);
            EXPECT_EQ(rec.Lwidth, 63.5L);
            EXPECT_EQ(rec.HNumber, 3);
            EXPECT_EQ(rec.VNumber, 7);
        } else {
            EXPECT_EQ(rec.Name, "untouched");
        }
    }
}

// Each test gets its own fixture and so its own temporary directory, which is removed with it;
// files of one test cannot reach another.
class TemplatesFileTest : public ::testing::Test
{
protected:
    QString File(const char *name = "Templates.dat") const { return dir.filePath(name); }
    QTemporaryDir dir;
    QString cause; // why a write failed
};

TEST_F(TemplatesFileTest, ReadsWholeRecordsInSortedOrder)
{
    const QByteArray b = EncodeTemplateRec(MakeRec("b"));
    const QByteArray a = EncodeTemplateRec(MakeRec("A"));
    const QByteArray c = EncodeTemplateRec(MakeRec("c"));
    const QByteArray nan = EncodeTemplateRec(MakeRec("nan", std::numeric_limits<long double>::quiet_NaN()));
    const struct
    {
        const char *what;
        QByteArray bytes;
        // Names that differ only in case are both kept, capital first: "B" comes before "b"
        // although it was written later. A damaged record costs only itself, since the next one
        // starts at a fixed distance.
        QStringList names;
    } cases[] = {
        {"empty", "", {}},
        {"218 bytes", b + a, {"A", "b"}},
        {"short last record", b + a + c.left(50), {"A", "b"}},
        {"one short record", c.left(108), {}},
        {"sorted without regard to case", c + b + a + EncodeTemplateRec(MakeRec("B")), {"A", "B", "b", "c"}},
        {"damaged record left out", a + nan + c, {"A", "c"}},
    };
    for (const auto &cs : cases) {
        SCOPED_TRACE(cs.what);
        WriteFile(File(), cs.bytes);
        EXPECT_EQ(Names(ReadTemplates(File())), cs.names);
    }
    EXPECT_TRUE(ReadTemplates(File("missing.dat")).isEmpty());
    EXPECT_TRUE(ReadTemplates(dir.path()).isEmpty());
}

TEST_F(TemplatesFileTest, WrittenTemplatesReadBackExactly)
{
    QList<TtemplateObject> list;
    const long double values[] = {63.5L, 38.1L, 0.1L, 1e-5L, 38.1, 0.1};
    for (int i = 0; i < 6; ++i) {
        TTemplateRec r = MakeRec(QStringLiteral("T%1").arg(i), values[i]);
        // The widths run through the values backwards, so every record pairs two different
        // numbers. T1 pairs 38.1L with 38.1, which a detour through double would make equal.
        r.Lwidth = values[5 - i];
        r.VNumber = -i;
        StoreTemplate(list, r);
    }
    ASSERT_TRUE(WriteTemplates(File(), list, cause));
    const QByteArray written = ReadFile(File());
    EXPECT_EQ(written, Bytes(list));
    EXPECT_EQ(written.size(), 6 * TemplateRecSize);

    const QList<TtemplateObject> back = ReadTemplates(File());
    ASSERT_EQ(back.size(), list.size());
    EXPECT_EQ(Bytes(back), written);
    // Comparing by index works because the list was built in sorted order and the reader sorts the
    // same way.
    for (int i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].TEMPLATE.TopMargen, list[i].TEMPLATE.TopMargen);
        EXPECT_EQ(back[i].TEMPLATE.Lwidth, list[i].TEMPLATE.Lwidth);
        EXPECT_EQ(back[i].TEMPLATE.VNumber, list[i].TEMPLATE.VNumber);
    }

    ASSERT_TRUE(WriteTemplates(File("again.dat"), back, cause));
    EXPECT_EQ(ReadFile(File("again.dat")), written);
}

TEST_F(TemplatesFileTest, StoringReplacesTheTemplateOfTheSameName)
{
    QList<TtemplateObject> list;
    EXPECT_EQ(StoreTemplate(list, MakeRec("m")), 0);
    EXPECT_EQ(StoreTemplate(list, MakeRec("Z")), 1);
    EXPECT_EQ(StoreTemplate(list, MakeRec("a")), 0);
    // The order ignores case but the match does not: "M" is a new template, placed before "m" at
    // index 1, and the list grows to four.
    EXPECT_EQ(StoreTemplate(list, MakeRec("M")), 1);
    EXPECT_EQ(Names(list), (QStringList{"a", "M", "m", "Z"}));

    EXPECT_EQ(StoreTemplate(list, MakeRec("m", 99)), 2);
    EXPECT_EQ(Names(list), (QStringList{"a", "M", "m", "Z"}));
    EXPECT_EQ(list[2].TEMPLATE.TopMargen, 99);
    EXPECT_EQ(list[1].TEMPLATE.TopMargen, 10.5L);

    // a long name is stored as what the file holds, so saving it again replaces it
    const QString longName(50, u'x');
    // The name is cut to 40 letters before the search. It lands between "m" and "Z", and the
    // second store finds it there, so the list stays at five.
    const qsizetype at = StoreTemplate(list, MakeRec(longName));
    EXPECT_EQ(list[at].TEMPLATE.Name, QString(40, u'x'));
    EXPECT_EQ(StoreTemplate(list, MakeRec(longName, 1)), at);
    EXPECT_EQ(list.size(), 5);

    ASSERT_TRUE(WriteTemplates(File(), list, cause));
    EXPECT_EQ(Names(ReadTemplates(File())), Names(list));
}

TEST_F(TemplatesFileTest, AFailedWriteKeepsThePreviousFile)
{
    QList<TtemplateObject> old;
    StoreTemplate(old, MakeRec("one"));
    StoreTemplate(old, MakeRec("two"));
    ASSERT_TRUE(WriteTemplates(File(), old, cause));
    const QByteArray before = ReadFile(File());

    QList<TtemplateObject> more = old;
    for (int i = 0; i < 20; ++i)
        StoreTemplate(more, MakeRec(QStringLiteral("new%1").arg(i)));

    // Let the file system refuse every byte beyond the old file's size.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that WriteTemplates can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Two records take 218 bytes, so the limit is 318, while the 22 new ones need 2398: the write
    // starts and then fails partway. Only the soft limit is lowered, so the process may raise it
    // again.
    limit.rlim_cur = rlim_t(before.size() + 100);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool written = WriteTemplates(File(), more, cause);
    // The limit and the handler belong to the whole process, so both are put back before any check
    // can fail or print.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Templates.dat"});

    EXPECT_FALSE(WriteTemplates(dir.filePath("no/such/folder/Templates.dat"), old, cause));
}

TEST_F(TemplatesFileTest, FindsAndReplacesTheFileWithoutRegardToCase)
{
    QList<TtemplateObject> list;
    StoreTemplate(list, MakeRec("one"));
    // The file on disk is in capitals while File() asks for "Templates.dat", so on a
    // case-sensitive file system an exact lookup would miss it.
    WriteFile(File("TEMPLATES.DAT"), Bytes(list));
    EXPECT_EQ(Names(ReadTemplates(File())), QStringList{"one"});

    StoreTemplate(list, MakeRec("two"));
    ASSERT_TRUE(WriteTemplates(File(), list, cause));
    // The write must go to the existing file under its existing name. A second file beside it
    // would leave two sets of templates for the same request.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"TEMPLATES.DAT"});
    EXPECT_EQ(ReadFile(File("TEMPLATES.DAT")), Bytes(list));
}

} // namespace
