/*
 * Draws a label's text, edits it from the keyboard and stores it. Draw and Caption take their
 * string from DisplayText, which swaps a field's name for its merge value while printing; KeyPress
 * and ScanKey change Text itself, and only for a selected object that is no field. CaretPos counts
 * characters, so edits turn it into a UTF-16 offset before they touch Text. SaveToStream writes
 * one layout, while LoadFromStream also accepts the earlier one.
 */
#include "objects/text_object.h"

#include "core/language.h"
#include "core/merge_data.h"
#include "core/settings.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/scan_keys.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QCheckBox>

QStringList *FieldNameList = nullptr;

TTextCtrlObject::TTextCtrlObject(RetainedPanel *owner)
    : TCtrlObject(owner)
{
    TypeCode = tcText;
    RecordVersion = 2;
}

// On the screen a field shows its name as stored. In print one bracket is taken off either end, so
// "<City>" is looked up as "City", and its position in FieldNameList is the field number given to
// MergeData. An unknown name prints as question marks.
QString TTextCtrlObject::DisplayText()
{
    if (!Printing || !IsField)
        return Text;
    QString name = Text;
    if (name.startsWith(u'<'))
        name.remove(0, 1);
    if (name.endsWith(u'>'))
        name.chop(1);
    // Printed outside a merge print there is no record to take a value from.
    const qsizetype i = FieldNameList ? FieldNameList->indexOf(name) : -1;
    if (i < 0)
        return QStringLiteral("?????");
    return MergeData::GetField(int(i));
}

void TTextCtrlObject::SetText(const QString &s) { Text = ShortString(s); }

bool TTextCtrlObject::PaintsOver(TRect &box) const
{
    // Its background fills the box first, and the text keeps to it.
    return PaintsBoxOver(BackColored, box);
}

void TTextCtrlObject::Draw()
{
    Canvas &c = GetCanvas();
    const TRect r = GetRect();
    if (BackColored) {
        c.SetPenColor(RgbOf(BackColor));
        c.SetBrushColor(RgbOf(BackColor));
        c.SetMix(Mix::Overpaint);
        c.FillRect(r);
    }
    // The font must be set before the text is measured, since the alignment below rests on those
    // measures.
    c.SetFont(DrawingFont(*FontDescr));
    c.SetMix(Mix::Overpaint);
    c.SetPenColor(RgbOf(TextColor));

    const int64_t wd = GetWidth(), ht = GetHeight();
    const QString s = DisplayText();
    TextHeight = int16_t(c.TextHeight(s));
    const int th = TextHeight;
    const int tw = c.TextWidth(s);

    // Offsets and sums in 64 bits, saturated as the conversions are: the
    // largest scales put positions near the 32-bit limits.
    int64_t dx = 0;
    if (HorzAlign == 1) {
        const int t = Rotation == 2 ? (-th) / 2 : Rotation == 1 ? th / 2 : tw;
        dx = wd / 2 - t / 2;
    } else if (HorzAlign == 2) {
        dx = wd - tw;
    }
    int64_t dy = 0;
    if (VertAlign == 1) {
        // Text that reads downward starts above the middle, hence the negative length: a box 100
        // high and a text 40 long give 50 + 20 = 70, and the text runs from 70 down to 30.
        const int t = Rotation == 1 ? -tw : Rotation == 2 ? tw : th;
        dy = ht / 2 - t / 2;
    } else if (VertAlign == 2) {
        dy = ht - th;
    }
    const int px = Saturate(GetLeft() + dx), py = Saturate(GetBottom() + dy);

    if (Rotation == 1)
        c.SetCharDirection(0, -1);
    else if (Rotation == 2)
        c.SetCharDirection(0, 1);
    else
        c.SetCharDirection(1, 0);
    c.SetCharMode(2);
    // Text longer than its box is cut at the edges. The clip is lifted again before the caret is
    // drawn.
    c.SetClip(r);
    c.TextOut(px, py, s);
    c.ClearClip();
    // Direction and character mode go back to upright, so that what is drawn next on this canvas
    // is not turned.
    c.SetCharDirection(1, 0);
    c.SetCharMode(1);

    if (!Printing && Selected && !IsField) {
        // The caret stands behind at most the whole text.
        const QString before = LeftCharacters(s, qMax(0, CaretPos));
        const int cx = Saturate(int64_t(px) + c.TextWidth(before) + 2);
        c.SetPenWidth(2);
        c.SetMix(Mix::Invert);
        c.Line(cx, py, cx, Saturate(int64_t(py) + c.TextHeight(s)));
        c.SetPenWidth(1);
        c.SetMix(Mix::Overpaint);
    }
}

QString TTextCtrlObject::Caption()
{
    return GetText(1001) + QStringLiteral(" : ") + LeftCharacters(DisplayText(), 25);
}

void TTextCtrlObject::SaveToStream(Stream &s)
{
    // The order of these values is the record's layout: LoadFromStream must read them in the same
    // order.
    TCtrlObject::SaveToStream(s);
    FontDescr->SaveToStream(s);
    s.WriteTextLine(Text);
    s.WriteInt32(int32_t(TextColor));
    s.WriteInt32(int32_t(BackColor));
    s.WriteBool(BackColored);
    s.WriteInt16(HorzAlign);
    s.WriteInt16(VertAlign);
    s.WriteInt16(Rotation);
    s.WriteBool(IsField);
}

void TTextCtrlObject::LoadFromStream(Stream &s)
{
    TCtrlObject::LoadFromStream(s);
    if (RecordVersion > 1) {
        FontDescr->LoadFromStream(s);
    } else {
        // Version 1 records hold the font as name, style and size, in that order, while Assign
        // takes the size before the style.
        const QString name = s.ReadTextLine();
        const int32_t style = s.ReadInt32();
        const int32_t size = s.ReadInt32();
        FontDescr->Assign(name, size, style);
    }
    Text = s.ReadTextLine();
    TextColor = uint32_t(s.ReadInt32());
    BackColor = uint32_t(s.ReadInt32());
    BackColored = s.ReadBool();
    HorzAlign = s.ReadInt16();
    VertAlign = s.ReadInt16();
    Rotation = s.ReadInt16();
    // Version 1 has no field flag, so IsField keeps the value it had.
    if (RecordVersion > 1)
        IsField = s.ReadBool();
    // The object now counts as version 2, the layout SaveToStream writes.
    RecordVersion = 2;
}

bool TTextCtrlObject::KeyPress(char32_t ch)
{
    // A control character would end the text's line in the design file
    // early; half of a surrogate pair is no character.
    if (!Selected || IsField || ch < 0x20 || ch == 0x7F || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)
        return false;
    // With a character of two UTF-16 units in front, caret position 1 is offset 2; inserting at
    // the plain count would split the pair.
    const qsizetype at = CharacterOffset(Text, qMax(0, CaretPos));
    Text = ShortString(Text.left(at) + QString::fromUcs4(&ch, 1) + Text.mid(at));
    ++CaretPos;
    return true;
}

bool TTextCtrlObject::ScanKey(int32_t &key)
{
    if (!Selected || IsField)
        return false;
    // CaretPos counts characters; a character may take two UTF-16 units.
    const qsizetype length = CharacterCount(Text);
    // Removes everything up to the next character's offset, so both halves of a surrogate pair go
    // together.
    const auto removeCharacter = [this](qsizetype index) {
        const qsizetype from = CharacterOffset(Text, index);
        Text.remove(from, CharacterOffset(Text, index + 1) - from);
    };
    // The four editing keys count as handled even when nothing changes, such as Left at the start
    // of the text.
    switch (key) {
    case kbLeft:
        if (CaretPos > 0)
            --CaretPos;
        return true;
    case kbRight:
        if (CaretPos < length)
            ++CaretPos;
        return true;
    case kbBackspace:
        if (CaretPos > 0 && CaretPos <= length) {
            removeCharacter(CaretPos - 1);
            --CaretPos;
        } else if (CaretPos > length) {
            // Past the end (the text was shortened in its dialog) nothing lies in front.
            --CaretPos;
        }
        return true;
    case kbDelete:
        if (CaretPos >= 0 && CaretPos < length)
            removeCharacter(CaretPos);
        return true;
    default: return false;
    }
}
