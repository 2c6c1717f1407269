/*
 * Pins the font descriptor's stored record, its limits on names and sizes, and the way it becomes
 * a QFont. The fixture swaps the global new-text defaults for known ones, since a default-made
 * descriptor copies them and GetFont falls back on the face and size. Descr builds a descriptor
 * and Saved turns it into bytes, so the record tests can compare, edit or shorten whole byte
 * strings. The font tests need the DejaVu families installed, as they check the family Qt really
 * resolves.
 */
#include "objects/font_descr.h"

#include "core/settings.h"
#include "platform/exceptions.h"
#include "platform/fonts.h"
#include "platform/stream.h"

#include <QBuffer>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// The new-text defaults, set for one test and restored after it.
class FontDescrTest : public ::testing::Test
{
protected:
    // The defaults are globals shared by the whole test program, so the old values are kept and
    // put back in TearDown, which GoogleTest runs even after a failed assertion.
    void SetUp() override
    {
        m_name = DefaultFontName;
        m_size = DefaultPointSize;
        m_attributes = DefaultAttributes;
        DefaultFontName = QStringLiteral("DejaVu Serif");
        DefaultPointSize = 11;
        DefaultAttributes = StyleItalic;
    }
    void TearDown() override
    {
        DefaultFontName = m_name;
        DefaultPointSize = m_size;
        DefaultAttributes = m_attributes;
    }

private:
    QString m_name;
    int32_t m_size = 0;
    uint8_t m_attributes = 0;
};

QByteArray Int32(int32_t v)
{
    QByteArray b(4, 0);
    // Lowest byte first. Going through uint32_t keeps the shifts of a negative number free of sign
    // extension: -3 gives FD FF FF FF.
    for (int i = 0; i < 4; ++i)
        b[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}

QByteArray Saved(const TFontDescr &d)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Stream s(buf);
    d.SaveToStream(s);
    return buf.data();
}

TFontDescr Descr(const QString &face, int32_t size, int32_t attributes)
{
    TFontDescr d;
    d.Assign(face, size, attributes);
    return d;
}

} // namespace

TEST_F(FontDescrTest, CreateTakesTheNewTextDefaults)
{
    const TFontDescr d;
    EXPECT_EQ(d.FaceName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(d.PointSize, 11);
    EXPECT_EQ(d.Attributes, StyleItalic);
}

TEST_F(FontDescrTest, RecordIsWrittenByteForByte)
{
    const TFontDescr d = Descr(QStringLiteral("DejaVu Sans Bold"), 12, StyleBold | StyleUnderscore);
    // The layout is a leading value, the face with CR LF, the style bits, then the size. Style
    // comes before size here, though Assign takes the size first.
    EXPECT_EQ(Saved(d), Int32(1) + "DejaVu Sans Bold\r\n" + Int32(18) + Int32(12));
    // A face name beyond the ASCII range is written as UTF-8.
    EXPECT_EQ(Saved(Descr(QStringLiteral("Schrift \u00e4"), -3, 0)),
              Int32(1) + "Schrift \xc3\xa4\r\n" + Int32(0) + Int32(-3));
}

TEST_F(FontDescrTest, RecordRoundTrip)
{
    // Extreme and negative numbers have to come back unchanged: the limit on sizes applies in
    // GetFont, not to the stored value.
    const TFontDescr cases[] = {
        Descr(QStringLiteral("DejaVu Sans Mono"), 9, StyleItalic | StyleBold | StyleOutline | StyleStrikeout),
        Descr(QStringLiteral("System Default Font"), 0, 0),
        Descr(QString(), -1, -1),
        Descr(QString(255, u'x'), INT32_MAX, INT32_MIN),
    };
    for (const TFontDescr &d : cases) {
        const QByteArray bytes = Saved(d);
        // The leading value is read and dropped, whatever it holds.
        QByteArray other = bytes;
        other.replace(0, 4, Int32(0x12345678));
        for (const QByteArray &record : {bytes, other}) {
            QBuffer buf;
            // The extra bytes show that reading stops at the record's own end, so that whatever
            // follows in a file is still read from the right place.
            buf.setData(record + "tail");
            buf.open(QIODevice::ReadOnly);
            Stream s(buf);
            TFontDescr back = Descr(QStringLiteral("before"), 1, 1);
            back.LoadFromStream(s);
            EXPECT_EQ(back.FaceName, d.FaceName);
            EXPECT_EQ(back.Attributes, d.Attributes);
            EXPECT_EQ(back.PointSize, d.PointSize);
            EXPECT_EQ(s.Position(), bytes.size());
            EXPECT_EQ(Saved(back), bytes);
        }
    }
}

TEST_F(FontDescrTest, RecordThatEndsEarlyRaisesAndKeepsTheDescriptor)
{
    const QByteArray full = Saved(Descr(QStringLiteral("DejaVu Sans"), 14, StyleBold));
    // The record is 25 bytes: 4, then 11 + 2 for the face line, then 4 and 4. The cuts fall before
    // and inside the leading value, before and inside the face, inside the style bits (19), and
    // one byte short of the end (24).
    for (qsizetype cut : {qsizetype(0), qsizetype(2), qsizetype(4), qsizetype(8), full.size() - 6, full.size() - 1}) {
        QBuffer buf;
        buf.setData(full.left(cut));
        buf.open(QIODevice::ReadOnly);
        Stream s(buf);
        TFontDescr d = Descr(QStringLiteral("Kept"), 7, StyleItalic);
        EXPECT_THROW(d.LoadFromStream(s), EStreamError) << "cut at " << cut;
        // At the cut of 24 the face and style have already been read in full, so nothing may be
        // stored in the descriptor until the size has arrived too.
        EXPECT_EQ(d.FaceName, QStringLiteral("Kept"));
        EXPECT_EQ(d.PointSize, 7);
        EXPECT_EQ(d.Attributes, StyleItalic);
    }
}

TEST_F(FontDescrTest, LegacyRecordHoldsFaceStyleAndSize)
{
    QBuffer buf;
    buf.setData("Helv\r\n" + Int32(StyleBold) + Int32(10) + "next");
    buf.open(QIODevice::ReadOnly);
    Stream s(buf);
    const TLegacyFontRecord r = TLegacyFontRecord::Read(s);
    // The face line takes 6 bytes, the style 4 and the size 4; this layout has no leading value.
    EXPECT_EQ(s.Position(), 14);
    TFontDescr d;
    d.Assign(r.FaceName, r.PointSize, r.Attributes);
    EXPECT_EQ(d.FaceName, QStringLiteral("Helv"));
    EXPECT_EQ(d.Attributes, StyleBold);
    EXPECT_EQ(d.PointSize, 10);

    QBuffer shortBuf;
    shortBuf.setData("Helv\r\n" + Int32(StyleBold));
    shortBuf.open(QIODevice::ReadOnly);
    Stream t(shortBuf);
    EXPECT_THROW(TLegacyFontRecord::Read(t), EStreamError);
}

TEST_F(FontDescrTest, AssignCutsTheFaceName)
{
    TFontDescr d;
    d.Assign(QString(300, u'f'), 8, 0);
    EXPECT_EQ(d.FaceName, QString(255, u'f'));
    // 255 characters, each of two UTF-16 units, and never half of one.
    const QString wide = QStringLiteral("\U0001D4D5");
    // 300 pairs are 600 units and the cut leaves 510. A limit of 255 units would split the 128th
    // pair.
    d.Assign(wide.repeated(300), 8, 0);
    EXPECT_EQ(d.FaceName, wide.repeated(255));
}

TEST_F(FontDescrTest, GetFont)
{
    // The empty face with size 0 gets the default face and the default 11 points but no italic,
    // although DefaultAttributes is italic here: the style comes from the descriptor and the face
    // it names, not from the defaults.
    const struct
    {
        const char *face;
        int32_t size, attributes;
        const char *family;
        int bits, points;
    } cases[] = {
        {"DejaVu Sans Mono", 13, StyleItalic, "DejaVu Sans Mono", StyleItalic, 13},
        {"DejaVu Sans", 10, StyleUnderscore | StyleStrikeout | StyleOutline, "DejaVu Sans",
         StyleUnderscore | StyleStrikeout | StyleOutline, 10},
        // A face bold by itself stays bold; the style bits add to it.
        {"DejaVu Sans Bold", 10, 0, "DejaVu Sans", StyleBold, 10},
        {"DejaVu Sans Bold", 10, StyleItalic, "DejaVu Sans", StyleBold | StyleItalic, 10},
        // An unknown face draws in the default face with the descriptor's
        // style bits, at its own size.
        {"No Such Face", 20, StyleBold | StyleUnderscore, "DejaVu Serif", StyleBold | StyleUnderscore, 20},
        {"", 0, 0, "DejaVu Serif", 0, 11},
        // Sizes from a damaged file do not reach the font engine.
        {"DejaVu Sans", INT32_MAX, 0, "DejaVu Sans", 0, MaxFontPointSize},
        {"No Such Face", INT32_MAX, 0, "DejaVu Serif", 0, MaxFontPointSize},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.face);
        const TFontDescr d = Descr(QString::fromUtf8(c.face), c.size, c.attributes);
        const QFont f = d.GetFont();
        EXPECT_EQ(f.family(), QString::fromUtf8(c.family));
        EXPECT_EQ(QFontInfo(f).family(), QString::fromUtf8(c.family)); // really drawn so
        EXPECT_EQ(FontStyleBits(f), c.bits);
        EXPECT_EQ(FontPointSize(f), c.points);
        EXPECT_EQ(d.FaceName, QString::fromUtf8(c.face)); // the descriptor keeps its face
    }
}

TEST_F(FontDescrTest, AssignFontTakesFaceSizeAndStyle)
{
    TFontDescr d;
    // Bold, for which the family has a face of its own, goes into both the face name and the
    // attributes; underscore goes into the attributes alone.
    d.AssignFont(*FindFont(QStringLiteral("DejaVu Serif.Bold.Underscore"), 16));
    EXPECT_EQ(d.FaceName, QStringLiteral("DejaVu Serif Bold"));
    EXPECT_EQ(d.PointSize, 16);
    EXPECT_EQ(d.Attributes, StyleBold | StyleUnderscore);
    // And back: the same font.
    const QFont f = d.GetFont();
    EXPECT_EQ(f, *FindFont(QStringLiteral("DejaVu Serif.Bold.Underscore"), 16));
}

TEST_F(FontDescrTest, CreateCopyIsIndependent)
{
    const TFontDescr src = Descr(QStringLiteral("DejaVu Sans"), 12, StyleBold);
    TFontDescr copy = TFontDescr::CreateCopy(src);
    EXPECT_EQ(copy.FaceName, src.FaceName);
    EXPECT_EQ(copy.PointSize, 12);
    EXPECT_EQ(copy.Attributes, StyleBold);
    copy.Assign(QStringLiteral("DejaVu Serif"), 20, StyleItalic);
    EXPECT_EQ(src.FaceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(src.PointSize, 12);
    EXPECT_EQ(src.Attributes, StyleBold);
}
