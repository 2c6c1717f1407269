#pragma once
// The font services of the class library on Qt's font database: installed
// faces, the system default font and lookup by face name.
#include <QFont>
#include <QList>
#include <QString>
#include <optional>

// Style bits of fonts.
constexpr int StyleItalic = 1;
constexpr int StyleUnderscore = 2;
constexpr int StyleOutline = 4;
constexpr int StyleStrikeout = 8;
constexpr int StyleBold = 16;

inline const QString SystemDefaultFontName = QStringLiteral("System Default Font");

QFont SystemDefaultFont();
// The font of Face at PointSize: "System Default Font" gives the default font;
// a face may carry style suffixes ".Bold", ".Italic", ".Underscore",
// ".Strikeout", ".Outline", or be a face of the installed list ("Family Bold").
// None when no installed font matches.
std::optional<QFont> FindFont(const QString &face, int pointSize);
void SetFontStyle(QFont &font, int attributes);
int FontStyleBits(const QFont &font);
// The face name under which the font is listed.
QString FontFaceName(const QFont &font);
