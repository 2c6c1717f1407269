// The objects of the current label: selection, the Objects menu, ordering,
// deletion, properties and keys.
#include "core/helpers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/object_menu_item.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/application.h"
#include "platform/forms.h"

#include <QMenu>
#include <algorithm>

tObjectmenuitem::tObjectmenuitem(TCtrlObject *obj, const QString &caption, QObject *owner)
    : QAction(LiteralCaption(caption), owner), CtrlObject(obj)
{
    connect(this, &QAction::triggered, this, [this] { Click(); });
}

void tObjectmenuitem::Click()
{
    if (Form1)
        Form1->SETLOCKOBJECT(CtrlObject);
}

namespace {

// The Objects menu's submenus, one per object kind, in the order they are
// searched; the window's lists of the kinds follow it.
const struct
{
    const char *Name;
    int32_t TypeCode;
} KindSubmenus[] = {
    {"MenuItem7", tcBitmap}, {"MenuItem8", tcText}, {"MenuItem38", tcTextArea},
    {"MenuItem56", tcArcText}, {"MenuItem36", tcShape},
};

} // namespace

// Returns the label's own list, so callers change the layout in place. CurrentLabel must be set;
// RebuildObjectMenus checks that first.
QList<TCtrlObject *> &TForm1::CurrentLayout() { return CurrentLabel->LAYOUT; }

// Keeps at most one object selected. The previous object is still used here, so it must be
// deselected before it is deleted. Null clears the selection and disables the four entries.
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

// Returns false without calling make when the name belongs to no object kind, which tells
// BuildMenus to add a plain entry. The submenu's own entries are made when it first opens.
bool TForm1::AddKindSubmenu(const char *name, const std::function<QMenu *()> &make)
{
    for (int k = 0; k < KindCount; ++k)
        if (qstrcmp(KindSubmenus[k].Name, name) == 0) {
            KindList &kind = m_kinds[k];
            kind.Menu = make();
            connect(kind.Menu, &QMenu::aboutToShow, this, Guarded([this, &kind] { MakeObjectMenuEntries(kind); }));
            UpdateKindSubmenu(kind);
            return true;
        }
    return false;
}

// Both arrays share one index: row k of KindSubmenus describes m_kinds[k]. A type code without a
// row gives null, and AddObjectMenuItem then leaves the object out of the menus.
TForm1::KindList *TForm1::KindListOf(const TCtrlObject *obj)
{
    static_assert(std::size(KindSubmenus) == KindCount);
    for (int k = 0; k < KindCount; ++k)
        if (KindSubmenus[k].TypeCode == obj->TypeCode)
            return &m_kinds[k];
    return nullptr;
}

void TForm1::AddObjectMenuItem(TCtrlObject *obj)
{
    KindList *kind = KindListOf(obj);
    if (!kind)
        return;
    kind->Objects.append({obj, obj->Caption()});
    // Once the entries are made, MakeObjectMenuEntries does nothing more, so a new object needs
    // its action at once. Before that, being in the list is enough.
    if (kind->Made)
        kind->Menu->addAction(new tObjectmenuitem(obj, kind->Objects.last().Caption, kind->Menu));
    UpdateKindSubmenu(*kind);
}

void TForm1::MakeObjectMenuEntries(KindList &kind)
{
    if (kind.Made)
        return;
    for (const ListedObject &listed : std::as_const(kind.Objects))
        kind.Menu->addAction(new tObjectmenuitem(listed.Object, listed.Caption, kind.Menu));
    kind.Made = true;
}

void TForm1::UpdateKindSubmenu(KindList &kind)
{
    // Qt opens an empty submenu as a window without size, which a window
    // manager never maps; a disabled entry shows that there is nothing in it.
    kind.Menu->menuAction()->setEnabled(!kind.Objects.isEmpty());
}

void TForm1::ADDOBJECT(TCtrlObject *obj)
{
    if (!obj)
        return;
    CurrentLayout().append(obj);
    SETLOCKOBJECT(obj);
    AddObjectMenuItem(obj);
}

// The order matters: RemoveObjectMenuItem finds the entry through LockObject, so it runs before
// the selection is cleared. SETLOCKOBJECT and Invalidate still use the object, so the delete comes
// last.
void TForm1::DeleteSelectedObject()
{
    if (!LockObject)
        return;
    CurrentLayout().removeOne(LockObject);
    for (const auto &kind : KindSubmenus)
        if (RemoveObjectMenuItem(SubMenu(QLatin1String(kind.Name))))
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
    for (KindList &kind : m_kinds) {
        if (kind.Menu != submenu)
            continue;
        const auto listed = std::find_if(kind.Objects.cbegin(), kind.Objects.cend(),
                                         [this](const ListedObject &l) { return l.Object == LockObject; });
        if (listed == kind.Objects.cend())
            return false;
        // Once Made is set, the list and the submenu's actions are added to and removed from
        // together, so the object at index 2 has the action at index 2. Deleting a QAction also
        // takes it out of the menu.
        const qsizetype index = listed - kind.Objects.cbegin();
        kind.Objects.removeAt(index);
        if (kind.Made)
            delete submenu->actions().at(index);
        UpdateKindSubmenu(kind);
        return true;
    }
    return false;
}

// Moves the object to the end of the layout: with A selected, A, B, C becomes B, C, A. The Objects
// menu keeps its order until it is rebuilt.
void TForm1::MenuItem32OnClick()
{
    if (!LockObject)
        return;
    CurrentLayout().removeOne(LockObject);
    CurrentLayout().append(LockObject);
    LockObject->Invalidate();
    SetModified();
}

// The opposite move, to the front: with C selected, A, B, C becomes C, A, B.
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
    // Taken before ScanKey can change the text: "abc" that is still "abc" afterwards marks
    // nothing, "ab" marks the document as changed. For an object of another class, a key it takes
    // counts as a change.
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
    for (KindList &kind : m_kinds) {
        if (kind.Made) {
            // From the last entry on: a menu finds its last entries soonest.
            const QList<QAction *> entries = kind.Menu->actions();
            for (auto it = entries.crbegin(); it != entries.crend(); ++it)
                delete *it;
            kind.Made = false;
        }
        kind.Objects.clear();
        UpdateKindSubmenu(kind);
    }
}

// Deselects first, while the old object can still be used. Clearing resets Made, so only the lists
// are filled here, in layout order, and the actions follow on first opening. Without a label the
// submenus stay disabled.
void TForm1::RebuildObjectMenus()
{
    SETLOCKOBJECT(nullptr);
    ClearObjectMenus();
    m_listedLabel = CurrentLabel;
    if (CurrentLabel)
        for (TCtrlObject *obj : CurrentLayout())
            AddObjectMenuItem(obj);
}
