/*
 * Lets the user edit a label's title and its fill, which is either white or the colour held by the
 * colour component, and shows that fill in a small panel. The constructor builds the controls from
 * a table and ties their clicks to the handlers. The values have to be in the controls before the
 * show, because Form4OnShow works out from them which controls are enabled. Later clicks change
 * the controls, and painting reads the fill afresh from them and the colour component.
 */
#include "dialogs/label_dialog.h"

#include "core/language.h"
#include "dialogs/color_wheel.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/modal.h"
#include "platform/text_codec.h"
#include "platform/text_limit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const ControlDef Controls[] = {
    {Ctl::Label, "Label2", nullptr, "%2007", 6, 302, 246, -1},
    {Ctl::Edit, "Edit1", nullptr, "", 6, 272, 246, 28},
    {Ctl::Label, "Label1", nullptr, "%2001", 6, 238, 236, -1},
    {Ctl::PaintPanel, "Panel1", nullptr, "", 6, 160, 246, 73},
    {Ctl::CheckBox, "CheckBox1", nullptr, "%2002", 8, 123, 161, -1, nullptr, cfChecked},
    {Ctl::Button, "Button1", nullptr, "%2003", 170, 120, 82, -1, nullptr, cfDisabled},
    {Ctl::CheckBox, "CheckBox2", nullptr, "%2004", 8, 93, 246, 26},
    {Ctl::CheckBox, "CheckBox3", nullptr, "%2008", 8, 64, 246, 26},
    {Ctl::CheckBox, "CheckBox4", nullptr, "%2009", 8, 34, 246, 26},
    {Ctl::Button, "Button2", nullptr, "%100000", 50, -1, 75, -1, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "Button3", nullptr, "%100001", 135, -1, 75, -1, nullptr, cfNone, cmdCancel},
};

} // namespace

TForm4::TForm4(QWidget *owner) : PropertyDialog(owner)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("%2000"));
    resize(255, 328);
    BuildControls(this, Controls);
    Label2 = Control<QLabel>(this, "Label2");
    Edit1 = Control<QLineEdit>(this, "Edit1");
    LimitCharacters(Edit1, MaxStringLength);
    Label1 = Control<QLabel>(this, "Label1");
    Panel1 = Control<PaintPanel>(this, "Panel1");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    Button1 = Control<QPushButton>(this, "Button1");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    CheckBox3 = Control<QCheckBox>(this, "CheckBox3");
    CheckBox4 = Control<QCheckBox>(this, "CheckBox4");
    Button2 = Control<QPushButton>(this, "Button2");
    Button3 = Control<QPushButton>(this, "Button3");

    // Qt emits clicked for the user's clicks but not for setChecked. So CheckBox3OnClick can clear
    // CheckBox4 without starting its handler, and values set by code need the explicit handler
    // calls in Form4OnShow.
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    connect(CheckBox3, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox3OnClick(); }));
    connect(CheckBox4, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox4OnClick(); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    Panel1->OnPaint = [this](Canvas &c) { Panel1OnPaint(c); };
}

void TForm4::Form4OnSetupShow() { TranslateForm(this); }

void TForm4::Form4OnShow()
{
    Button1->setEnabled(!CheckBox1->isChecked());
    // A label handed in as both the background label and one that shows it
    // comes out showing it: the second handler sees the first one's result.
    CheckBox4OnClick();
    // If only CheckBox3 is ticked, the call before leaves it enabled and this one then clears and
    // disables CheckBox4.
    CheckBox3OnClick();
}

void TForm4::CheckBox1OnClick()
{
    Button1->setEnabled(!CheckBox1->isChecked());
    Panel1->update();
}

void TForm4::Button1OnClick()
{
    // The accepted colour stays in ColorWheel1, where Panel1OnPaint picks it up, so nothing is
    // copied here.
    if (ColorWheel1->Execute())
        Panel1->update();
}

// The background label and a label that shows the background label exclude each other.
void TForm4::CheckBox3OnClick()
{
    if (CheckBox3->isChecked()) {
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
    } else {
        // Unticking frees the other box but does not bring back a tick it had before.
        CheckBox4->setEnabled(true);
    }
}

void TForm4::CheckBox4OnClick()
{
    if (CheckBox4->isChecked()) {
        CheckBox3->setChecked(false);
        CheckBox3->setEnabled(false);
    } else {
        CheckBox3->setEnabled(true);
    }
}

void TForm4::Panel1OnPaint(Canvas &c)
{
    const uint32_t fill = CheckBox1->isChecked() ? 0xFFFFFF : ColorWheel1->Color;
    c.SetMix(Mix::Overpaint);
    c.SetBrushColor(fill);
    c.SetPenColor(fill);
    // The corners are the first and last pixels: a panel 246 wide is filled from column 0 to 245.
    c.FillRect({0, 0, Panel1->width() - 1, Panel1->height() - 1});
}
