#include "dialogs/property_dialog.h"

#include "core/language.h"
#include "dialogs/color_wheel.h"
#include "dialogs/font_dialog.h"
#include "platform/application.h"
#include "platform/modal.h"

#include <QShowEvent>

PropertyDialog::PropertyDialog(QWidget *owner) : TForm(owner), ColorWheel1(new TColorWheel(this))
{
}

PropertyDialog::~PropertyDialog() = default;

void PropertyDialog::SetFontDescr(const TFontDescr &src) { FontDescr = std::make_unique<TFontDescr>(src); }

void PropertyDialog::OnSetupShow() { TranslateForm(this); }


bool PropertyDialog::ChooseColor(uint32_t &colour)
{
    // The dialog starts from the colour shown, so that a system colour
    // comes back as a plain one.
    ColorWheel1->Color = RgbOf(colour, this);
    if (!ColorWheel1->Execute())
        return false;
    colour = ColorWheel1->Color;
    return true;
}

bool PropertyDialog::ChooseFont()
{
    TFontDialog dialog(this);
    dialog.SetSelectedFont(FontDescr->GetFont());
    if (Modal::Run(dialog) != cmdOK)
        return false;
    // A choice that no installed font matches keeps the font as it was.
    if (const auto font = dialog.GetSelectedFont())
        FontDescr->AssignFont(*font);
    return true;
}

