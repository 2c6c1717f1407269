/*
 * Shows a read-me in a modal window, and finds, reads and decodes the file for it. On show, the
 * form is translated and ShowTextFile picks the language's file or the default one, loads it
 * through LoadTextFile and puts either the text or a message label on view. The caption of Button1
 * doubles as the state of the toggle: ShowTextFile sets it and Button1OnClick reads it back to
 * choose the next file. ReadMeFile therefore has to be set before the window is shown.
 */
#include "mainwindow/readme_viewer.h"

#include "core/language.h"
#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>

TForm8 *Form8 = nullptr;

namespace {

constexpr int StripHeight = 36;

const ControlDef Controls[] = {
    {Ctl::Panel, "Panel1", nullptr, "", 0, 0, 392, StripHeight},
    {Ctl::Button, "Button1", "Panel1", "%5002", 3, 3, 211, 29},
    {Ctl::Button, "BitBtn1", "Panel1", "%100000", 214, 3, 175, 29, nullptr, cfDefault, cmdOK},
    {Ctl::Memo, "Memo1", nullptr, "", 0, StripHeight, 392, 232},
    {Ctl::Label, "Label1", nullptr, "%6001", 8, StripHeight + 8, 376, 216, nullptr, cfHidden},
};

// Only the name is put in capitals, so the match ignores case just as long as DefaultReadMeFile is
// itself in capitals: "Read.me" counts as the default.
bool SameAsDefault(const QString &name) { return name.toUpper() == DefaultReadMeFile; }

// Lines end at CR LF, LF or CR; each is UTF-8 when valid, else code page 850.
// A read-me's lines are not cut: it is shown, not kept in strings.
QStringList SplitLines(const QByteArray &data)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        lines << DecodeLine(data.mid(start, i - start));
        // CR LF is one line end, so its LF is skipped: in "a\r\nb" the CR at 1 ends "a", i moves
        // to 2 and the next line starts at 3.
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, while a final line end adds no empty line:
    // "a\nb" gives two lines and "a\n" one.
    if (start < data.size())
        lines << DecodeLine(data.mid(start));
    return lines;
}

} // namespace

// On failure the caller's lines stay as they were; an empty file succeeds with an empty list.
bool LoadTextFile(const QString &name, QStringList &lines)
{
    if (name.isEmpty())
        return false;
    const QString file = FindFileNoCase(name);
    QByteArray data;
    if (!ReadWholeFile(file, data))
        return false;
    // Files from the old platform may end with its end-of-file mark.
    while (data.endsWith('\x1A'))
        data.chop(1);
    lines = SplitLines(data);
    return true;
}

TForm8::TForm8(QWidget *owner) : TForm(owner)
{
    Form8 = this;
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("%6000"));
    resize(392, 268);
    // The controls must be built before the lookups below, which find them by the names in the
    // table.
    BuildControls(this, Controls);
    Panel1 = Control<Panel>(this, "Panel1");
    Button1 = Control<QPushButton>(this, "Button1");
    BitBtn1 = Control<QPushButton>(this, "BitBtn1");
    Memo1 = Control<QPlainTextEdit>(this, "Memo1");
    Label1 = Control<QLabel>(this, "Label1");

    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    Label1->setPalette(red);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BindClick(Button1, [this] { Button1OnClick(); });
}

TForm8::~TForm8()
{
    // A newer viewer may have taken over the global pointer; only the one it still points to
    // clears it.
    if (Form8 == this)
        Form8 = nullptr;
}


void TForm8::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    RunGuarded([this] { Form8OnResize(); });
}

void TForm8::Form8OnSetupShow()
{
    TranslateForm(this);
    ShowTextFile(SameAsDefault(ReadMeFile));
}

void TForm8::ShowTextFile(bool Default)
{
    QString file;
    if (Default) {
        file = DefaultReadMeFile;
        // The caption tells which file is on view: text 6002 with the default, 6003 with the
        // language's own.
        Button1->setText(GetText(6002));
    } else {
        file = ReadMeFile;
        Button1->setText(GetText(6003));
    }
    // The toggle is there only when the language has a read-me of its own.
    Button1->setVisible(!SameAsDefault(ReadMeFile));
    QStringList lines;
    if (LoadTextFile(file, lines)) {
        Memo1->setPlainText(lines.join(u'\n'));
        Memo1->show();
        Label1->hide();
    } else {
        Memo1->hide();
        Label1->show();
        // A failed load hides the toggle too, whatever was set for it above.
        Button1->hide();
    }
}

// Text 6003 on the button means the language's file is on view, so the default comes next. The two
// captions must differ by more than case, or each click would load the default.
void TForm8::Button1OnClick() { ShowTextFile(Button1->text().toUpper() == GetText(6003).toUpper()); }

void TForm8::Form8OnResize()
{
    // The strip keeps to the bottom edge; the text fills the window above it.
    constexpr int stripBottom = 0;
    // The panel is placed first because the lines below use its new size. At 392 x 268 the results
    // equal the table: the button starts at 392 - 175 - 3 = 214 and the text is 268 - 36 = 232
    // high.
    PlaceBottomLeft(Panel1, 0, stripBottom, width(), StripHeight);
    PlaceBottomLeft(BitBtn1, Panel1->width() - BitBtn1->width() - 3, 3, BitBtn1->width(), BitBtn1->height());
    PlaceBottomLeft(Memo1, 0, stripBottom + Panel1->height(), width(), height() - Panel1->height());
    PlaceBottomLeft(Label1, 8, StripHeight + 8, qMax(0, width() - 16), qMax(0, height() - StripHeight - 16));
}

void TForm1::MenuItem22OnClick()
{
    TForm8 viewer(this);
    Modal::Run(viewer);
}
