/*
 * Lets the user edit a shape's kind, colours and fill in a modal dialog with a live preview.
 * TGeometricCtrlObject::Edit copies the object's values into the dialog's fields, and the set-up
 * moves them into the controls, which hold the working state from then on and feed the preview.
 * The OK button's handler copies the controls back into the fields. Edit takes them over only when
 * the run ended with cmdOK, so Cancel leaves the object as it was.
 */
#include "dialogs/shape_dialog.h"

#include "core/language.h"
#include "objects/shape_object.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TForm7 *Form7 = nullptr;

namespace {

// The swatches are as wide as the class library's panels are by default.
constexpr int SwatchWidth = 100;

// The names must match those the constructor looks up. An entry's position in the combo box list
// is the ShapeKind value kept in the object, so reordering the four texts would change what stored
// values show.
const ControlDef Controls[] = {
    {Ctl::ComboBox, "ComboBox1", nullptr, "", 5, 255, 381, 28, "%16100;%16101;%16102;%16103"},
    {Ctl::PaintPanel, "Panel1", nullptr, "", 5, 120, 381, 130},
    {Ctl::Label, "Label1", nullptr, "%16001", 5, 90, 186, 22},
    {Ctl::Panel, "Panel2", nullptr, "", 195, 86, SwatchWidth, 30},
    {Ctl::Button, "Button1", nullptr, "%16003", 305, 85, -1, -1},
    {Ctl::CheckBox, "CheckBox1", nullptr, "%16002", 5, 54, 181, -1},
    {Ctl::Panel, "Panel3", nullptr, "", 195, 50, SwatchWidth, 30, nullptr, cfDisabled},
    {Ctl::Button, "Button2", nullptr, "%16003", 305, 50, -1, -1, nullptr, cfDisabled},
    {Ctl::Button, "BitBtn1", nullptr, "%100000", 5, 5, -1, -1, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "BitBtn2", nullptr, "%100001", 285, 5, -1, -1, nullptr, cfNone, cmdCancel},
};

} // namespace

TForm7::TForm7(QWidget *owner) : PropertyDialog(owner)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("%16000"));
    resize(392, 286);
    BuildControls(this, Controls);
    ComboBox1 = Control<QComboBox>(this, "ComboBox1");
    Panel1 = Control<PaintPanel>(this, "Panel1");
    Label1 = Control<QLabel>(this, "Label1");
    Panel2 = Control<Panel>(this, "Panel2");
    Button1 = Control<QPushButton>(this, "Button1");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    Panel3 = Control<Panel>(this, "Panel3");
    Button2 = Control<QPushButton>(this, "Button2");
    BitBtn1 = Control<QPushButton>(this, "BitBtn1");
    BitBtn2 = Control<QPushButton>(this, "BitBtn2");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    SetPanelColor(Panel1, 0xFFFFFF);
    SetPanelColor(Panel2, 0x000000);
    SetPanelColor(Panel3, 0x000000);

    // QComboBox::activated and QCheckBox::clicked report user actions only, so the set-up can fill
    // both controls without running these handlers.
    connect(ComboBox1, &QComboBox::activated, this, Guarded([this](int) { ComboBox1OnItemSelect(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    BindClick(Button2, [this] { Button2OnClick(); });
    BindClick(BitBtn1, [this] { BitBtn1OnClick(); });
    Panel1->OnPaint = [this](Canvas &c) { Panel1OnPaint(c); };
}

TForm7::~TForm7()
{
    // Edit points Form7 at its new dialog; the test keeps a dialog that ends from clearing a
    // pointer that already belongs to another.
    if (Form7 == this)
        Form7 = nullptr;
}

uint32_t TForm7::PanelColor(const QWidget *panel)
{
    // rgb() carries the alpha in its top byte; the mask drops it, so a red swatch gives 0xFF0000
    // and not 0xFFFF0000.
    return panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
}

void TForm7::SetPanelColor(QWidget *panel, uint32_t rgb)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgb));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
}

void TForm7::Form7OnSetupShow()
{
    TranslateForm(this);
    // A kind outside the list selects nothing: with four entries, 4 becomes index -1.
    ComboBox1->setCurrentIndex(ShapeKind >= 0 && ShapeKind < ComboBox1->count() ? ShapeKind : -1);
    SetPanelColor(Panel3, FillColor);
    SetPanelColor(Panel2, LineColor);
    CheckBox1->setChecked(Filled);
    // setChecked emits no clicked signal, so the handler is called by hand to bring the fill
    // swatch and its button in line with Filled.
    CheckBox1OnClick();
}

void TForm7::ComboBox1OnItemSelect() { Panel1->update(); }

void TForm7::CheckBox1OnClick()
{
    Panel3->setEnabled(CheckBox1->isChecked());
    Button2->setEnabled(CheckBox1->isChecked());
    Panel1->update();
}

void TForm7::Button1OnClick()
{
    // The choice goes only into the swatch; LineColor keeps its loaded value until OK.
    uint32_t colour = PanelColor(Panel2);
    if (ChooseColor(colour))
        SetPanelColor(Panel2, colour);
    Panel1->update();
}

void TForm7::Button2OnClick()
{
    uint32_t colour = PanelColor(Panel3);
    if (ChooseColor(colour))
        SetPanelColor(Panel3, colour);
    Panel1->update();
}

void TForm7::BitBtn1OnClick()
{
    // Edit reads these fields after the run. The fill colour is taken even when the box is
    // unchecked, so it is still there when filling is turned on again.
    ShapeKind = ComboBox1->currentIndex();
    FillColor = PanelColor(Panel3);
    LineColor = PanelColor(Panel2);
    Filled = CheckBox1->isChecked();
}

void TForm7::Panel1OnPaint(Canvas &c)
{
    // These are the last pixel column and row: a panel of 381 by 130 gives 380 and 129, and the
    // shape's box becomes {5, 5, 375, 124}.
    const int right = Panel1->width() - 1, top = Panel1->height() - 1;
    c.SetMix(Mix::Overpaint);
    c.SetLineStyle(LineStyle::Solid);
    c.SetPenWidth(1);
    const uint32_t white = PanelColor(Panel1);
    c.SetBrushColor(white);
    c.SetPenColor(white);
    c.FillRect({0, 0, right, top});
    // The shape's box lies 5 pixels inside the panel on every side.
    TGeometricCtrlObject::DrawInto(c, ComboBox1->currentIndex(), PanelColor(Panel2), CheckBox1->isChecked(),
                                   PanelColor(Panel3), {5, 5, right - 5, top - 5});
}

// An object of this kind is edited in this dialog: it fills the dialog from
// the object and takes the values back on OK.
bool TGeometricCtrlObject::Edit()
{
    auto dialog = std::make_unique<TForm7>();
    Form7 = dialog.get();
    dialog->LineColor = LineColor;
    dialog->FillColor = FillColor;
    dialog->ShapeKind = ShapeKind;
    dialog->Filled = Filled;
    if (Modal::Run(*dialog) != cmdOK)
        return false;
    LineColor = dialog->LineColor;
    FillColor = dialog->FillColor;
    ShapeKind = dialog->ShapeKind;
    Filled = dialog->Filled;
    return true;
}
