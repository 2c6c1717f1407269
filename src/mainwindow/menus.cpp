// The menu tree of the main window and the delivery of its commands.
#include "core/language.h"
#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/help.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using Handler = void (TForm1::*)();

// BuildMenus walks MainMenu from top to bottom and hangs each entry under the title met last, so a
// row's position decides its menu: moving it past a level 0 row moves the entry to another menu.
struct MenuDef
{
    // Only the MainMenu loop reads this; the popup loops put their rows straight into one menu.
    int level;          // 0: a menu of the bar (or the popup itself), 1: its entry, 2: an entry of a submenu
    // Becomes the key in m_menuEntries, so it must be unique across the three tables: a second
    // insert under one name replaces the first.
    const char *name;
    const char *text;   // text reference; "-" is a separator
    // The key that triggers the entry. The one written in the text's suffix is only shown, so the
    // two have to change together.
    const char *shortcut;
    Handler handler;
    int command;
};

// The main menu. An entry without a handler or command is a menu that opens
// the entries below it (one level deeper), or a separator.
const MenuDef MainMenu[] = {
    {0, "MenuItem23", "%1", nullptr, nullptr, 0},
    {1, "MenuItem12", "%2", nullptr, &TForm1::MenuItem12OnClick, 0},
    {1, "MenuItem11", "-", nullptr, nullptr, 0},
    {1, "MenuItem24", "%3", nullptr, &TForm1::MenuItem24OnClick, 0},
    {1, "MenuItem25", "%4", nullptr, &TForm1::MenuItem25OnClick, 0},
    {1, "MenuItem28", "-", nullptr, nullptr, 0},
    {1, "MenuItem27", "%5", nullptr, &TForm1::MenuItem27OnClick, 0},
    {1, "MenuItem26", "-", nullptr, nullptr, 0},
    {1, "MenuItem34", "%6", nullptr, &TForm1::Button2OnClick, 0},
    {1, "MenuItem60", "-", nullptr, nullptr, 0},
    {1, "MenuItem29", "%9", nullptr, nullptr, cmdClose},
    {0, "MenuItem1", "%50", nullptr, nullptr, 0},
    {1, "MenuItem33", "%56", nullptr, &TForm1::MenuItem33OnClick, 0},
    {1, "MenuItem61", "%54", nullptr, &TForm1::MenuItem61OnClick, 0},
    {1, "MenuItem14", "-", nullptr, nullptr, 0},
    {1, "MenuItem2", "%51", nullptr, &TForm1::MenuItemOnClick, 0},
    {1, "MenuItem3", "%52", nullptr, &TForm1::MenuItem3OnClick, 0},
    {1, "MenuItem4", "%53", nullptr, &TForm1::MenuItem4OnClick, 0},
    {1, "MenuItem31", "-", nullptr, nullptr, 0},
    {1, "MenuItem32", "%57", nullptr, &TForm1::MenuItem32OnClick, 0},
    {1, "MenuItem30", "%58", nullptr, &TForm1::MenuItem30OnClick, 0},
    {1, "MenuItem19", "-", nullptr, nullptr, 0},
    {1, "MenuItem20", "%59\\tCtrl+Del", "Ctrl+Del", &TForm1::DeleteClick, 0},
    {1, "MenuItem40", "-", nullptr, nullptr, 0},
    {1, "MenuItem43", "%60\\tCtrl+Ins", "Ctrl+Ins", nullptr, cmdCopy},
    {1, "MenuItem42", "%61\\tShift+Del", "Shift+Del", nullptr, cmdCut},
    {1, "MenuItem41", "%62\\tShift+Ins", "Shift+Ins", nullptr, cmdPaste},
    {1, "MenuItem63", "-", nullptr, nullptr, 0},
    {1, "MenuItem65", "%63", nullptr, &TForm1::MenuItem65OnClick, 0},
    {0, "MenuItem5", "%100", nullptr, nullptr, 0},
    {1, "MenuItem7", "%101", nullptr, nullptr, 0},
    {1, "MenuItem8", "%102", nullptr, nullptr, 0},
    {1, "MenuItem38", "%103", nullptr, nullptr, 0},
    {1, "MenuItem56", "%104", nullptr, nullptr, 0},
    {1, "MenuItem36", "%105", nullptr, nullptr, 0},
    {0, "MenuItem6", "%150", nullptr, nullptr, 0},
    {1, "MenuItem9", "%151", nullptr, nullptr, cmdInsertBitmap},
    {1, "MenuItem10", "%152", nullptr, nullptr, cmdInsertText},
    {1, "MenuItem39", "%153", nullptr, nullptr, cmdInsertTextArea},
    {1, "MenuItem55", "%154", nullptr, nullptr, cmdInsertArcText},
    {1, "MenuItem35", "%155", nullptr, nullptr, cmdInsertShape},
    {0, "MenuItem57", "%200", nullptr, nullptr, 0},
    {1, "MenuItem59", "%201", nullptr, &TForm1::MenuItem59OnClick, 0},
    {1, "MenuItem58", "%202", nullptr, &TForm1::MenuItem58OnClick, 0},
    {0, "MenuItem13", "%250", nullptr, &TForm1::MenuItem13OnClick, 0},
    {1, "MenuItem22", "%253", nullptr, &TForm1::MenuItem22OnClick, 0},
    {1, "MenuItem16", "%250", nullptr, &TForm1::MenuItem13OnClick, 0},
    {1, "MenuItem37", "%254", nullptr, &TForm1::MenuItem37OnClick, 0},
    {0, "MenuItem62", "%500", nullptr, nullptr, 0},
    {1, "MenuItem64", "%501", nullptr, &TForm1::HelpClick, cmdHelpContents},
    {1, "MenuItem66", "%502", nullptr, nullptr, cmdHelpIndex},
};

// Each row repeats a main menu entry under a name of its own, with the same text and the same
// handler or command. SETLOCKOBJECT enables and disables MenuItem3 but not MenuItem44; their
// shared handler returns by itself when nothing is selected.
const MenuDef ObjectPopup[] = {
    {1, "MenuItem44", "%52", nullptr, &TForm1::MenuItem3OnClick, 0},
    {1, "MenuItem45", "-", nullptr, nullptr, 0},
    {1, "MenuItem46", "%57", nullptr, &TForm1::MenuItem32OnClick, 0},
    {1, "MenuItem47", "%58", nullptr, &TForm1::MenuItem30OnClick, 0},
    {1, "MenuItem48", "-", nullptr, nullptr, 0},
    {1, "MenuItem49", "%59\\tCtrl+Del", nullptr, &TForm1::DeleteClick, 0},
    {1, "MenuItem50", "-", nullptr, nullptr, 0},
    {1, "MenuItem51", "%60\\tCtrl+Ins", nullptr, nullptr, cmdCopy},
    {1, "MenuItem52", "%61\\tShift+Del", nullptr, nullptr, cmdCut},
};

const MenuDef SurfacePopup[] = {
    {1, "MenuItem53", "%51", nullptr, &TForm1::MenuItemOnClick, 0},
    {1, "MenuItem54", "%62\\tShift+Ins", nullptr, nullptr, cmdPaste},
};

// Stored texts keep their backslash suffix until they are translated.
QString StoredText(const char *text) { return QString::fromUtf8(text); }

// Makes one action and returns it for the caller to record; separators are returned too, so they
// can be looked up by name. The popups pass withShortcut as false: the keys belong to the main
// menu's entries.
QAction *AddEntry(TForm1 *form, QMenu *menu, const MenuDef &d, bool withShortcut)
{
    if (qstrcmp(d.text, "-") == 0) {
        QAction *sep = menu->addSeparator();
        sep->setObjectName(QLatin1String(d.name));
        return sep;
    }
    auto *a = new QAction(StoredText(d.text), menu);
    a->setObjectName(QLatin1String(d.name));
    if (d.shortcut && withShortcut) {
        a->setShortcut(QKeySequence(QLatin1String(d.shortcut)));
        a->setShortcutContext(Qt::WindowShortcut);
    }
    const Handler h = d.handler;
    const int command = d.command;
    // The form is the context object, so the connection ends with it. MenuItem64 has both parts:
    // HelpClick runs first, then cmdHelpContents goes through SendCommand and Dispatch to
    // DefaultHandler.
    QObject::connect(a, &QAction::triggered, form, Guarded([form, h, command](bool) {
        // An entry with a handler and a command runs the handler first.
        if (h)
            (form->*h)();
        if (command)
            form->SendCommand(command);
    }));
    menu->addAction(a);
    return a;
}

} // namespace

// Fills the maps that MenuEntry and SubMenu read, so it has to run before anything looks up a
// menu, such as SETLOCKOBJECT, which counts on its four entries being there.
void TForm1::BuildMenus()
{
    // A menu is found by its name, and so is the entry that opens it.
    const auto track = [this](QMenu *menu, const char *name) {
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        m_subMenus.insert(QLatin1String(name), menu);
        m_menuEntries.insert(QLatin1String(name), menu->menuAction());
        return menu;
    };
    // Null until the first title is met, so MainMenu must begin with a level 0 row.
    QMenu *top = nullptr;
    // A row is a title, an object kind's submenu or a plain entry. For MenuItem7, AddKindSubmenu
    // calls the passed function and returns true; for MenuItem12 it makes nothing and returns
    // false, and the row goes to AddEntry.
    for (const MenuDef &d : MainMenu) {
        if (d.level == 0) {
            top = track(menuBar()->addMenu(StoredText(d.text)), d.name);
            // A title's own handler runs when its action is triggered; opening
            // the menu does not trigger it, so the entries stay reachable.
            if (const Handler h = d.handler)
                connect(top->menuAction(), &QAction::triggered, this, Guarded([this, h](bool) { (this->*h)(); }));
        } else if (!AddKindSubmenu(d.name, [&] { return track(top->addMenu(StoredText(d.text)), d.name); })) {
            // Entries that exist before the window tracks a document start as they are stored.
            QAction *a = AddEntry(this, top, d, true);
            m_menuEntries.insert(QLatin1String(d.name), a);
            // SETLOCKOBJECT returns early when the selection does not change, so with nothing
            // selected at the start it would not switch these off. Once an object is selected it
            // enables them, except MenuItem24.
            for (const char *n : {"MenuItem24", "MenuItem3", "MenuItem20", "MenuItem32", "MenuItem30"})
                if (qstrcmp(n, d.name) == 0)
                    a->setEnabled(false);
        }
    }
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m_subMenus.insert(PopupMenu1->objectName(), PopupMenu1);
    for (const MenuDef &d : ObjectPopup)
        m_menuEntries.insert(QLatin1String(d.name), AddEntry(this, PopupMenu1, d, false));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m_subMenus.insert(PopupMenu2->objectName(), PopupMenu2);
    for (const MenuDef &d : SurfacePopup)
        m_menuEntries.insert(QLatin1String(d.name), AddEntry(this, PopupMenu2, d, false));
}

// Has to run after the translation, on the final texts. It looks for two characters, a backslash
// and a t, and puts one tab in their place; a second run finds nothing to replace. The search
// covers children at every depth, so popup entries are included.
void TForm1::ShowShortcutColumns()
{
    // A translated "\t" suffix is the menu's shortcut column.
    for (QAction *a : findChildren<QAction *>())
        if (a->text().contains(QLatin1String("\\t")))
            a->setText(a->text().replace(QLatin1String("\\t"), QLatin1String("\t")));
}

// Gives null for a name that is not recorded. Titles, separators and the entries that open
// submenus are found here, the two popups are not.
QAction *TForm1::MenuEntry(const QString &name) const { return m_menuEntries.value(name); }

QMenu *TForm1::SubMenu(const QString &name) const { return m_subMenus.value(name); }

// Nothing is queued: the call returns after Dispatch has finished, and whether the command was
// handled is not passed on.
void TForm1::SendCommand(int command)
{
    TMessage m;
    m.Msg = command;
    Dispatch(m);
}

// A command goes to its own method first and then, if Handled is still 0, to DefaultHandler.
// cmdClose has no case here, so it is carried out there.
void TForm1::Dispatch(TMessage &message)
{
    switch (message.Msg) {
    case cmdCopy: CopyCommand(message); break;
    case cmdCut: CutCommand(message); break;
    case cmdPaste: PasteCommand(message); break;
    case cmdInsertBitmap: InsertBitmapCommand(message); break;
    case cmdInsertText: InsertTextCommand(message); break;
    case cmdInsertTextArea: InsertTextAreaCommand(message); break;
    case cmdInsertArcText: InsertArcTextCommand(message); break;
    case cmdPrint: PrintCommand(message); break;
    case cmdInsertShape: InsertShapeCommand(message); break;
    default: break;
    }
    if (!message.Handled)
        DefaultHandler(message);
}

void TForm1::DefaultHandler(TMessage &message)
{
    switch (message.Msg) {
    case cmdClose:
        // The close event can refuse this; the command counts as handled either way, because the
        // result is not looked at.
        close();
        message.Handled = 1;
        break;
    case cmdHelpContents:
        ShowHelp(HelpContents);
        message.Handled = 1;
        break;
    case cmdHelpIndex:
        ShowHelp(HelpIndex);
        message.Handled = 1;
        break;
    default: break;
    }
}
