/*
 * Edits a block of text with its font, colours, alignment and indent, typed in a memo or loaded
 * from a file, beside a preview with a draggable indent marker. TTextAreaCtrlObject::Edit loads
 * the dialog and copies the results back only on cmdOK. In between, Form3OnShow fills the controls
 * and sets Shown, after which each change of the memo or the alignment goes through Edit1OnChange
 * into the fields that Edit reads. Font, colours and indent are changed directly in the dialog's
 * own copies, and the preview paints from these and the controls.
 */
#include "dialogs/text_area_dialog.h"

#include "core/language.h"
#include "objects/text_area_object.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

TForm9 *Form9 = nullptr;

namespace {

// Panel2 with the memo and Panel3 with the file name share the same area, and CheckBox3OnClick
// shows one of them at a time. The item positions in the two radio groups are the stored HorzAlign
// and VertAlign values, so their order matters.
const ControlDef Controls[] = {
    {Ctl::Panel, "Panel2", nullptr, "", 0, 295, 446, 120},
    {Ctl::Label, "Label1", "Panel2", "%1001", 5, 90, 81, 21},
    {Ctl::Memo, "Memo1", "Panel2", "", 91, 5, 351, 110},
    {Ctl::Panel, "Panel3", nullptr, "", 0, 300, 446, 107, nullptr, cfHidden},
    {Ctl::Label, "Label2", "Panel3", "File :", 5, 75, 56, 21},
    {Ctl::Label, "Label3", "Panel3", "", 70, 75, 371, 21},
    {Ctl::Button, "Button6", "Panel3", "&Select", 185, 25, 75, -1},
    {Ctl::PaintPanel, "Panel1", nullptr, "", 5, 165, 441, 126},
    {Ctl::CheckBox, "CheckBox1", nullptr, "%1002", 5, 140, 221, -1},
    {Ctl::CheckBox, "CheckBox2", nullptr, "%1012", 235, 140, 211, -1},
    {Ctl::CheckBox, "CheckBox3", nullptr, "%1013", 235, 110, 211, -1},
    {Ctl::Button, "Button1", nullptr, "%1014", 225, 65, 56, -1},
    {Ctl::Button, "Button3", nullptr, "%1015", 320, 65, 116, -1},
    {Ctl::Button, "Button5", nullptr, "%1016", 225, 35, 211, -1, nullptr, cfDisabled},
    {Ctl::GroupBox, "GroupBox1", nullptr, "%1003", 5, 5, 216, 131},
    {Ctl::RadioGroup, "RadioGroup1", "GroupBox1", "%1004", 5, 5, 101, 105, "%1005;%1006;%1007", cfNone, 0},
    {Ctl::RadioGroup, "RadioGroup2", "GroupBox1", "%1008", 105, 5, 106, 105, "%1009;%1010;%1011", cfNone, 0},
    {Ctl::Button, "Button2", nullptr, "%100000", 235, 5, 75, -1, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "Button4", nullptr, "%100001", 355, 5, 75, -1, nullptr, cfNone, cmdCancel},
};

// The memo keeps its lines apart by LF; the text hands them on as CR LF.
void SetMemoText(QPlainTextEdit *memo, QString text)
{
    // CR LF has to go first: replacing single CRs before it would turn "a\r\nb" into two line
    // breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    memo->setPlainText(text);
}

} // namespace

TForm9::TForm9(QWidget *owner) : PropertyDialog(owner)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("%1000"));
    resize(449, 410);
    BuildControls(this, Controls);
    Panel2 = Control<Panel>(this, "Panel2");
    Panel3 = Control<Panel>(this, "Panel3");
    Label1 = Control<QLabel>(this, "Label1");
    Label2 = Control<QLabel>(this, "Label2");
    Label3 = Control<QLabel>(this, "Label3");
    Memo1 = Control<QPlainTextEdit>(this, "Memo1");
    Button6 = Control<QPushButton>(this, "Button6");
    Panel1 = Control<PaintPanel>(this, "Panel1");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    CheckBox3 = Control<QCheckBox>(this, "CheckBox3");
    Button1 = Control<QPushButton>(this, "Button1");
    Button3 = Control<QPushButton>(this, "Button3");
    Button5 = Control<QPushButton>(this, "Button5");
    RadioGroup1 = Control<RadioGroup>(this, "RadioGroup1");
    RadioGroup2 = Control<RadioGroup>(this, "RadioGroup2");
    Button2 = Control<QPushButton>(this, "Button2");
    Button4 = Control<QPushButton>(this, "Button4");

    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A file name is shown as it stands, never as markup.
    Label3->setTextFormat(Qt::PlainText);
    // Without tracking, moves arrive only while a button is held. The pointer shape over the
    // marker would then not change beforehand, and Panel1OnMouseDown relies on that shape to start
    // a drag.
    Panel1->setMouseTracking(true);
    Panel1->installEventFilter(this);

    // contentsChange tells where text was put in and how much, which LimitMemo needs to cut the
    // new text; textChanged carries no such details.
    connect(Memo1->document(), &QTextDocument::contentsChange, this,
            Guarded([this](int position, int, int added) { LimitMemo(position, added); }));
    connect(Memo1, &QPlainTextEdit::textChanged, this, Guarded([this] { Edit1OnChange(); }));
    connect(RadioGroup1, &RadioGroup::clicked, this, Guarded([this](int) { Edit1OnChange(); }));
    connect(RadioGroup2, &RadioGroup::clicked, this, Guarded([this](int) { Edit1OnChange(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox2OnClick(); }));
    connect(CheckBox3, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox3OnClick(); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    BindClick(Button3, [this] { Button3OnClick(); });
    BindClick(Button5, [this] { Button5OnClick(); });
    BindClick(Button6, [this] { Button6OnClick(); });
    Panel1->OnPaint = [this](Canvas &c) { Panel1OnPaint(c); };
    Form9OnCreate();
}

TForm9::~TForm9()
{
    if (Form9 == this)
        Form9 = nullptr;
}

// Gives the dialog a font descriptor from the start, because the preview and the font button use
// FontDescr without testing it. ShowLook later replaces it with a copy of the object's.
void TForm9::Form9OnCreate() { FontDescr = std::make_unique<TFontDescr>(); }

void TForm9::Form9OnSetupShow()
{
    // The file name is put in before the texts are translated; it is no
    // text reference, even when it begins with "%".
    const QString fileName = Label3->text();
    TranslateForm(this);
    Label3->setText(fileName);
}

void TForm9::LoadMemoText()
{
    if (!AreaText.isEmpty())
        SetMemoText(Memo1, AreaText);
}

QString TForm9::MemoLines() const
{
    // The blocks' own characters: the memo's plain text would hand back
    // no-break spaces as blanks.
    QStringList lines;
    // Each block is one paragraph. Line breaks inside a paragraph are held as U+2028 and become CR
    // LF below as well. Blocks "a" and "b" give "a\r\nb", with no break after the last one.
    for (QTextBlock b = Memo1->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines.join(QLatin1String("\r\n")).replace(QChar::LineSeparator, QLatin1String("\r\n"));
}

QString TForm9::MemoText() const
{
    // The text is cut to MaxAreaText characters and then ends before the first NUL, if there is
    // one: "ab", NUL, "cd" gives "ab".
    QString text = LeftCharacters(MemoLines(), MaxAreaText);
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text;
}

void TForm9::LimitMemo(int position, int added)
{
    // The excess is measured on the CR LF form, the same form MemoText limits, so a line break
    // uses up two characters of the allowance.
    qsizetype excess = CharacterCount(MemoLines()) - MaxAreaText;
    if (excess <= 0)
        return;
    // The end of what was just typed or pasted goes; a line break counts as
    // its CR LF.
    QTextDocument *doc = Memo1->document();
    // The reported range is clamped because a cursor cannot be set behind the final paragraph's
    // end.
    const int last = doc->characterCount() - 1; // behind the final paragraph's end
    const int end = qBound(0, position + added, last);
    const int start = qBound(0, position, end);
    int from = end;
    // Walks back from the end of the insertion and never past its start, so text that stood before
    // it is kept. With an excess of 3 after pasting "ab", a break and "c", the "c" takes off 1 and
    // the break 2, leaving "ab". A break can take the excess below zero, as it is removed whole.
    while (excess > 0 && from > start) {
        const QChar c = doc->characterAt(from - 1);
        // A surrogate pair is two positions but one character; both halves go together so that no
        // lone half stays behind.
        const bool pair = c.isLowSurrogate() && from - 1 > start && doc->characterAt(from - 2).isHighSurrogate();
        excess -= c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? 2 : 1;
        from -= pair ? 2 : 1;
    }
    QTextCursor cursor(doc);
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TForm9::Form3OnShow()
{
    DragOffset = NoDrag;
    RadioGroup2->SetItemIndex(VertAlign);
    RadioGroup1->SetItemIndex(HorzAlign);
    LoadMemoText();
    Memo1->setFocus();
    // Set only once the controls are filled: filling the memo emits textChanged, and until now
    // Edit1OnChange returns without writing anything back.
    Shown = true;
    // The indent counts only for left alignment, from the start: a centred
    // text's preview must not wrap with it.
    CheckBox2->setEnabled(HorzAlign == 0);
    // Checking the boxes from code emits no clicked signal, so both handlers are run by hand to
    // set the button's state and the visible panel.
    CheckBox1OnClick();
    CheckBox3OnClick();
}

void TForm9::Edit1OnChange()
{
    if (!Shown)
        return;
    // Shared by the memo and both radio groups, so it takes all three values whichever of them
    // changed.
    VertAlign = int16_t(RadioGroup2->ItemIndex());
    HorzAlign = int16_t(RadioGroup1->ItemIndex());
    // Taken here as well as by the preview, so that OK keeps what was typed
    // even when the preview has not been repainted since.
    AreaText = MemoText();
    CheckBox2->setEnabled(HorzAlign == 0);
    Panel1->update();
}

void TForm9::CheckBox1OnClick()
{
    Button5->setEnabled(CheckBox1->isChecked());
    Panel1->update();
}

void TForm9::CheckBox2OnClick() { Panel1->update(); }

void TForm9::CheckBox3OnClick()
{
    // Only the visible panel changes. The memo keeps its text while hidden, and the preview goes
    // on drawing it.
    Panel2->setVisible(!CheckBox3->isChecked());
    Panel3->setVisible(CheckBox3->isChecked());
}

void TForm9::Button1OnClick()
{
    if (ChooseFont())
        Panel1->update();
}

void TForm9::Button3OnClick()
{
    // Writes straight into the dialog's field; the object's colour stays untouched unless the
    // dialog ends with OK.
    if (ChooseColor(TextColor))
        Panel1->update();
}

void TForm9::Button5OnClick()
{
    if (ChooseColor(BackColor))
        Panel1->update();
}

void TForm9::Button6OnClick()
{
    const QString name = Modal::OpenFileName(this, QString(), QString(), QString(), Label3->text());
    if (name.isEmpty())
        return;
    Label3->setText(name);
    // Only a plain file: a pipe or a device could block or never end.
    QByteArray bytes;
    if (!ReadWholeFile(name, bytes))
        throw EStreamError(FormatMessage(1020, name));
    // Reached only after the file has been read, so a failed read leaves the memo's text in place.
    // The new text passes through LimitMemo like a paste, and a longer file is cut at the limit.
    Memo1->clear();
    SetMemoText(Memo1, DecodeTextFile(bytes));
    Panel1->update();
}

bool TForm9::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            const auto *e = static_cast<QMouseEvent *>(event);
            const QPoint p = e->position().toPoint();
            // Qt counts y downwards from the top; the handlers get it counted from the bottom, so
            // in a panel 126 high the top row 0 becomes 125.
            const int x = p.x(), y = Panel1->height() - 1 - p.y();
            if (type == QEvent::MouseButtonPress)
                Panel1OnMouseDown(e->button(), x, y);
            else if (type == QEvent::MouseMove)
                Panel1OnMouseMove(e->buttons(), x, y);
            else
                Panel1OnMouseUp(e->button(), x, y);
        }
    }
    return PropertyDialog::eventFilter(watched, event);
}

void TForm9::Panel1OnMouseMove(Qt::MouseButtons buttons, int x, int)
{
    // Grabbing the marker at x 51 with Indent 50 gives a DragOffset of 1, so moving to 81 sets
    // Indent to 80 and the marker does not jump to the pointer. The result is held between 0 and
    // the last pixel column.
    if ((buttons & Qt::LeftButton) && DragOffset > NoDrag) {
        const int w = Panel1->width();
        int indent = x - DragOffset;
        if (indent < 0)
            indent = 0;
        if (indent >= w)
            indent = w - 1;
        Indent = int16_t(indent);
        Panel1->update();
    }
    // Tested after the drag step, so the shape follows the new Indent. It matches the marker's
    // column and one pixel to either side.
    if (Indent - 2 < x && x < Indent + 2)
        Panel1->setCursor(Qt::SizeHorCursor);
    else
        Panel1->unsetCursor();
}

void TForm9::Panel1OnMouseDown(Qt::MouseButton button, int x, int)
{
    // The pointer shape set by the last move serves as the hit test. The offset can be -1, so
    // NoDrag has to be lower than that for the comparison in Panel1OnMouseMove to work.
    if (button == Qt::LeftButton && Panel1->cursor().shape() == Qt::SizeHorCursor)
        DragOffset = x - Indent;
}

void TForm9::Panel1OnMouseUp(Qt::MouseButton button, int, int)
{
    // Releasing the button always ends the drag, also when the marker was
    // held at an edge of the preview and the pointer went on past it.
    if (button == Qt::LeftButton)
        DragOffset = NoDrag;
}

void TForm9::Panel1OnPaint(Canvas &c)
{
    const int w = Panel1->width(), h = Panel1->height();
    c.SetMix(Mix::Overpaint);
    const uint32_t fill = CheckBox1->isChecked() ? RgbOf(BackColor, Panel1) : WindowColor(Panel1);
    c.SetBrushColor(fill);
    c.SetPenColor(fill);
    c.FillRect({0, 0, w - 1, h - 1});
    // The font has to be set before TextHeight is asked for below, since the line height is
    // measured with it.
    c.SetFont(FontDescr->GetFont());
    c.SetPenColor(RgbOf(TextColor, Panel1));

    AreaText = MemoText();
    // The enabled state of CheckBox2 stands for left alignment, as set by Form3OnShow and
    // Edit1OnChange.
    const bool indented = CheckBox2->isEnabled();
    // Indent goes to either the first line or the others. With Indent 20, a checked box gives 20
    // and 0, an unchecked one 0 and 20; without left alignment both are 0.
    const int firstIndent = indented && CheckBox2->isChecked() ? Indent : 0;
    const int otherIndent = indented && !CheckBox2->isChecked() ? Indent : 0;
    DrawTextAreaLines(c, AreaText,
                      {0, 0, w, h, c.TextHeight(QString()), HorzAlign, VertAlign, firstIndent, otherIndent});
    if (indented)
        c.Line(Indent, h, Indent, 0);
}

// An object of this kind is edited in this dialog: it fills the dialog from
// the object and takes the values back on OK.
bool TTextAreaCtrlObject::Edit()
{
    auto dialog = std::make_unique<TForm9>();
    Form9 = dialog.get();
    dialog->AreaText = Text;
    ShowLook(*dialog, *this);
    dialog->CheckBox2->setChecked(IndentFirstLine);
    dialog->VertAlign = VertAlign;
    dialog->HorzAlign = HorzAlign;
    dialog->Indent = Indent;
    // Has to be in the label before the run, because the set-up saves the label's text from there
    // and restores it after translation.
    dialog->Label3->setText(FileName);
    dialog->CheckBox3->setChecked(FromFile);
    if (Modal::Run(*dialog) != cmdOK)
        return false;
    // AreaText is current here without a repaint, since Edit1OnChange refreshes it on every change
    // of the memo.
    Text = dialog->AreaText;
    TakeLook(*dialog, *this);
    IndentFirstLine = dialog->CheckBox2->isChecked();
    FileName = ShortString(dialog->Label3->text());
    FromFile = dialog->CheckBox3->isChecked();
    VertAlign = dialog->VertAlign;
    HorzAlign = dialog->HorzAlign;
    Indent = dialog->Indent;
    return true;
}
