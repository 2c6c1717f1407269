#include "objects/font_descr.h"

#include "core/helpers.h"
#include "core/settings.h"
#include "platform/fonts.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <algorithm>

TLegacyFontRecord TLegacyFontRecord::Read(Stream &s)
{
    TLegacyFontRecord r;
    r.FaceName = s.ReadTextLine();
    r.Attributes = s.ReadInt32();
    r.PointSize = s.ReadInt32();
    return r;
}

TFontDescr::TFontDescr()
{
    Assign(DefaultFontName, DefaultPointSize, DefaultAttributes);
}

void TFontDescr::Assign(const QString &name, int32_t pointSize, int32_t attributes)
{
    FaceName = ShortString(name);
    PointSize = pointSize;
    Attributes = attributes;
}

void TFontDescr::AssignFont(const QFont &font)
{
    Assign(FontFaceName(font), FontPointSize(font), FontStyleBits(font));
}

QFont TFontDescr::GetFont() const
{
    if (std::optional<QFont> found = FindFont(FaceName, PointSize)) {
        // A face that is bold or italic by itself ("DejaVu Sans Bold") stays
        // so; the style bits add to it.
        const int own = FontStyleBits(*found) & (StyleBold | StyleItalic);
        SetFontStyle(*found, Attributes | own);
        return *found;
    }
    // An unknown face draws in the default face, at the descriptor's own size
    // so that the text keeps its place on the label.
    QFont font = CreateDefaultFont();
    if (PointSize > 0)
        font.setPointSize(std::min(PointSize, MaxFontPointSize));
    SetFontStyle(font, Attributes);
    return font;
}

void TFontDescr::SaveToStream(Stream &s) const
{
    s.WriteInt32(1);
    s.WriteTextLine(FaceName);
    s.WriteInt32(Attributes);
    s.WriteInt32(PointSize);
}

void TFontDescr::LoadFromStream(Stream &s)
{
    // A record that ends early leaves the descriptor as it was.
    s.ReadInt32();
    const QString face = s.ReadTextLine();
    const int32_t attributes = s.ReadInt32();
    const int32_t pointSize = s.ReadInt32();
    Assign(face, pointSize, attributes);
}
