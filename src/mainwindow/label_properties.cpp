// The label properties command: the label dialog on the current label.
#include "core/helpers.h"
#include "dialogs/color_wheel.h"
#include "dialogs/label_dialog.h"
#include "mainwindow/main_window.h"
#include "objects/label_data.h"
#include "platform/modal.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QLineEdit>

// The dialog is filled from the label and edits only its own controls, so nothing reaches the
// label before OK.
void TForm1::MenuItem4OnClick()
{
    Tlabeldata *label = CurrentLabel;
    auto dialog = std::make_unique<TForm4>(this);
    // Shown inverted: a label with lfFilled set opens with this box unchecked, and the write after
    // OK inverts it back.
    dialog->CheckBox1->setChecked(!label->CHECKFLAG(lfFilled));
    dialog->ColorWheel1->Color = label->FILLCOLOR;
    dialog->CheckBox2->setChecked(label->CHECKFLAG(lfPrintFrame));
    dialog->CheckBox3->setChecked(label->CHECKFLAG(lfBackground));
    dialog->CheckBox4->setChecked(label->CHECKFLAG(lfShowBackground));
    dialog->Edit1->setText(label->TITLE);
    if (Modal::Run(*dialog) != cmdOK)
        return;
    label->SETFLAG(lfFilled, !dialog->CheckBox1->isChecked());
    label->FILLCOLOR = dialog->ColorWheel1->Color;
    label->SETFLAG(lfPrintFrame, dialog->CheckBox2->isChecked());
    // One background label per document.
    if (dialog->CheckBox3->isChecked())
        ClearBackgroundFlags();
    // Comes after the clearing, which takes the flag from this label too; the other way round, a
    // checked box would end with no background label.
    label->SETFLAG(lfBackground, dialog->CheckBox3->isChecked());
    label->SETFLAG(lfShowBackground, dialog->CheckBox4->isChecked());
    label->TITLE = ShortString(dialog->Edit1->text());
    // Uses the stored title, so the tab shows what ShortString kept, not the raw input.
    TabSet1->setTabText(TabSet1->TabIndex(), label->TITLE);
    // Title, fill and flags are saved with the document.
    SetModified();
    Panel1->InvalidateAll();
}
