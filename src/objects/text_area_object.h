#pragma once
// A text of several paragraphs set into the object's rectangle with word
// wrap, a first-line or hanging indent, alignment both ways and an optional
// background. The text is kept in the design file, or read from a linked text
// file each time the design is opened. It takes no typed keys: all editing
// happens in its dialog.
#include "objects/ctrl_object.h"
#include "objects/text_look.h"

#include <QFont>
#include <QList>

// One line of a wrapped text, as the run of its characters in the text;
// FirstLine marks the first line of a paragraph. A run rather than a copy:
// an area keeps its lines, and a document may hold many areas.
struct TTextAreaLine
{
    qsizetype Start = 0, Length = 0;
    bool FirstLine = false;
    bool operator==(const TTextAreaLine &) const = default;
    QString Of(const QString &text) const { return text.mid(Start, Length); }
};

// Breaks Text (paragraphs separated by CR LF) into lines no wider than Width,
// measured with the canvas's current font, the first line of each paragraph
// indented by FirstIndent and the others by OtherIndent. Lines break after
// their last blank; a word is split only when the line holds no blank. Widths
// are taken of at most the first 255 characters of a line, and every line
// keeps at most 255 characters.
QList<TTextAreaLine> WrapTextArea(const QString &text, int width, int firstIndent, int otherIndent, Canvas &c);

// Writes the wrapped lines of Text into a box of Width by Height whose
// bottom-left corner is (Left, Bottom), LineHeight apart, aligned both ways
// (0 left or bottom, 1 centre, 2 right or top) with the indents of WrapTextArea.
// Writing stops with the first line below the box. Height and LineHeight may
// be given in other units than the canvas's: Down device units to one of them.
struct TTextAreaLayout
{
    int Left = 0, Bottom = 0, Width = 0, Height = 0, LineHeight = 0;
    int HorzAlign = 0, VertAlign = 0, FirstIndent = 0, OtherIndent = 0;
    long double Down = 1;
};
void DrawTextAreaLines(Canvas &c, const QString &text, const TTextAreaLayout &l);
// The same for lines of the text wrapped before.
void DrawTextAreaLines(Canvas &c, const QString &text, const QList<TTextAreaLine> &lines, const TTextAreaLayout &l);

class TTextAreaCtrlObject : public TCtrlObject, public TTextLook
{
public:
    explicit TTextAreaCtrlObject(RetainedPanel *owner);

    QString FileName; // the linked text file, when FromFile is set
    QString Text;     // paragraphs separated by CR LF
    bool IndentFirstLine = false; // else the indent applies to all other lines
    bool FromFile = false;
    int16_t LineHeight = 0; // measured by each Draw
    int16_t Indent = 0;     // device units of the canvas drawn on
    int16_t VertAlign = 0;  // 0 bottom, 1 centre, 2 top
    int16_t HorzAlign = 0;  // 0 left, 1 centre, 2 right

    void Draw() override;
    bool PaintsOver(TRect &box) const override;
    void LoadFromStream(Stream &s) override;
    bool Edit() override;
    QString Caption() override;
    void SaveToStream(Stream &s) override;

private:
    void ReadLinkedText();

    // The lines as last wrapped on paper, with what they were wrapped for:
    // a repaint draws them again without measuring the text.
    struct PaperLines
    {
        QString Text;
        QFont Font;
        int Width = -1, FirstIndent = 0, OtherIndent = 0;
        QList<TTextAreaLine> Lines;
        int LineHeight = 0;
    };
    PaperLines m_paperLines;
};
