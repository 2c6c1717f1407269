/*
 * Checks the conversions between text and numbers, then the INI profile class built on sections
 * and keys. The conversion tests pair accepted texts with their values and expect EConvertError,
 * quoting the text as given, for the others. The profile tests work on files in a scratch
 * directory and compare both raw bytes and values read back.
 */
#include "platform/conversions.h"
#include "platform/exceptions.h"
#include "platform/profile.h"
#include "test_support.h"

#include <QLocale>

TEST(Conversions, StrToInt)
{
    // A hexadecimal text gives a 32-bit pattern, so $FFFFFFFF is -1, while the decimal 2147483648
    // is one above INT32_MAX and is refused below.
    const struct { const char *text; int32_t value; } good[] = {
        {"0", 0}, {" 42 ", 42}, {"-17", -17}, {"+5", 5}, {"$1F", 31}, {"0x10", 16},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"$FFFFFFFF", -1},
    };
    for (const auto &c : good)
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    for (const char *bad : {"", " ", "abc", "12a", "1.5", "2147483648", "$", "-"}) {
        try {
            StrToInt(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a legal integer value").arg(QLatin1String(bad)));
        }
    }
}

TEST(Conversions, FloatsWriteWithPointAndReadEitherSeparator)
{
    // The default locale belongs to the whole process, so it is put back before the later checks.
    // German writes a comma, yet FloatToStr must still write a point.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(StrToFloat(QStringLiteral("63,5")), 63.5L);
    EXPECT_EQ(StrToFloat(QStringLiteral("63.5")), 63.5L);
    EXPECT_EQ(FloatToStr(63.5L), QStringLiteral("63.5"));
    QLocale::setDefault(saved);

    // The text may hold fewer digits than a long double, so the first pass may round; a second
    // pass must then change nothing.
    for (long double v : {0.0L, 38.1L, 0.1L, -12.25L, 1e-5L, 210.0L})
        EXPECT_EQ(StrToFloat(FloatToStr(v)), StrToFloat(FloatToStr(StrToFloat(FloatToStr(v)))));
    EXPECT_EQ(FloatToStr(38.1L), QStringLiteral("38.1"));
    for (const char *bad : {"", "x", "1.2.3", "inf", "nan", "1e"}) {
        try {
            StrToFloat(QString::fromLatin1(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("'%1' is not a legal floating point value").arg(QLatin1String(bad)));
        }
    }
}

TEST(Profile, KeysKeepTheOrderWrittenAndReadBack)
{
    ScratchDir dir;
    const QString name = dir.Path(QStringLiteral("p.INI"));
    {
        // The block ends this object before the file is read, so the checks do not depend on when
        // it writes.
        TIniFile ini(name);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("two = 2"));
        ini.WriteString(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("x"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")); // rewritten: moves last
    }
    EXPECT_EQ(dir.Read(QStringLiteral("p.INI")), QByteArray("[A]\nb=two = 2\nz=3\n\n[B]\nk=x\n\n"));
    TIniFile back(name);
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("b"), QString()), QStringLiteral("two = 2"));
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("missing"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(back.Keys(QStringLiteral("A")), (QStringList{QStringLiteral("b"), QStringLiteral("z")}));
}

TEST(Profile, BooleansReadAsProfileIntegers)
{
    ScratchDir dir;
    // Leading digits count after blanks, so " 7x" reads as 7 and is true, while "abc" reads as 0
    // and is false. The default serves a missing key only, not a value without digits.
    dir.Write(QStringLiteral("p.INI"), "[S]\na=1\nb=0\nc=abc\nd= 7x\n");
    TIniFile ini(dir.Path(QStringLiteral("p.INI")));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("a"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("b"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("c"), true));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("d"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("none"), true));
}

TEST(Profile, BadFilesReadWithoutHarm)
{
    ScratchDir dir;
    QByteArray junk;
    // 131 is odd, so the bytes run through all 256 values, zero and line ends included, before
    // they repeat.
    for (int i = 0; i < 4000; ++i)
        junk.append(char((i * 131) & 0xFF));
    dir.Write(QStringLiteral("p.INI"), junk + "\n[S]\nk=" + QByteArray(2000, 'v') + "\nnoequals\n=novalue\n[T");
    TIniFile ini(dir.Path(QStringLiteral("p.INI")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("k"), QString()).size(), 2000);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("noequals"), QStringLiteral("d")),
              QStringLiteral("d"));
}
