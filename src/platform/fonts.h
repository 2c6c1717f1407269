#pragma once
// The font services of the class library on Qt's font database: the screen's
// list of installed fonts, the system default font and lookup by face name.
//
// The list knows faces the way the original platform did: one face per
// family and style, named "Family", "Family Bold", "Family Italic" and
// "Family Bold Italic" after the styles the family has (oblique styles count
// as italic). A scalable face is one entry for every size; a bitmap face is
// one entry for each size it comes in.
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

// The largest size a scalable face is made in; larger requests get this size.
constexpr int MaxFontPointSize = 999;
// The largest size in pixels a font is made in.
constexpr int MaxFontPixels = 32767;

inline const QString SystemDefaultFontName = QStringLiteral("System Default Font");

// One entry of the screen's font list. Point sizes are whole points.
struct InstalledFont
{
    QString FaceName;   // "DejaVu Sans Bold"
    QString Family;     // the family Qt draws it with: "DejaVu Sans"
    int Attributes = 0; // StyleBold and StyleItalic that the face itself carries
    bool Outline = true; // scalable
    int PointSize = 0;   // the entry's size: its nominal size
    int MinimumPointSize = 0, MaximumPointSize = 0, NominalPointSize = 0;
};

// The installed fonts in the platform's order: families as Qt lists them,
// within a family the faces plain, bold, italic, bold italic, bitmap sizes
// ascending. Fonts added to the application show up on the next call.
QList<InstalledFont> InstalledFonts();
// The entry a font is drawn from: its face and, for a bitmap face, its size.
// A font of a family outside the list counts as a scalable face.
InstalledFont InstalledFontOf(const QFont &font);

// The screen's default font. It is marked as the default-font object: a copy
// keeps the mark as long as it is left as it is.
QFont SystemDefaultFont();
bool IsSystemDefaultFont(const QFont &font);

// The font of Face at PointSize: "System Default Font" gives the default font
// whatever the size and suffixes; a face may carry style suffixes ".Bold",
// ".Italic", ".Underscore", ".Strikeout", ".Outline" in any order and letter
// case. Bold and italic turn to the family's bold and italic faces. A size the
// face lacks gives its nearest size; a size of 0 or less its nominal size.
// None when no installed face has the name.
std::optional<QFont> FindFont(const QString &face, int pointSize);
// The fonts FindFont has found and keeps, at most MaxFoundFonts, until the
// installed fonts change.
qsizetype FoundFontsKept();
constexpr qsizetype MaxFoundFonts = 4096;
void SetFontStyle(QFont &font, int attributes);
int FontStyleBits(const QFont &font);
// The face name under which the font is listed ("DejaVu Sans Bold" for a bold
// DejaVu Sans).
QString FontFaceName(const QFont &font);
// The size of the font in whole points, also for a font sized in pixels.
int FontPointSize(const QFont &font);
// The size the font is made in on a device of Dpi dots per inch, in its dots.
int FontPixelSize(const QFont &font, double dpi);
// The font Tall pixels high, its characters as wide as in a font Wide pixels
// high. Qt makes fonts in whole pixels only: the rest is made up by
// stretching the characters, so that a text keeps its width.
QFont FontOfPixels(QFont font, double tall, double wide);
