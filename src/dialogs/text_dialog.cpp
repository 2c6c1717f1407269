/*
 * Edits a text object in a modal dialog with a live preview. TTextCtrlObject::Edit copies the
 * object's values into a TForm3, runs it, and takes them back only on cmdOK. Meanwhile the
 * handlers keep the dialog's fields current and repaint Panel1, which reads text, alignment and
 * rotation from the controls. Edit2 holds the text even while ComboBox1 is shown in its place: a
 * field picked there is written into it in angle brackets. The fields must be set before the
 * dialog runs, because Form3OnShow loads the controls from them.
 */
#include "dialogs/text_dialog.h"

#include "core/language.h"
#include "core/merge_data.h"
#include "core/settings.h"
#include "objects/text_object.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/text_codec.h"
#include "platform/text_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TForm3 *Form3 = nullptr;

namespace {

// The constructor looks these controls up by name, so a name changed here must change there too.
// Edit2 and ComboBox1 share one rectangle, and the handlers show one while hiding the other.
const ControlDef Controls[] = {
    {Ctl::Label, "Label1", nullptr, "%1001", 5, 381, 81, -1},
    {Ctl::Edit, "Edit2", nullptr, "", 90, 379, 321, 28},
    {Ctl::ComboBox, "ComboBox1", nullptr, "", 90, 379, 321, 28, nullptr, cfHidden},
    {Ctl::CheckBox, "CheckBox2", nullptr, "%1018", 2, 352, 409, -1},
    {Ctl::PaintPanel, "Panel1", nullptr, "", 1, 219, 411, 128},
    {Ctl::Button, "Button1", nullptr, "%1014", 5, 185, 78, -1},
    {Ctl::Button, "Button3", nullptr, "%1015", 300, 185, 116, -1},
    {Ctl::CheckBox, "CheckBox1", nullptr, "%1002", 5, 155, 221, -1},
    {Ctl::Button, "Button5", nullptr, "%1016", 235, 150, 181, -1, nullptr, cfDisabled},
    {Ctl::GroupBox, "GroupBox1", nullptr, "%1003", 5, 5, 216, 131},
    {Ctl::RadioGroup, "RadioGroup1", "GroupBox1", "%1004", 5, 5, 101, 105, "%1005;%1006;%1007", cfNone, 0},
    {Ctl::RadioGroup, "RadioGroup2", "GroupBox1", "%1008", 105, 5, 106, 105, "%1009;%1010;%1011", cfNone, 0},
    {Ctl::RadioGroup, "RadioGroup4", nullptr, "%7001", 220, 40, 196, 105, "%7002;%7003;%7004", cfNone, 0},
    {Ctl::Button, "Button2", nullptr, "%100000", 245, 4, 75, -1, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "Button4", nullptr, "%100001", 330, 5, 75, -1, nullptr, cfNone, cmdCancel},
};

} // namespace

TForm3::TForm3(QWidget *owner) : PropertyDialog(owner)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("%7000"));
    resize(416, 410);
    BuildControls(this, Controls);
    Label1 = Control<QLabel>(this, "Label1");
    Edit2 = Control<QLineEdit>(this, "Edit2");
    ComboBox1 = Control<QComboBox>(this, "ComboBox1");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    Panel1 = Control<PaintPanel>(this, "Panel1");
    Button1 = Control<QPushButton>(this, "Button1");
    Button3 = Control<QPushButton>(this, "Button3");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    Button5 = Control<QPushButton>(this, "Button5");
    RadioGroup1 = Control<RadioGroup>(this, "RadioGroup1");
    RadioGroup2 = Control<RadioGroup>(this, "RadioGroup2");
    RadioGroup4 = Control<RadioGroup>(this, "RadioGroup4");
    Button2 = Control<QPushButton>(this, "Button2");
    Button4 = Control<QPushButton>(this, "Button4");

    // First, so that the change handler sees the text as the box keeps it.
    LimitCharacters(Edit2, MaxStringLength);
    connect(Edit2, &QLineEdit::textChanged, this, Guarded([this](const QString &) { Edit1OnChange(); }));
    connect(RadioGroup1, &RadioGroup::clicked, this, Guarded([this](int) { Edit1OnChange(); }));
    connect(RadioGroup2, &RadioGroup::clicked, this, Guarded([this](int) { Edit1OnChange(); }));
    connect(RadioGroup4, &RadioGroup::clicked, this, Guarded([this](int) { RadioGroup3OnClick(); }));
    // This signal also comes when code changes the index, which is how SelectFieldInCombo gets a
    // name into Edit2. The clicked signal of the check boxes does not come from setChecked.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, Guarded([this](int) { ComboBox1OnChange(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    connect(CheckBox2, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox2OnClick(); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    BindClick(Button3, [this] { Button3OnClick(); });
    BindClick(Button5, [this] { Button5OnClick(); });
    Panel1->OnPaint = [this](Canvas &c) { Panel1OnPaint(c); };
    // Creates FontDescr, which Panel1OnPaint dereferences, so this must run before the first
    // paint.
    Form3OnCreate();
}

TForm3::~TForm3()
{
    // Form3 may point to another dialog by now, and that pointer must stay.
    if (Form3 == this)
        Form3 = nullptr;
}

void TForm3::Form3OnCreate() { FontDescr = std::make_unique<TFontDescr>(); }

void TForm3::Form3OnSetupShow()
{
    TranslateForm(this);
    ComboBox1OnSetupShow();
}

void TForm3::ComboBox1OnSetupShow()
{
    QStringList names;
    try {
        MergeData::LoadFieldNames(MergeFileName, MergeFieldNames, names, MergeHeaderLine);
    } catch (const std::exception &) {
        // The dialog still opens, with no names to choose from.
        names.clear();
        Modal::MessageBox(FormatMessage(1019, MergeFileName), Modal::mbOK, Modal::mkWarning);
    }
    {
        // Filling an empty list selects its first entry: that is no pick.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(names);
        // With no entry selected, a later choice of the first name is a change of index and sends
        // the signal; from index 0 it would send none.
        ComboBox1->setCurrentIndex(-1);
    }
    // Runs with signals on again, so a match writes the bracketed name into Edit2. Form3OnShow
    // puts the plain text back when the object is no field.
    SelectFieldInCombo(ObjectText);
}

// Takes a name with or without its angle brackets: "<City>" and "City" both select the entry
// "City", while "city" does not. Without a match findText gives -1, which clears the selection,
// and ComboBox1OnChange ignores that.
void TForm3::SelectFieldInCombo(const QString &text)
{
    QString name = text;
    if (name.startsWith(u'<'))
        name.remove(0, 1);
    if (name.endsWith(u'>'))
        name.chop(1);
    ComboBox1->setCurrentIndex(ComboBox1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TForm3::Form3OnShow()
{
    if (IsField) {
        Label1->setText(GetText(1017));
        ComboBox1->show();
        Edit2->hide();
        SelectFieldInCombo(ObjectText);
        // A name the list lacks (the data file changed or cannot be read)
        // stays as it is, and the preview shows it.
        if (ComboBox1->currentIndex() < 0)
            Edit2->setText(ObjectText);
    } else {
        Edit2->setText(ObjectText);
    }
    // Does not run CheckBox2OnClick, which would replace the text just loaded.
    CheckBox2->setChecked(IsField);
    RadioGroup1->SetItemIndex(HorzAlign);
    RadioGroup2->SetItemIndex(VertAlign);
    RadioGroup4->SetItemIndex(Rotation);
    CheckBox2->setEnabled(!MergeFileName.isEmpty());
    CheckBox1OnClick();
    if (IsField)
        ComboBox1->setFocus();
    else
        Edit2->setFocus();
    // Set last, because the setText calls above already reach Edit1OnChange. Without this guard,
    // an object with HorzAlign 2 would get the starting item of RadioGroup1 written over it before
    // that group is loaded.
    Shown = true;
}

// Reads the text and both alignments back together, whichever of them changed, so it serves Edit2
// and both radio groups.
void TForm3::Edit1OnChange()
{
    if (!Shown)
        return;
    HorzAlign = int16_t(RadioGroup1->ItemIndex());
    VertAlign = int16_t(RadioGroup2->ItemIndex());
    ObjectText = ShortString(Edit2->text());
    Panel1->update();
}

// Handles RadioGroup4. Both alignment groups are enabled first and locked again only for a turned
// text. Going back to rotation 0 unlocks them but leaves them centred, as the earlier choice is
// not kept.
void TForm3::RadioGroup3OnClick()
{
    // Only queues the paint, so the preview is drawn after the changes below.
    Panel1->update();
    RadioGroup1->setEnabled(true);
    RadioGroup2->setEnabled(true);
    const int rotation = RadioGroup4->ItemIndex();
    if (rotation != 0) {
        // A turned text is centred both ways.
        RadioGroup1->SetItemIndex(1);
        RadioGroup2->SetItemIndex(1);
        RadioGroup1->setEnabled(false);
        RadioGroup2->setEnabled(false);
        // Stored directly, so the fields match the groups without relying on a click signal from
        // SetItemIndex.
        HorzAlign = 1;
        VertAlign = 1;
    }
    Rotation = int16_t(rotation);
}

void TForm3::CheckBox2OnClick()
{
    if (CheckBox2->isChecked()) {
        Label1->setText(GetText(1017));
        // Has to read Edit2 before the text is replaced below. If the typed text names no field,
        // the list has no current entry, and its empty text goes into Edit2 and ObjectText.
        SelectFieldInCombo(Edit2->text());
        ComboBox1->show();
        Edit2->hide();
        Edit2->setText(ComboBox1->currentText());
        ObjectText = ComboBox1->currentText();
    } else {
        Label1->setText(GetText(1001));
        ComboBox1->hide();
        Edit2->show();
        Edit2->setText(QString());
        ObjectText.clear();
    }
    IsField = CheckBox2->isChecked();
}

void TForm3::ComboBox1OnChange()
{
    // No entry selected is no field picked: the name stays as it was.
    if (ComboBox1->currentIndex() < 0)
        return;
    Edit2->setText(QStringLiteral("<") + ComboBox1->currentText() + QStringLiteral(">"));
    // Edit2 sends no textChanged when it already holds this very text; the direct call updates
    // ObjectText and the preview in that case too.
    Edit1OnChange();
}

void TForm3::CheckBox1OnClick()
{
    Button5->setEnabled(CheckBox1->isChecked());
    Panel1->update();
}

void TForm3::Button1OnClick()
{
    if (ChooseFont())
        Panel1->update();
}

void TForm3::Button3OnClick()
{
    if (ChooseColor(TextColor))
        Panel1->update();
}

void TForm3::Button5OnClick()
{
    if (ChooseColor(BackColor))
        Panel1->update();
}

void TForm3::Panel1OnPaint(Canvas &c)
{
    const int cw = Panel1->width(), ch = Panel1->height();
    c.SetMix(Mix::Overpaint);
    const uint32_t fill = CheckBox1->isChecked() ? RgbOf(BackColor, Panel1) : WindowColor(Panel1);
    c.SetBrushColor(fill);
    // The pen gets the fill colour as well, so the rectangle shows no outline in another colour.
    c.SetPenColor(fill);
    c.FillRect({0, 0, cw - 1, ch - 1});
    c.SetFont(FontDescr->GetFont());
    c.SetPenColor(RgbOf(TextColor, Panel1));
    const QString text = Edit2->text();
    // Measured after SetFont, since both sizes depend on the font. They are the sizes of the
    // unturned text, w along the line and h across it.
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    const int rotation = RadioGroup4->ItemIndex();
    // The writing direction as a vector: (1, 0) for rotation 0, (0, -1) for 1 and (0, 1) for 2.
    c.SetCharDirection(rotation == 1 ? 0 : rotation == 2 ? 0 : 1, rotation == 1 ? -1 : rotation == 2 ? 1 : 0);
    c.SetCharMode(2);
    int x = 0, y = 0;
    switch (RadioGroup1->ItemIndex()) {
    case 2: x = cw - w; break;
    case 1: {
        // A turned text is moved off the middle by about a quarter of its height, to opposite
        // sides for the two rotations. With cw 411 and h 20, x is 205 - 5 = 200 for rotation 1 and
        // 205 + 5 = 210 for rotation 2. Unturned with w 100 it is 205 - 50 = 155.
        const int d = rotation == 1 ? h / 2 : rotation == 2 ? -(h / 2) : w;
        x = cw / 2 - d / 2;
        break;
    }
    default: break;
    }
    switch (RadioGroup2->ItemIndex()) {
    case 2: y = ch - h; break;
    case 1: {
        // The sign follows the writing direction. With ch 128 and w 100, rotation 1 starts at 64 +
        // 50 = 114 and runs down to 14, while rotation 2 starts at 14 and runs up to 114.
        const int d = rotation == 1 ? -w : rotation == 2 ? w : h;
        y = ch / 2 - d / 2;
        break;
    }
    default: break;
    }
    c.TextOut(x, y, text);
    // Puts back the direction and mode for unturned text, so later drawing on this canvas does not
    // inherit the rotation.
    c.SetCharDirection(1, 0);
    c.SetCharMode(1);
}

// An object of this kind is edited in this dialog: it fills the dialog from
// the object and takes the values back on OK.
bool TTextCtrlObject::Edit()
{
    // Owned here, so each return destroys the dialog, and its destructor clears Form3.
    auto dialog = std::make_unique<TForm3>();
    Form3 = dialog.get();
    dialog->IsField = IsField;
    dialog->ObjectText = DisplayText();
    ShowLook(*dialog, *this);
    dialog->HorzAlign = HorzAlign;
    dialog->VertAlign = VertAlign;
    dialog->Rotation = Rotation;
    // Any result but cmdOK leaves the object untouched, since the handlers changed only the
    // dialog's own fields.
    if (Modal::Run(*dialog) != cmdOK)
        return false;
    SetText(dialog->ObjectText);
    TakeLook(*dialog, *this);
    HorzAlign = dialog->HorzAlign;
    VertAlign = dialog->VertAlign;
    Rotation = dialog->Rotation;
    IsField = dialog->IsField;
    return true;
}
