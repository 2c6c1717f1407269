// The objects of the current label: selection, the Objects menu, ordering,
// deletion, properties and keys.
#include "core/helpers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/object_menu_item.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/forms.h"

#include <QMenu>

tObjectmenuitem::tObjectmenuitem(TCtrlObject *obj, const QString &caption, QObject *owner)
    : QAction(AsTyped(caption), owner), CtrlObject(obj)
{
    connect(this, &QAction::triggered, this, [this] { Click(); });
}

void tObjectmenuitem::Click()
{
    if (Form1)
        Form1->SETLOCKOBJECT(CtrlObject);
}

namespace {

// The Objects menu's submenus, in the order they are searched.
const char *const KindSubmenus[] = {"MenuItem7", "MenuItem8", "MenuItem38", "MenuItem56", "MenuItem36"};

} // namespace

QList<TCtrlObject *> &TForm1::CurrentLayout() { return CurrentLabel->LAYOUT; }

void TForm1::SETLOCKOBJECT(TCtrlObject *obj)
{
    if (obj == LockObject)
        return;
    if (LockObject) {
        LockObject->InvertFrame();
        LockObject->Selected = false;
    }
    LockObject = obj;
    if (obj) {
        obj->InvertFrame();
        obj->Selected = true;
    }
    for (const char *name : {"MenuItem3", "MenuItem20", "MenuItem32", "MenuItem30"})
        MenuEntry(QLatin1String(name))->setEnabled(obj != nullptr);
}

QMenu *TForm1::KindSubmenu(const TCtrlObject *obj) const
{
    switch (obj->TypeCode) {
    case tcBitmap: return SubMenu(QStringLiteral("MenuItem7"));
    case tcTextArea: return SubMenu(QStringLiteral("MenuItem38"));
    case tcArcText: return SubMenu(QStringLiteral("MenuItem56"));
    case tcText: return SubMenu(QStringLiteral("MenuItem8"));
    case tcShape: return SubMenu(QStringLiteral("MenuItem36"));
    default: return nullptr;
    }
}

void TForm1::AddObjectMenuItem(TCtrlObject *obj)
{
    QMenu *sub = KindSubmenu(obj);
    if (!sub)
        return;
    auto *entry = new tObjectmenuitem(obj, obj->Caption(), sub);
    sub->addAction(entry);
    m_objectEntries.insert(obj, entry);
    UpdateKindSubmenu(sub);
}

void TForm1::UpdateKindSubmenu(QMenu *submenu)
{
    // Qt opens an empty submenu as a window without size, which a window
    // manager never maps; a disabled entry shows that there is nothing in it.
    submenu->menuAction()->setEnabled(!submenu->isEmpty());
}

void TForm1::ADDOBJECT(TCtrlObject *obj)
{
    if (!obj)
        return;
    CurrentLayout().append(obj);
    SETLOCKOBJECT(obj);
    AddObjectMenuItem(obj);
}

void TForm1::DeleteSelectedObject()
{
    if (!LockObject)
        return;
    CurrentLayout().removeOne(LockObject);
    for (const char *name : KindSubmenus)
        if (RemoveObjectMenuItem(SubMenu(QLatin1String(name))))
            break;
    TCtrlObject *obj = LockObject;
    SETLOCKOBJECT(nullptr);
    SetModified();
    obj->Invalidate();
    delete obj;
}

void TForm1::DeleteClick() { DeleteSelectedObject(); }

bool TForm1::RemoveObjectMenuItem(QMenu *submenu)
{
    const auto it = m_objectEntries.constFind(LockObject);
    // Entries belong to the submenu that lists them.
    if (it == m_objectEntries.cend() || (*it)->parent() != submenu)
        return false;
    RemoveObjectMenuEntry(LockObject);
    return true;
}

void TForm1::RemoveObjectMenuEntry(const TCtrlObject *obj)
{
    if (tObjectmenuitem *entry = m_objectEntries.take(obj)) {
        auto *submenu = static_cast<QMenu *>(entry->parent());
        delete entry;
        UpdateKindSubmenu(submenu);
    }
}

void TForm1::MenuItem32OnClick()
{
    if (!LockObject)
        return;
    CurrentLayout().removeOne(LockObject);
    CurrentLayout().append(LockObject);
    LockObject->Invalidate();
    SetModified();
}

void TForm1::MenuItem30OnClick()
{
    if (!LockObject)
        return;
    CurrentLayout().removeOne(LockObject);
    CurrentLayout().prepend(LockObject);
    LockObject->Invalidate();
    SetModified();
}

void TForm1::MenuItem3OnClick()
{
    if (!LockObject)
        return;
    if (LockObject->Edit()) {
        SetModified();
        LockObject->Invalidate();
    }
}

void TForm1::Form1OnKeyPress(char32_t &key)
{
    if (LockObject && LockObject->KeyPress(key)) {
        LockObject->Invalidate();
        key = 0;
        // Typed work is a change to the document: the close query and the backup protect it.
        SetModified();
    }
}

void TForm1::Form1OnScan(int32_t &keyCode)
{
    if (!LockObject)
        return;
    // Only a text takes keys. A caret move leaves the document as it was; a
    // deleted character changes it.
    const auto *text = dynamic_cast<const TTextCtrlObject *>(LockObject);
    const QString before = text ? text->Text : QString();
    if (LockObject->ScanKey(keyCode)) {
        keyCode = 0;
        LockObject->Invalidate();
        if (!text || text->Text != before)
            SetModified();
    }
}

void TForm1::ClearObjectMenus()
{
    // From the last entry on: a menu finds its last entries soonest.
    for (const char *name : KindSubmenus) {
        QMenu *sub = SubMenu(QLatin1String(name));
        const QList<QAction *> entries = sub->actions();
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            delete *it;
        UpdateKindSubmenu(sub);
    }
    m_objectEntries.clear();
}

void TForm1::RebuildObjectMenus()
{
    SETLOCKOBJECT(nullptr);
    ClearObjectMenus();
    if (CurrentLabel)
        for (TCtrlObject *obj : CurrentLayout())
            AddObjectMenuItem(obj);
}
