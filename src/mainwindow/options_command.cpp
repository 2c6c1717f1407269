// The options command: the options dialog, and putting its result to use.
#include "mainwindow/main_window.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/tool_palette.h"
#include "platform/modal.h"
#include "platform/retained_panel.h"

#include <QCheckBox>

void TForm1::MenuItem65OnClick()
{
    TForm13 dialog(this);
    dialog.CheckBox6->setChecked(Tools && Tools->TextOnly());
    if (Modal::Run(dialog) != cmdOK)
        return;
    // The options themselves were set by the dialog's OK.
    if (Tools)
        Tools->SetTextOnly(dialog.CheckBox6->isChecked());
    Panel1->InvalidateAll();
    MENUITEM64ONCLICK();
}
