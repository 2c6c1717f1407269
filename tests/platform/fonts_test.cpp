/*
 * Checks how installed fonts are listed and how a face name with a size is turned into a font. The
 * listing tests set the fixed DejaVu faces, which scale, against a bitmap family registered for
 * one test, which has an entry for each size. The lookup tests then ask for fonts by name and read
 * family, style bits, size and face name back from the result. Two things outlive a single call:
 * the store of found fonts, which has an upper bound, and the application's font, which one test
 * changes and puts back.
 */
#include "platform/fonts.h"

#include "bitmap_font.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>

namespace {

// Keeps the order and the repeats of the installed list, so callers can check both. An unknown
// family gives an empty list.
QStringList FacesOf(const QString &family)
{
    QStringList faces;
    for (const InstalledFont &f : InstalledFonts())
        if (f.Family == family)
            faces << f.FaceName;
    return faces;
}

} // namespace

TEST(Fonts, FamiliesAreListedAsFaces)
{
    for (const QString family : {u"DejaVu Sans"_qs, u"DejaVu Serif"_qs, u"DejaVu Sans Mono"_qs})
        EXPECT_EQ(FacesOf(family), (QStringList{family, family + u" Bold"_qs, family + u" Italic"_qs,
                                                family + u" Bold Italic"_qs}));
    for (const InstalledFont &f : InstalledFonts()) {
        // Other fonts of the system may be bitmaps or have their own limits, so only the DejaVu
        // faces are held to these values.
        if (!f.FaceName.startsWith(u"DejaVu"_qs))
            continue;
        EXPECT_TRUE(f.Outline) << f.FaceName.toStdString();
        EXPECT_EQ(f.MinimumPointSize, 1);
        EXPECT_EQ(f.MaximumPointSize, MaxFontPointSize);
        EXPECT_GT(f.NominalPointSize, 0);
    }
    // Aliases of fontconfig are no fonts of their own.
    EXPECT_TRUE(FacesOf(u"Sans Serif"_qs).isEmpty());
    // A scalable face is listed once.
    QStringList names;
    // Counted over the whole list, not one family, so a second entry filed under another family
    // would show too.
    for (const InstalledFont &f : InstalledFonts())
        names << f.FaceName;
    EXPECT_EQ(names.count(u"DejaVu Serif Italic"_qs), 1);
}

TEST(Fonts, FindFontByFaceNameAndSuffixes)
{
    const struct
    {
        const char *face;
        int size;
        const char *family; // nullptr: no font
        int bits;
        int points;
        // The name read back from the font, which need not be the one asked for. "dejavu
        // serif.BOLD.italic" is found whatever its case, both suffixes set their bits, and the
        // name comes back as "DejaVu Serif Bold Italic". Underscore, strikeout and outline appear
        // in the bits but not in this name.
        const char *faceName;
    } cases[] = {
        {"DejaVu Sans", 10, "DejaVu Sans", 0, 10, "DejaVu Sans"},
        {"DejaVu Sans Bold", 11, "DejaVu Sans", StyleBold, 11, "DejaVu Sans Bold"},
        {"DejaVu Sans.Italic", 12, "DejaVu Sans", StyleItalic, 12, "DejaVu Sans Italic"},
        {"dejavu serif.BOLD.italic", 9, "DejaVu Serif", StyleBold | StyleItalic, 9, "DejaVu Serif Bold Italic"},
        {"DejaVu Serif Bold.Italic", 9, "DejaVu Serif", StyleBold | StyleItalic, 9, "DejaVu Serif Bold Italic"},
        {"DejaVu Sans Mono.Underscore.Strikeout.Outline", 8, "DejaVu Sans Mono",
         StyleUnderscore | StyleStrikeout | StyleOutline, 8, "DejaVu Sans Mono"},
        {"DejaVu Sans Oblique", 10, "DejaVu Sans", StyleItalic, 10, "DejaVu Sans Italic"},
        {"DejaVu Sans", 0, "DejaVu Sans", 0, 12, "DejaVu Sans"},        // no size: the nominal size
        {"DejaVu Sans", 100000, "DejaVu Sans", 0, MaxFontPointSize, "DejaVu Sans"},
        {"DejaVu Sans.Foo", 10, nullptr, 0, 0, nullptr},
        {"No Such Face", 10, nullptr, 0, 0, nullptr},
        {"", 10, nullptr, 0, 0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.face);
        const std::optional<QFont> f = FindFont(QString::fromUtf8(c.face), c.size);
        // Ends the test on a mismatch, so past the check below the font exists and c.family is not
        // null.
        ASSERT_EQ(f.has_value(), c.family != nullptr);
        if (!f)
            continue;
        EXPECT_EQ(f->family(), QString::fromUtf8(c.family));
        EXPECT_EQ(FontStyleBits(*f), c.bits);
        EXPECT_EQ(FontPointSize(*f), c.points);
        EXPECT_EQ(FontFaceName(*f), QString::fromUtf8(c.faceName));
        // QFontInfo describes the font Qt really matched, not the one requested, so a style that
        // was only asked for would not pass.
        EXPECT_EQ(QFontInfo(*f).italic(), bool(c.bits & StyleItalic));
        EXPECT_EQ(QFontInfo(*f).bold(), bool(c.bits & StyleBold));
    }
}

TEST(Fonts, SystemDefaultFontIsMarked)
{
    const QFont def = SystemDefaultFont();
    EXPECT_TRUE(IsSystemDefaultFont(def));
    EXPECT_EQ(def.family(), QFontInfo(def).family()); // the real face, not an alias
    // Whatever size and suffixes: the default font as it is.
    const std::optional<QFont> found = FindFont(u"System Default Font.Bold.Underscore"_qs, 30);
    ASSERT_TRUE(found);
    EXPECT_TRUE(IsSystemDefaultFont(*found));
    EXPECT_EQ(*found, def);
    // A copy changed, or the same face made by lookup, is no default-font object.
    QFont bold = def;
    // QFont copies share their data until one is changed, so def stays as it was and can still be
    // used below.
    bold.setBold(true);
    EXPECT_FALSE(IsSystemDefaultFont(bold));
    // Same face, same size, yet not marked: the mark cannot be worked out from name and size
    // alone.
    EXPECT_FALSE(IsSystemDefaultFont(*FindFont(FontFaceName(def), FontPointSize(def))));
}

TEST(Fonts, BitmapFacesComeInTheirSizes)
{
    const QString face = u"Tagora Bitmap"_qs;
    BitmapFontFamily family(face, {10, 14, 20});
    // Pixels come from points times 75 / 72: 10 gives 10.4, 14 gives 14.6 and 20 gives 20.8,
    // rounded to 10, 15 and 21.
    QList<int> sizes;
    for (const InstalledFont &f : InstalledFonts())
        if (f.FaceName == face) {
            EXPECT_FALSE(f.Outline);
            EXPECT_EQ(f.MinimumPointSize, f.PointSize);
            EXPECT_EQ(f.MaximumPointSize, f.PointSize);
            EXPECT_EQ(f.NominalPointSize, f.PointSize);
            sizes << f.PointSize;
        }
    // 10, 14 and 20 points at 75 dpi are 10, 15 and 21 pixels: whole points on this screen.
    EXPECT_EQ(sizes, (QList<int>{8, 11, 15}));
    // One entry for each size, all under the same face name, unlike a scalable face.
    EXPECT_EQ(FacesOf(face), QStringList(3, face));

    // A size the face lacks gives its nearest size, the smaller of two as near.
    const struct { int asked, given; } cases[] = {
        {1, 8}, {8, 8}, {9, 8}, {10, 11}, {13, 11}, {14, 15}, {99, 15}, {0, 11},
    };
    // Asked for 9, size 8 is one away and 11 is two, so 8 wins. Asked for 13, both 11 and 15 are
    // two away, so the smaller wins. Zero is not treated as a small number, which would give 8,
    // but as no size, which gives 11.
    for (const auto &c : cases) {
        const std::optional<QFont> f = FindFont(face, c.asked);
        ASSERT_TRUE(f);
        EXPECT_EQ(FontPointSize(*f), c.given) << "asked " << c.asked;
        // Three entries share the face name, so the way back from font to entry has to go by size
        // as well.
        const InstalledFont entry = InstalledFontOf(*f);
        EXPECT_EQ(entry.FaceName, face);
        EXPECT_EQ(entry.PointSize, c.given);
    }
}

TEST(Fonts, FoundFontsAreKeptWithinTheirBoundAndTheDefaultFontFollowsTheApplication)
{
    const std::optional<QFont> first = FindFont(u"DejaVu Sans.Bold"_qs, 13);
    ASSERT_TRUE(first);
    // Taken after one successful lookup, so at least that font is counted.
    const qsizetype kept = FoundFontsKept();
    EXPECT_GE(kept, 1);
    // Asked again, the same font, and nothing more kept.
    EXPECT_EQ(FindFont(u"DejaVu Sans.Bold"_qs, 13), first);
    EXPECT_EQ(FoundFontsKept(), kept);
    EXPECT_EQ(FindFont(u"No Such Face"_qs, 13), std::nullopt);
    EXPECT_EQ(FindFont(u"No Such Face"_qs, 13), std::nullopt);
    // Many faces asked for keep no more than the bound.
    for (int i = 0; i < MaxFoundFonts + 100; ++i)
        FindFont(u"DejaVu Sans"_qs, i % 1000 + 1 + 1000 * (i / 1000));
    // The sizes asked for run 1, 2, 3 and on without a repeat: i = 999 gives 1000, and i = 1000
    // gives 0 + 1 + 1000 = 1001.
    EXPECT_LE(FoundFontsKept(), MaxFoundFonts);
    // Whether or not the flood pushed this font out, asking again must give an equal one.
    EXPECT_EQ(FindFont(u"DejaVu Sans.Bold"_qs, 13), first);
    // The default font is the application's as it is now.
    const QFont application = QGuiApplication::font();
    QFont larger = application;
    larger.setPointSize(application.pointSize() + 7);
    // Looked up once before the change, so that a result kept from here would show up as stale
    // below.
    FindFont(SystemDefaultFontName, 10);
    QGuiApplication::setFont(larger);
    const std::optional<QFont> def = FindFont(SystemDefaultFontName, 10);
    // Put back before the assertion, which leaves the test when it fails and would otherwise pass
    // the larger font on to later tests.
    QGuiApplication::setFont(application);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->pointSize(), larger.pointSize());
}
