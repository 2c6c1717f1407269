#include "objects/text_area_object.h"

#include "core/language.h"
#include "core/settings.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/paper_metrics.h"
#include "platform/stream.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Text files of this platform end their lines in LF alone; the text keeps
// its paragraphs apart by CR LF.
QString WithCrLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\n', QLatin1String("\r\n"));
    return text;
}

} // namespace

QList<TTextAreaLine> WrapTextArea(const QString &text, int width, int firstIndent, int otherIndent, Canvas &c)
{
    QList<TTextAreaLine> lines;
    const auto measure = [&c](const QString &s, qsizetype count) { return c.TextWidth(s.left(qMin(count, qsizetype(MaxStringLength)))); };
    QString pending;
    qsizetype start = 0; // where pending starts in the text
    // A line of the first count characters pending, cut as every line is.
    const auto line = [&](qsizetype count, bool firstLine) {
        lines.append({start, ShortString(pending.left(count)).size(), firstLine});
    };
    bool first = true;
    const qsizetype n = text.size();
    qsizetype end = -1; // where the line of character i ends
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch.isNull())
            break;
        const int indent = first ? firstIndent : otherIndent;
        if (ch != u'\r') {
            // Widths grow with the count, so the longest run of this line's
            // characters that still fits is found by halves, not one by one.
            if (end < i) {
                end = i;
                while (end < n && text[end] != u'\r' && !text[end].isNull())
                    ++end;
            }
            const auto fits = [&](qsizetype m) {
                const QString s = pending + text.mid(i, m);
                return measure(s, s.size()) + indent <= width;
            };
            // Beyond the characters measured, more of them change nothing.
            qsizetype low = 0, high = qMin(end - i, qMax(qsizetype(0), qsizetype(MaxStringLength) - pending.size()));
            if (fits(high)) {
                low = end - i;
            } else {
                while (high - low > 1) {
                    const qsizetype mid = (low + high) / 2;
                    (fits(mid) ? low : high) = mid;
                }
            }
            if (low > 0) {
                pending += text.mid(i, low);
                i += low;
                if (i == end) {
                    --i;
                    continue;
                }
            }
        }
        pending.append(text[i]);
        if (ch == u'\r') {
            pending.chop(1);
            line(pending.size(), first);
            pending.clear();
            ++i; // the LF of the pair, or whatever stands there
            start = i + 1;
            first = true;
            continue;
        }
        if (measure(pending, pending.size()) + indent <= width)
            continue;
        qsizetype p = pending.lastIndexOf(u' ') + 1;
        if (p == 0) {
            // The longest start that fits. When not even one character fits,
            // none does (widths grow with the count): an empty line, and the
            // characters stay for the next.
            if (measure(pending, 1) + indent > width) {
                p = 0;
            } else {
                p = qMin(pending.size(), qsizetype(MaxStringLength));
                while (p > 0 && measure(pending, p) + indent > width)
                    --p;
            }
        }
        line(p, first);
        first = false;
        pending.remove(0, p);
        start += p;
    }
    if (!pending.isEmpty())
        line(pending.size(), first);
    return lines;
}

TTextAreaCtrlObject::TTextAreaCtrlObject(RetainedPanel *owner)
    : TCtrlObject(owner)
{
    TypeCode = tcTextArea;
    RecordVersion = 2;
}

bool TTextAreaCtrlObject::PaintsOver(TRect &box) const
{
    // Its background fills the box first, and the text keeps to it.
    return PaintsBoxOver(BackColored, box);
}

void TTextAreaCtrlObject::Draw()
{
    Canvas &c = GetCanvas();
    const TRect r = GetRect();
    if (BackColored) {
        c.SetBrushColor(RgbOf(BackColor));
        c.SetPenColor(RgbOf(BackColor));
        c.SetMix(Mix::Overpaint);
        c.FillRect(r);
    }
    c.SetFont(DrawingFont(*FontDescr));
    c.SetMix(Mix::Overpaint);
    c.SetPenColor(RgbOf(TextColor));

    const int w = GetWidth(), h = GetHeight(), left = GetLeft(), bottom = GetBottom();
    LineHeight = int16_t(c.TextHeight(ShortString(Text)));
    const int lh = LineHeight;
    const bool indented = HorzAlign == 0;
    const int firstIndent = indented && IndentFirstLine ? Indent : 0;
    const int otherIndent = indented && !IndentFirstLine ? Indent : 0;

    TTextAreaLayout layout{left, bottom, w, h, lh, HorzAlign, VertAlign, firstIndent, otherIndent};
    c.SetClip(r);
    if (DrawsOnPrinter()) {
        DrawTextAreaLines(c, Text, layout);
    } else {
        // Set out in the dots of paper. Measured on the screen, in whole
        // pixels of a font made in whole pixels, a line that nearly fills
        // the area would break at another word, and the lines would stand
        // ever further from their places on paper. The indents keep their
        // length on the screen.
        const QFont font = FontDescr->GetFont();
        const int32_t scale = PaperScale();
        const auto onPaper = [&](int indent) {
            return ScaleX > 0 ? RoundToInt((long double)indent * scale / ScaleX) : indent;
        };
        PaperLines &wrapped = m_paperLines;
        const int width = ToDevice(W, scale), first = onPaper(firstIndent), other = onPaper(otherIndent);
        if (wrapped.Width != width || wrapped.FirstIndent != first || wrapped.OtherIndent != other
            || wrapped.Text != Text || wrapped.Font != font) {
            Canvas &paper = PaperMetrics();
            paper.SetFont(font);
            wrapped = PaperLines{Text, font, width, first, other, WrapTextArea(Text, width, first, other, paper),
                                 paper.TextHeight(ShortString(Text))};
        }
        layout.Height = ToDevice(H, scale);
        layout.LineHeight = wrapped.LineHeight;
        layout.Down = (long double)ScaleY / scale;
        DrawTextAreaLines(c, wrapped.Text, wrapped.Lines, layout);
    }
    c.ClearClip();
}

void DrawTextAreaLines(Canvas &c, const QString &text, const TTextAreaLayout &l)
{
    DrawTextAreaLines(c, text, WrapTextArea(text, l.Width, l.FirstIndent, l.OtherIndent, c), l);
}

void DrawTextAreaLines(Canvas &c, const QString &text, const QList<TTextAreaLine> &lines, const TTextAreaLayout &l)
{
    // In 64 bits, saturated where the canvas takes them: at the largest
    // scales the box lies near the 32-bit limits.
    const int64_t n = lines.size(), lh = l.LineHeight;
    int64_t y = 0;
    switch (l.VertAlign) {
    case 1: y = l.Height / 2 + ((n - 1) * lh) / 2 - lh / 2; break;
    case 2: y = int64_t(l.Height) - lh; break;
    default: y = (n - 1) * lh; break;
    }
    for (const TTextAreaLine &line : lines) {
        const QString s = line.Of(text);
        int64_t x = line.FirstLine ? l.FirstIndent : l.OtherIndent;
        if (l.HorzAlign == 1)
            x = l.Width / 2 - c.TextWidth(s) / 2;
        else if (l.HorzAlign == 2)
            x = int64_t(l.Width) - c.TextWidth(s);
        const int64_t down = l.Down == 1 ? y : RoundToInt(y * l.Down);
        c.TextOut(Saturate(l.Left + x), Saturate(l.Bottom + down), s);
        if (y < 0)
            break;
        y -= lh;
    }
}

QString TTextAreaCtrlObject::Caption()
{
    return ShortString(GetText(11001) + QStringLiteral(" : ") + LeftCharacters(Text, 25));
}

void TTextAreaCtrlObject::SaveToStream(Stream &s)
{
    TCtrlObject::SaveToStream(s);
    FontDescr->SaveToStream(s);
    s.WriteBool(FromFile);
    if (FromFile) {
        s.WriteTextLine(FileName);
    } else {
        const QByteArray bytes = Text.toUtf8();
        s.WriteInt32(int32_t(bytes.size()));
        s.WriteBytes(bytes);
    }
    s.WriteInt32(int32_t(TextColor));
    s.WriteInt32(int32_t(BackColor));
    s.WriteBool(BackColored);
    s.WriteInt16(VertAlign);
    s.WriteInt16(HorzAlign);
    s.WriteInt16(Indent);
    s.WriteBool(IndentFirstLine);
}

void TTextAreaCtrlObject::LoadFromStream(Stream &s)
{
    TCtrlObject::LoadFromStream(s);
    if (RecordVersion > 1) {
        FontDescr->LoadFromStream(s);
    } else {
        const TLegacyFontRecord legacy = TLegacyFontRecord::Read(s);
        FontDescr->Assign(legacy.FaceName, legacy.PointSize, legacy.Attributes);
    }
    FromFile = s.ReadBool();
    if (FromFile) {
        FileName = s.ReadTextLine();
        ReadLinkedText();
    } else {
        // ReadBytes refuses a negative count and one beyond the end of the
        // stream before anything is allocated.
        const int32_t length = s.ReadInt32();
        Text = DecodeText(s.ReadBytes(length));
    }
    TextColor = uint32_t(s.ReadInt32());
    BackColor = uint32_t(s.ReadInt32());
    BackColored = s.ReadBool();
    VertAlign = s.ReadInt16();
    HorzAlign = s.ReadInt16();
    Indent = s.ReadInt16();
    IndentFirstLine = s.ReadBool();
    RecordVersion = 2;
}

void TTextAreaCtrlObject::ReadLinkedText()
{
    // Only a plain file is read: a pipe or a device named in a design file
    // could block the reader or never end.
    if (QByteArray bytes; ReadWholeFile(FileName, bytes)) {
        Text = WithCrLf(DecodeTextFile(bytes));
        return;
    }
    Text = GetText(11000) + QStringLiteral(" : ") + FileName;
}
