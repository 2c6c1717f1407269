// The objects of the current label: selection, the Objects menu, ordering,
// deletion, properties and keys.
#include "core/helpers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/object_menu_item.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/text_object.h"

#include <QMenu>

tObjectmenuitem::tObjectmenuitem(TCtrlObject *obj, const QString &caption, QObject *owner)
    : QAction(caption, owner), CtrlObject(obj)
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
    if (QMenu *sub = KindSubmenu(obj))
        sub->addAction(new tObjectmenuitem(obj, obj->Caption(), sub));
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
    for (QAction *a : submenu->actions())
        if (auto *item = qobject_cast<tObjectmenuitem *>(a); item && item->CtrlObject == LockObject) {
            submenu->removeAction(item);
            delete item;
            return true;
        }
    return false;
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

void TForm1::RebuildObjectMenus()
{
    SETLOCKOBJECT(nullptr);
    for (const char *name : KindSubmenus) {
        QMenu *sub = SubMenu(QLatin1String(name));
        const QList<QAction *> entries = sub->actions();
        for (QAction *a : entries) {
            sub->removeAction(a);
            delete a;
        }
    }
    if (CurrentLabel)
        for (TCtrlObject *obj : CurrentLayout())
            AddObjectMenuItem(obj);
}
