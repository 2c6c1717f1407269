#include "objects/text_object.h"

#include "core/language.h"
#include "core/settings.h"
#include "dialogs/text_dialog.h"
#include "platform/modal.h"
#include "printing/merge_data.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QCheckBox>

QStringList *FieldNameList = nullptr;

TTextCtrlObject::TTextCtrlObject(RetainedPanel *owner)
    : TCtrlObject(owner), TextColor(DefaultTextColor), BackColor(DefaultBackColor),
      BackColored(DefaultBackColored), FontDescr(std::make_unique<TFontDescr>())
{
    TypeCode = tcText;
    RecordVersion = 2;
}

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
    c.SetFont(FontDescr->GetFont());
    c.SetMix(Mix::Overpaint);
    c.SetPenColor(RgbOf(TextColor));

    const int wd = GetWidth(), ht = GetHeight();
    const QString s = DisplayText();
    TextHeight = int16_t(c.TextHeight(s));
    const int th = TextHeight;
    const int tw = c.TextWidth(s);

    int dx = 0;
    if (HorzAlign == 1) {
        const int t = Rotation == 2 ? (-th) / 2 : Rotation == 1 ? th / 2 : tw;
        dx = wd / 2 - t / 2;
    } else if (HorzAlign == 2) {
        dx = wd - tw;
    }
    int dy = 0;
    if (VertAlign == 1) {
        const int t = Rotation == 1 ? -tw : Rotation == 2 ? tw : th;
        dy = ht / 2 - t / 2;
    } else if (VertAlign == 2) {
        dy = ht - th;
    }
    const int px = GetLeft() + dx, py = GetBottom() + dy;

    if (Rotation == 1)
        c.SetCharDirection(0, -1);
    else if (Rotation == 2)
        c.SetCharDirection(0, 1);
    else
        c.SetCharDirection(1, 0);
    c.SetCharMode(2);
    c.SetClip(r);
    c.TextOut(px, py, s);
    c.ClearClip();
    c.SetCharDirection(1, 0);
    c.SetCharMode(1);

    if (!Printing && Selected && !IsField) {
        // The caret stands behind at most the whole text.
        const int cx = px + c.TextWidth(s.left(qBound(0, CaretPos, int(s.size())))) + 2;
        c.SetPenWidth(2);
        c.SetMix(Mix::Invert);
        c.Line(cx, py, cx, py + c.TextHeight(s));
        c.SetPenWidth(1);
        c.SetMix(Mix::Overpaint);
    }
}

QString TTextCtrlObject::Caption()
{
    return GetText(1001) + QStringLiteral(" : ") + DisplayText().left(25);
}

bool TTextCtrlObject::Edit()
{
    auto dialog = std::make_unique<TForm3>();
    Form3 = dialog.get();
    dialog->IsField = IsField;
    dialog->ObjectText = DisplayText();
    dialog->TextColor = TextColor;
    dialog->BackColor = BackColor;
    dialog->CheckBox1->setChecked(BackColored);
    dialog->SetFontDescr(*FontDescr);
    dialog->HorzAlign = HorzAlign;
    dialog->VertAlign = VertAlign;
    dialog->Rotation = Rotation;
    if (Modal::Run(*dialog) != cmdOK)
        return false;
    SetText(dialog->ObjectText);
    TextColor = dialog->TextColor;
    BackColor = dialog->BackColor;
    BackColored = dialog->CheckBox1->isChecked();
    FontDescr = std::make_unique<TFontDescr>(*dialog->FontDescr);
    HorzAlign = dialog->HorzAlign;
    VertAlign = dialog->VertAlign;
    Rotation = dialog->Rotation;
    IsField = dialog->IsField;
    return true;
}

void TTextCtrlObject::SaveToStream(Stream &s)
{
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
    if (RecordVersion > 1)
        IsField = s.ReadBool();
    RecordVersion = 2;
}

bool TTextCtrlObject::KeyPress(QChar ch)
{
    // A control character would end the text's line in the design file early.
    if (!Selected || IsField || ch.unicode() < 0x20 || ch.unicode() == 0x7F)
        return false;
    const int at = qBound(0, CaretPos, int(Text.size()));
    Text = ShortString(Text.left(at) + ch + Text.mid(at));
    ++CaretPos;
    return true;
}

bool TTextCtrlObject::ScanKey(int32_t &key)
{
    if (!Selected || IsField)
        return false;
    switch (key) {
    case 0x115: // Left
        if (CaretPos > 0)
            --CaretPos;
        return true;
    case 0x117: // Right
        if (CaretPos < Text.size())
            ++CaretPos;
        return true;
    case 0x105: // Backspace
        if (CaretPos > 0 && CaretPos <= Text.size()) {
            Text.remove(CaretPos - 1, 1);
            --CaretPos;
        } else if (CaretPos > Text.size()) {
            // Past the end (the text was shortened in its dialog) nothing lies in front.
            --CaretPos;
        }
        return true;
    case 0x11B: // Delete
        if (CaretPos >= 0 && CaretPos < Text.size())
            Text.remove(CaretPos, 1);
        return true;
    default: return false;
    }
}
