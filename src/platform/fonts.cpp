#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

QFont SystemDefaultFont()
{
    QFont f = QGuiApplication::font();
    // The family of the application font may be an alias ("Sans Serif"); the
    // default font is known by the face that stands behind it.
    f.setFamily(QFontInfo(f).family());
    return f;
}

namespace {

std::optional<QString> InstalledFamily(const QString &name)
{
    for (const QString &family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    return std::nullopt;
}

} // namespace

std::optional<QFont> FindFont(const QString &face, int pointSize)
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
    std::optional<QFont> font;
    if (name.compare(SystemDefaultFontName, Qt::CaseInsensitive) == 0) {
        font = SystemDefaultFont();
    } else if (auto family = InstalledFamily(name)) {
        font = QFont(*family);
    } else {
        // A face of the installed list: the family followed by its style.
        static const struct { const char *style; int bit; } styles[] = {
            {" Bold Italic", StyleBold | StyleItalic}, {" Bold Oblique", StyleBold | StyleItalic},
            {" Bold", StyleBold}, {" Italic", StyleItalic}, {" Oblique", StyleItalic}};
        for (const auto &s : styles)
            if (name.endsWith(QLatin1String(s.style), Qt::CaseInsensitive))
                if (auto family = InstalledFamily(name.left(name.size() - int(qstrlen(s.style))))) {
                    font = QFont(*family);
                    bits |= s.bit;
                    break;
                }
    }
    if (!font)
        return std::nullopt;
    if (pointSize > 0)
        font->setPointSize(pointSize);
    SetFontStyle(*font, FontStyleBits(*font) | bits);
    return font;
}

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

QString FontFaceName(const QFont &font) { return QFontInfo(font).family(); }
