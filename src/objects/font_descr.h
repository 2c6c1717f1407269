#pragma once
// A font by face name, style bits and point size, independent of any device.
// Text objects own one each; drawing turns it into a platform font.
#include <QFont>
#include <QString>
#include <cstdint>

class Stream;

// The font of the object records of the first record version: face name,
// style bits, point size, with no leading value. Only read.
struct TLegacyFontRecord
{
    QString FaceName;
    int32_t Attributes = 0;
    int32_t PointSize = 0;

    static TLegacyFontRecord Read(Stream &s);
};

class TFontDescr
{
public:
    // The new-text defaults.
    TFontDescr();
    TFontDescr(const TFontDescr &) = default;
    TFontDescr &operator=(const TFontDescr &) = default;
    static TFontDescr CreateCopy(const TFontDescr &src) { return src; }

    void Assign(const QString &name, int32_t pointSize, int32_t attributes);
    void AssignFont(const QFont &font);
    // QFont is a value: the caller's copy ends with it, so there is nothing
    // for a canvas to release.
    QFont GetFont() const;

    // TFontRecord: the value 1, the face name as a text line, the style
    // bits, the point size.
    void SaveToStream(Stream &s) const;
    void LoadFromStream(Stream &s);

    QString FaceName;       // "System Default Font" stands for the default font
    int32_t Attributes = 0; // StyleItalic, StyleUnderscore, StyleOutline, StyleStrikeout, StyleBold
    int32_t PointSize = 0;
};
