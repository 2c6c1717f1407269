/*
 * Draws a text letter by letter round an ellipse centred in the object's rectangle, and stores and
 * reloads the object's record. Draw measures the font, derives the radii from it, fills the
 * optional band, then sets each letter in the middle of an equal slot of the arc. Letter places
 * are cached in m_placed relative to the centre, so moving the object alone does not make Draw
 * work them out again.
 */
#include "objects/arc_text_object.h"

#include "core/language.h"
#include "core/settings.h"
#include "platform/canvas.h"
#include "platform/conversions.h"
#include "platform/forms.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The angle in [0, 360).
long double Reduced(long double degrees)
{
    // fmod keeps the sign of its first operand, so -90 stays -90 here and becomes 270 below.
    const long double d = std::fmod(degrees, 360.0L);
    return d < 0 ? d + 360 : d;
}

// Sines of the multiples of 30 degrees from 0 to 330, exact where the value
// is: the formulas rely on exact halves there (Round takes them away from zero).
constexpr long double Sqrt3Half = 0.866025403784438646763723170752936183L;
constexpr long double SinTable[12] = {0, 0.5L, Sqrt3Half, 1, Sqrt3Half, 0.5L,
                                      0, -0.5L, -Sqrt3Half, -1, -Sqrt3Half, -0.5L};

} // namespace

long double SinDeg(long double degrees)
{
    const long double d = Reduced(degrees);
    // A tiny negative angle plus 360 can round to 360 itself; the % 12 then brings index 12 back
    // to 0.
    if (std::fmod(d, 30.0L) == 0)
        return SinTable[int(d / 30) % 12];
    return std::sin(d * std::numbers::pi_v<long double> / 180);
}

// Reducing first keeps multiples of 30 exact: 60 becomes 150, entry 5 of the table, 0.5.
long double CosDeg(long double degrees) { return SinDeg(Reduced(degrees) + 90); }

TArcTextCtrlObject::TArcTextCtrlObject(RetainedPanel *owner)
    : TCtrlObject(owner)
{
    TypeCode = tcArcText;
    RecordVersion = 2;
}

void TArcTextCtrlObject::Draw()
{
    Canvas &c = GetCanvas();
    c.SetFont(DrawingFont(*FontDescr));
    c.SetMix(Mix::Overpaint);

    const int w = GetWidth(), h = GetHeight();
    const int r0 = std::min(w, h) / 2;
    const int64_t cx = int64_t(GetLeft()) + w / 2, cy = int64_t(GetBottom()) + h / 2;
    const QString t = ShortString(Text);
    // Measured ahead of the return for an empty text, which leaves the band undrawn too.
    LineHeight = int16_t(std::clamp(c.TextHeight(t), 0, int(INT16_MAX)));
    const int ch = LineHeight;
    const int xw = c.TextWidth(QStringLiteral("X"));
    if (t.isEmpty())
        return;

    const long double a1 = StartAngle;
    long double a2 = EndAngle;
    // An arc through the top passes 360: 270 to 90 becomes 270 to 450, a sweep of 180.
    if (a2 < a1)
        a2 += 360;

    int rx = r0 - xw, ry = r0 - ch;
    if (BackColored) {
        // The rings from the inner radii out by the text height, thin at
        // both edges and doubled between, filled as one area.
        c.SetPenColor(RgbOf(BackColor));
        const int x = Saturate(cx), y = Saturate(cy);
        const double sweep = double(a2 - a1);
        c.BeginArea();
        for (int k = 0; k <= ch; ++k) {
            c.SetPenWidth(k == 0 || k == ch ? 1 : 2);
            if (FullRing)
                c.Ellipse(x, y, rx + k, ry + k);
            else
                c.Arc(x, y, rx + k, ry + k, double(a1), sweep);
        }
        c.FillArea();
    }
    c.SetPenWidth(1);
    // From the band's inner edge to the middle of its thickness, where the letters sit.
    rx += xw / 2;
    ry += ch / 2;

    Placement &p = m_placed;
    if (p.Text != t) {
        p = Placement();
        p.Text = t;
        // The step reads the letter just pushed, so a character of several code units stays whole.
        for (qsizetype i = 0; i < t.size(); i += p.Letters.back().Size) {
            Letter letter;
            letter.At = i;
            letter.Size = int(CharacterUnits(t, i));
            p.Letters.push_back(letter);
        }
    }
    // Compared before the new values overwrite the old ones.
    const bool moved = p.Start != a1 || p.End != a2 || p.Rx != rx || p.Ry != ry || p.Height != ch;
    p.Start = a1;
    p.End = a2;
    p.Rx = rx;
    p.Ry = ry;
    p.Height = ch;
    const qsizetype n = qsizetype(p.Letters.size());
    const long double delta = (a2 - a1) / n;
    c.SetPenColor(RgbOf(TextColor));
    for (qsizetype j = 0; j < n; ++j) {
        Letter &l = p.Letters[size_t(j)];
        const QString letter = t.mid(l.At, l.Size);
        const int width = c.TextWidth(letter);
        // A new letter's width of -1 matches no measured width, so it gets placed. Three letters
        // from 270 to 450 have slots of 60 and middles at 300, 360 and 420.
        if (moved || width != l.Width) {
            // The middle of the j-th of n equal slots.
            const long double theta = a1 + delta / 2 + j * delta;
            const long double sn = SinDeg(theta), cs = CosDeg(theta);
            // The offset that centres the character on the curve, turned with it.
            const int dx = (-width) / 2, dy = (-ch) / 4;
            const int offX = RoundToInt(dx * cs + dy * sn);
            const int offY = RoundToInt(dy * cs - dx * sn);
            l.Width = width;
            // The tangent in clockwise direction: level at the top, straight down at 90 degrees.
            l.DirX = RoundToInt(rx * cs);
            l.DirY = RoundToInt(-ry * sn);
            l.X = int64_t(RoundToInt(rx * sn)) + offX;
            l.Y = int64_t(RoundToInt(ry * cs)) + offY - ch / 4;
        }
        c.SetCharDirection(l.DirX, l.DirY);
        c.SetCharMode(2);
        c.TextOut(Saturate(cx + l.X), Saturate(cy + l.Y), letter);
        // The canvas is shared, so direction and mode go back for whatever draws next.
        c.SetCharDirection(1, 0);
        c.SetCharMode(1);
    }
}

QString TArcTextCtrlObject::Caption()
{
    return ShortString(GetText(12000) + QStringLiteral(" : ") + LeftCharacters(Text, 25));
}

void TArcTextCtrlObject::SaveToStream(Stream &s)
{
    // LoadFromStream reads these fields in the same order; a change here needs the same change
    // there.
    TCtrlObject::SaveToStream(s);
    FontDescr->SaveToStream(s);
    s.WriteTextLine(Text);
    s.WriteInt32(int32_t(TextColor));
    s.WriteInt32(int32_t(BackColor));
    s.WriteBool(BackColored);
    s.WriteBool(FullRing);
    s.WriteTextLine(FloatToStr(StartAngle));
    s.WriteTextLine(FloatToStr(EndAngle));
}

void TArcTextCtrlObject::LoadFromStream(Stream &s)
{
    TCtrlObject::LoadFromStream(s);
    if (RecordVersion > 1) {
        FontDescr->LoadFromStream(s);
    } else {
        const TLegacyFontRecord legacy = TLegacyFontRecord::Read(s);
        FontDescr->Assign(legacy.FaceName, legacy.PointSize, legacy.Attributes);
    }
    Text = s.ReadTextLine();
    TextColor = uint32_t(s.ReadInt32());
    BackColor = uint32_t(s.ReadInt32());
    BackColored = s.ReadBool();
    FullRing = s.ReadBool();
    StartAngle = StrToFloat(s.ReadTextLine());
    EndAngle = StrToFloat(s.ReadTextLine());
    // An older record's font has been converted by now, and SaveToStream writes only the newer
    // layout.
    RecordVersion = 2;
}
