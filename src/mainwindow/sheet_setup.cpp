// Label and sheet setup: the page setup dialog works on copies of the
// new-text defaults and the document's merge settings.
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "platform/modal.h"
#include "platform/retained_panel.h"
#include "printing/page_setup_dialog.h"

#include <QCheckBox>

// The dialog changes only its own copies, and these come back on OK alone, so a cancel leaves the
// defaults and merge settings untouched. A setting added to the dialog needs a line in both
// halves.
void TForm1::MenuItemOnClick()
{
    auto dialog = std::make_unique<TForm2>(this);
    // Form2 only borrows the dialog; the unique_ptr keeps it alive past the modal run, since its
    // fields are still read afterwards.
    Form2 = dialog.get();
    dialog->DefaultFontWidth = DefaultFontWidth;
    dialog->DefaultFontHeight = DefaultFontHeight;
    dialog->DefaultPointSize = DefaultPointSize;
    dialog->DefaultAttributes = DefaultAttributes;
    dialog->DefaultFontName = DefaultFontName;
    dialog->DefaultTextColor = DefaultTextColor;
    dialog->DefaultBackColor = DefaultBackColor;
    dialog->DefaultBackColored = DefaultBackColored;
    dialog->CheckBox2->setChecked(Measurements);
    dialog->MergeFileName = MergeFileName;
    dialog->MergeFieldNames = MergeFieldNames;
    dialog->MergeHeaderLine = MergeHeaderLine;
    const int result = Modal::Run(*dialog);
    // Cleared before the result is tested, so that neither way out leaves Form2 pointing at a
    // destroyed dialog.
    Form2 = nullptr;
    if (result != cmdOK)
        return;
    DefaultFontWidth = dialog->DefaultFontWidth;
    DefaultFontHeight = dialog->DefaultFontHeight;
    DefaultPointSize = dialog->DefaultPointSize;
    // The cast keeps the low 8 bits of the dialog's value.
    DefaultAttributes = uint8_t(dialog->DefaultAttributes);
    DefaultFontName = dialog->DefaultFontName;
    DefaultTextColor = dialog->DefaultTextColor;
    DefaultBackColor = dialog->DefaultBackColor;
    DefaultBackColored = dialog->DefaultBackColored;
    Measurements = dialog->CheckBox2->isChecked();
    MergeFileName = dialog->MergeFileName;
    MergeFieldNames = dialog->MergeFieldNames;
    MergeHeaderLine = dialog->MergeHeaderLine;
    Panel1->InvalidateAll();
}
