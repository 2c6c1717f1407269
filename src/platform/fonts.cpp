#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A scalable face has every size the program offers.
constexpr int OutlineMinimum = 1, OutlineMaximum = MaxFontPointSize, OutlineNominal = 12;

// Faces of one family in the order the list presents them.
const int FaceOrder[] = {0, StyleBold, StyleItalic, StyleBold | StyleItalic};

QString FaceOf(const QString &family, int attributes)
{
    QString face = family;
    if (attributes & StyleBold)
        face += QLatin1String(" Bold");
    if (attributes & StyleItalic)
        face += QLatin1String(" Italic");
    return face;
}

// Qt names a family that several foundries make "Family [Foundry]"; the font
// list knows it once, by its family name.
QString WithoutFoundry(const QString &family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    return QString(family).remove(foundry);
}

int StyleAttributes(const QString &family, const QString &style)
{
    int bits = 0;
    if (QFontDatabase::weight(family, style) >= QFont::DemiBold)
        bits |= StyleBold;
    if (QFontDatabase::italic(family, style) || style.contains(QLatin1String("italic"), Qt::CaseInsensitive)
        || style.contains(QLatin1String("oblique"), Qt::CaseInsensitive))
        bits |= StyleItalic;
    return bits;
}

// The faces one family provides: whether each is scalable, and the sizes of
// those that are not.
struct FamilyFaces
{
    QString name;
    QStringList dbFamilies; // the family under each foundry
    bool present[4] = {};
    bool outline[4] = {};
    QList<int> sizes[4];
};

int RoleIndex(int attributes)
{
    return int(std::find(std::begin(FaceOrder), std::end(FaceOrder), attributes) - std::begin(FaceOrder));
}

QList<InstalledFont> Build(const QStringList &families)
{
    QList<FamilyFaces> groups;
    for (const QString &dbFamily : families) {
        if (QFontDatabase::isPrivateFamily(dbFamily))
            continue;
        const QString name = WithoutFoundry(dbFamily);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const FamilyFaces &g) { return g.name == name; });
        if (it == groups.end()) {
            // Aliases such as "Sans Serif" stand for another family; they are
            // no installed font of their own.
            if (WithoutFoundry(QFontInfo(QFont(name)).family()).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            groups.append(FamilyFaces{name, {}, {}, {}, {}});
            it = groups.end() - 1;
        }
        it->dbFamilies.append(dbFamily);
        for (const QString &style : QFontDatabase::styles(dbFamily)) {
            const int role = RoleIndex(StyleAttributes(dbFamily, style));
            it->present[role] = true;
            if (QFontDatabase::isSmoothlyScalable(dbFamily, style))
                it->outline[role] = true;
            else
                for (int size : QFontDatabase::pointSizes(dbFamily, style))
                    if (size > 0 && !it->sizes[role].contains(size))
                        it->sizes[role].append(size);
        }
    }
    QList<InstalledFont> fonts;
    for (FamilyFaces &g : groups)
        for (int role = 0; role < 4; ++role) {
            if (!g.present[role])
                continue;
            InstalledFont f;
            f.FaceName = FaceOf(g.name, FaceOrder[role]);
            f.Family = g.name;
            f.Attributes = FaceOrder[role];
            if (g.outline[role] || g.sizes[role].isEmpty()) {
                f.Outline = true;
                f.MinimumPointSize = OutlineMinimum;
                f.MaximumPointSize = OutlineMaximum;
                f.PointSize = f.NominalPointSize = OutlineNominal;
                fonts.append(f);
                continue;
            }
            f.Outline = false;
            std::sort(g.sizes[role].begin(), g.sizes[role].end());
            for (int size : g.sizes[role]) {
                f.PointSize = f.MinimumPointSize = f.MaximumPointSize = f.NominalPointSize = size;
                fonts.append(f);
            }
        }
    return fonts;
}

// The entry of the list named Face: the name as written first, then in any
// letter case.
const InstalledFont *FindFace(const QList<InstalledFont> &fonts, const QString &face)
{
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (const InstalledFont &f : fonts)
            if (f.FaceName.compare(face, cs) == 0)
                return &f;
    return nullptr;
}

// The size a face gives for Wanted: a scalable face within its limits, a
// bitmap face its nearest size (the smaller one of two as near).
int FaceSize(const QList<InstalledFont> &fonts, const InstalledFont &face, int wanted)
{
    if (face.Outline)
        return std::clamp(wanted, face.MinimumPointSize, face.MaximumPointSize);
    int best = face.PointSize;
    for (const InstalledFont &f : fonts)
        if (f.FaceName == face.FaceName) {
            const int d = std::abs(f.PointSize - wanted), bd = std::abs(best - wanted);
            if (d < bd || (d == bd && f.PointSize < best))
                best = f.PointSize;
        }
    return best;
}

} // namespace

namespace {

// Building the list asks Qt about every style of every family, and even
// fetching the families costs more than a text's drawing: the list is kept
// until Qt reports that the fonts changed, and so are the fonts found in it,
// which every object carrying a font asks for at each repaint.
struct KeptFonts
{
    QList<InstalledFont> Fonts;
    bool Built = false;
    QHash<std::pair<QString, int>, std::optional<QFont>> Found; // by face and size asked for
    QMetaObject::Connection Watch;
};

KeptFonts &Kept()
{
    static KeptFonts kept;
    if (!kept.Watch && qGuiApp)
        kept.Watch = QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { kept.Built = false; });
    if (!kept.Built) {
        kept.Fonts = Build(QFontDatabase::families());
        kept.Found.clear();
        kept.Built = true;
    }
    return kept;
}

std::optional<QFont> Find(const QString &face, int pointSize);

} // namespace

QList<InstalledFont> InstalledFonts()
{
    return Kept().Fonts;
}

InstalledFont InstalledFontOf(const QFont &font)
{
    const QList<InstalledFont> fonts = InstalledFonts();
    const QString face = FontFaceName(font);
    if (const InstalledFont *entry = FindFace(fonts, face)) {
        if (entry->Outline)
            return *entry;
        const int size = FaceSize(fonts, *entry, FontPointSize(font));
        for (const InstalledFont &f : fonts)
            if (f.FaceName == entry->FaceName && f.PointSize == size)
                return f;
        return *entry;
    }
    InstalledFont f;
    f.FaceName = face;
    f.Family = WithoutFoundry(QFontInfo(font).family());
    f.MinimumPointSize = OutlineMinimum;
    f.MaximumPointSize = OutlineMaximum;
    f.NominalPointSize = OutlineNominal;
    f.PointSize = FontPointSize(font);
    return f;
}

QFont SystemDefaultFont()
{
    QFont f = QGuiApplication::font();
    // The family of the application font may be an alias ("Sans Serif"); the
    // default font is known by the face that stands behind it.
    f.setFamily(QFontInfo(f).family());
    // The style hint "System" is the mark of the default-font object.
    f.setStyleHint(QFont::System, f.styleStrategy());
    return f;
}

bool IsSystemDefaultFont(const QFont &font)
{
    return font.styleHint() == QFont::System && font == SystemDefaultFont();
}

std::optional<QFont> FindFont(const QString &face, int pointSize)
{
    KeptFonts &kept = Kept();
    const auto key = std::make_pair(face, pointSize);
    if (auto it = kept.Found.constFind(key); it != kept.Found.cend())
        return *it;
    std::optional<QFont> found = Find(face, pointSize);
    // The default font follows the application's, which may change. Beyond
    // the bound the found ones are forgotten and found again.
    if (!found || !IsSystemDefaultFont(*found)) {
        if (kept.Found.size() >= MaxFoundFonts)
            kept.Found.clear();
        kept.Found.insert(key, found);
    }
    return found;
}

qsizetype FoundFontsKept() { return Kept().Found.size(); }

namespace {

std::optional<QFont> Find(const QString &face, int pointSize)
{
    QString name = face;
    int bits = 0;
    static const struct { const char *suffix; int bit; } suffixes[] = {
        {".Bold", StyleBold}, {".Italic", StyleItalic}, {".Underscore", StyleUnderscore},
        {".Strikeout", StyleStrikeout}, {".Outline", StyleOutline}};
    for (bool found = true; found;) {
        found = false;
        for (const auto &s : suffixes)
            if (name.endsWith(QLatin1String(s.suffix), Qt::CaseInsensitive)) {
                name.chop(int(qstrlen(s.suffix)));
                bits |= s.bit;
                found = true;
            }
    }
    if (name == SystemDefaultFontName)
        return SystemDefaultFont();

    const QList<InstalledFont> fonts = InstalledFonts();
    const InstalledFont *entry = FindFace(fonts, name);
    if (!entry && name.endsWith(QLatin1String(" Oblique"), Qt::CaseInsensitive)) {
        // Qt's style names call some italic faces oblique.
        name.chop(8);
        entry = FindFace(fonts, name + QLatin1String(" Italic"));
    }
    if (!entry) {
        // A family whose plain face is missing ("Z003" has only "Z003 Italic")
        // gives its first face.
        const auto it = std::find_if(fonts.begin(), fonts.end(), [&](const InstalledFont &f) {
            return f.Family.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == fonts.end())
            return std::nullopt;
        entry = &*it;
    }
    QFont font(entry->Family);
    font.setPointSize(FaceSize(fonts, *entry, pointSize > 0 ? pointSize : OutlineNominal));
    SetFontStyle(font, entry->Attributes | bits);
    return font;
}

} // namespace

void SetFontStyle(QFont &font, int attributes)
{
    font.setItalic(attributes & StyleItalic);
    font.setUnderline(attributes & StyleUnderscore);
    font.setStrikeOut(attributes & StyleStrikeout);
    font.setBold(attributes & StyleBold);
    // Outline has no counterpart in Qt's font; it is kept as the font's style
    // strategy marker so that it survives a round trip.
    font.setStyleStrategy(attributes & StyleOutline ? QFont::ForceOutline : QFont::PreferDefault);
}

int FontStyleBits(const QFont &font)
{
    int bits = 0;
    if (font.italic()) bits |= StyleItalic;
    if (font.underline()) bits |= StyleUnderscore;
    if (font.strikeOut()) bits |= StyleStrikeout;
    if (font.bold()) bits |= StyleBold;
    if (font.styleStrategy() & QFont::ForceOutline) bits |= StyleOutline;
    return bits;
}

QString FontFaceName(const QFont &font)
{
    const QFontInfo info(font);
    const QString family = WithoutFoundry(info.family());
    int want = 0;
    if (info.weight() >= QFont::DemiBold)
        want |= StyleBold;
    if (info.italic())
        want |= StyleItalic;
    // The face of the family whose style is nearest to what the font shows.
    const InstalledFont *best = nullptr;
    int bestScore = -1;
    const QList<InstalledFont> fonts = InstalledFonts();
    for (const InstalledFont &f : fonts) {
        if (f.Family.compare(family, Qt::CaseInsensitive) != 0)
            continue;
        const int score = ((f.Attributes & StyleItalic) == (want & StyleItalic) ? 2 : 0)
                          + ((f.Attributes & StyleBold) == (want & StyleBold) ? 1 : 0);
        if (score > bestScore) {
            best = &f;
            bestScore = score;
        }
    }
    return best ? best->FaceName : family;
}

int FontPointSize(const QFont &font)
{
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

int FontPixelSize(const QFont &font, double dpi)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    return qRound(points * dpi / 72);
}

QFont FontOfPixels(QFont font, double tall, double wide)
{
    // Within the sizes that font engines make (FreeType's are 16-bit), and
    // within Qt's range of stretch factors, in percent.
    const int pixels = tall >= 1 ? int(std::lround(std::min(tall, double(MaxFontPixels)))) : 1;
    font.setPixelSize(pixels);
    const double stretch = 100 * wide / pixels;
    font.setStretch(stretch >= 1 ? int(std::lround(std::min(stretch, 4000.0))) : 1);
    return font;
}
