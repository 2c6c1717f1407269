// The document as a list of labels shown as tabs under the design surface.
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/backup.h"
#include "mainwindow/main_window.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "platform/modal.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "platform/text_codec.h"

QList<Tlabeldata *> TForm1::Labels() const
{
    QList<Tlabeldata *> labels;
    for (int i = 0; i < TabSet1->count(); ++i)
        labels << static_cast<Tlabeldata *>(TabSet1->Object(i));
    return labels;
}

QString TForm1::NewLabelTitle(int number) { return FormatText(300, QString::number(number)); }

void TForm1::ADDTAB()
{
    auto *label = new Tlabeldata;
    CurrentLabel = label;
    const QString title = NewLabelTitle(TabSet1->count() + 1);
    label->TITLE = title;
    RebuildObjectMenus();
    const int index = TabSet1->AddTab(title, label);
    TabSet1->SetTabIndex(index);
}

void TForm1::DROPTAB(int index)
{
    CurrentLabel = static_cast<Tlabeldata *>(TabSet1->Object(index));
    // Each object goes as a deletion of the selected object takes it, its
    // Objects-menu entry with it, but in one sweep over the list; the surface
    // is repainted once for all of them.
    SETLOCKOBJECT(nullptr);
    if (CurrentLabel == m_listedLabel) {
        ClearObjectMenus();
        m_listedLabel = nullptr;
    }
    const QList<TCtrlObject *> objects = std::exchange(CurrentLabel->LAYOUT, {});
    qDeleteAll(objects);
    if (!objects.isEmpty()) {
        SetModified();
        Panel1->InvalidateAll();
    }
    delete CurrentLabel;
    CurrentLabel = nullptr;
    TabSet1->RemoveTab(index);
}

void TForm1::MenuItem33OnClick() { ADDTAB(); }

void TForm1::MenuItem61OnClick()
{
    const int selected = TabSet1->TabIndex();
    if (Modal::MessageBox(FormatText(410, TabSet1->tabText(selected)), Modal::mbOKCancel, Modal::mkQuestion) != cmdOK)
        return;
    int i = selected;
    DROPTAB(i);
    if (i >= TabSet1->count()) {
        if (i == 0)
            ADDTAB();
        else
            --i;
    }
    TabSet1->SetTabIndex(i);
    CurrentLabel = static_cast<Tlabeldata *>(TabSet1->Object(i));
    RebuildObjectMenus();
    Panel1->InvalidateAll();
}

void TForm1::TabSet1OnChange(int newTab, bool &)
{
    CurrentLabel = static_cast<Tlabeldata *>(TabSet1->Object(newTab));
    RebuildObjectMenus();
    Panel1->InvalidateAll();
}

void TForm1::NewDocument(bool addLabel)
{
    const TabSetUpdate update(*TabSet1);
    for (int i = TabSet1->count() - 1; i >= 0; --i)
        DROPTAB(i);
    SetFileName(QString());
    // The backups of the document that goes stay until they are too old.
    DocumentBackups.clear();
    MergeFileName.clear();
    MergeFieldNames.clear();
    MergeHeaderLine = false;
    FileVersion = 2;
    Modified = false;
    if (addLabel)
        ADDTAB();
    Panel1->InvalidateAll();
}

bool TForm1::ConfirmDiscard()
{
    // Every label counts, and so does a change that holds no objects: a
    // multi-label document must not be dropped without a question.
    bool holdsObjects = false;
    for (Tlabeldata *l : Labels())
        holdsObjects = holdsObjects || !l->LAYOUT.isEmpty();
    if (!holdsObjects && !Modified)
        return true;
    return Modal::MessageBox(GetText(402), Modal::mbYesNo, Modal::mkQuestion) == cmdYes;
}

void TForm1::MenuItem12OnClick()
{
    if (ConfirmDiscard())
        NewDocument(true);
}

Tlabeldata *TForm1::FindBackgroundLabel() const
{
    for (Tlabeldata *l : Labels())
        if (l->CHECKFLAG(lfBackground))
            return l;
    return nullptr;
}

void TForm1::ClearBackgroundFlags()
{
    for (Tlabeldata *l : Labels())
        l->SETFLAG(lfBackground, false);
}

void TForm1::SetFileName(const QString &name)
{
    // Kept whole, however long: a name cut short would be saved as another file.
    FileName = name;
    MenuEntry(QStringLiteral("MenuItem24"))->setEnabled(!FileName.trimmed().isEmpty());
}
