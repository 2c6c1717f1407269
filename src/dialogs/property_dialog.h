#pragma once
// What the object property dialogs share: texts translated at their first
// set-up, a flag that keeps change handlers quiet until the dialog has been
// shown, an own font descriptor for the dialogs that edit a font, the colour
// and font buttons, and a preview panel that repaints from the controls.
#include "objects/font_descr.h"
#include "objects/text_look.h"
#include "platform/forms.h"

#include <QDialog>
#include <memory>

class TColorWheel;

class PropertyDialog : public TForm
{
    Q_OBJECT
public:
    explicit PropertyDialog(QWidget *owner = nullptr);
    ~PropertyDialog() override;

    std::unique_ptr<TFontDescr> FontDescr; // the font being edited, own copy
    bool Shown = false;
    TColorWheel *ColorWheel1;

    // The dialog's font becomes a copy of Src.
    void SetFontDescr(const TFontDescr &src);

protected:
    // Set-up, once before the first show: the texts are translated.
    void OnSetupShow() override;

    // The colour button: true when a new colour was chosen into Colour.
    bool ChooseColor(uint32_t &colour);
    // The font button: true when the font dialog closed with OK.
    bool ChooseFont();
};

// The look of a text in the dialog of its kind: its colours, whether its
// background is filled (CheckBox1) and its font, shown and taken back on OK.
template <typename Dialog>
void ShowLook(Dialog &dialog, const TTextLook &look)
{
    dialog.TextColor = look.TextColor;
    dialog.BackColor = look.BackColor;
    dialog.CheckBox1->setChecked(look.BackColored);
    dialog.SetFontDescr(*look.FontDescr);
}
template <typename Dialog>
void TakeLook(const Dialog &dialog, TTextLook &look)
{
    look.TextColor = dialog.TextColor;
    look.BackColor = dialog.BackColor;
    look.BackColored = dialog.CheckBox1->isChecked();
    look.FontDescr = std::make_unique<TFontDescr>(*dialog.FontDescr);
}
