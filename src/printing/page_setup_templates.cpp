// The template list of the page setup dialog: filled from Templates.dat,
// chosen from, and saved to.
#include "core/language.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "printing/page_setup_dialog.h"

#include <QComboBox>

void TForm2::FillTemplateList()
{
    ComboBox1->clear();
    ComboBox1->addItem(QString());
    // A template without a name must not pass for the entry of no template.
    for (const TtemplateObject &t : Templates)
        ComboBox1->addItem(t.TEMPLATE.Name.isEmpty() ? GetText(3080) : t.TEMPLATE.Name);
}

void TForm2::ComboBox1OnSetupShow()
{
    Templates = ReadTemplates(TemplatesFile);
    FillTemplateList();
    ComboBox1->setCurrentText(TemplateName);
}

void TForm2::ComboBox1OnItemSelect(int index)
{
    if (index < 1 || index > Templates.size())
        return; // the empty entry: no template
    const TTemplateRec &rec = Templates[index - 1].TEMPLATE;
    TopMargen = rec.TopMargen;
    LeftMargen = rec.LeftMargen;
    HorizonSpace = rec.HorizonSpace;
    VerticalSpace = rec.VerticalSpace;
    LHeight = rec.LHeight;
    Lwidth = rec.Lwidth;
    HNumber = rec.HNumber;
    VNumber = rec.VNumber;
    SETVALUES();
    TemplateName = rec.Name;
}

void TForm2::Button4OnClick() { SaveTemplate(ComboBox1); }

void TForm2::SaveTemplate(QComboBox *list)
{
    QString answer = list->currentText();
    if (!Modal::InputQuery(GetText(3060), GetText(3061), answer))
        return;
    const QString name = FitTemplateName(answer);
    // The empty entry of the list stands for no template.
    if (name.trimmed().isEmpty()) {
        Modal::MessageBox(GetText(3068), Modal::mbOK, Modal::mkWarning);
        return;
    }
    // Read first: a count that is no whole number stops the save before the
    // list changes.
    GETVALUE();
    TTemplateRec rec;
    rec.Name = name;
    rec.TopMargen = TopMargen;
    rec.LeftMargen = LeftMargen;
    rec.HorizonSpace = HorizonSpace;
    rec.VerticalSpace = VerticalSpace;
    rec.LHeight = LHeight;
    rec.Lwidth = Lwidth;
    rec.HNumber = HNumber;
    rec.VNumber = VNumber;
    const qsizetype index = StoreTemplate(Templates, rec);
    FillTemplateList();
    list->setCurrentIndex(int(index) + 1);

    if (QString cause; WriteTemplates(TemplatesFile, Templates, cause))
        Modal::MessageBox(GetText(3062));
    else
        Modal::MessageBox(FormatText(3067, cause), Modal::mbOK, Modal::mkError);
}
