#pragma once
// The main window: the document's labels as tabs under the design surface,
// the menus, and the life of the program's settings.
#include "mainwindow/commands.h"

#include "platform/timer.h"

#include <QBuffer>
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class Canvas;
class QAction;
class QMenu;
class RetainedPanel;
class Stream;
class TabSet;
class TCtrlObject;
class TIniFile;
class Tlabeldata;
class tObjectmenuitem;

class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // Creating the window runs Form1OnCreate: settings, language, clipboard, timer.
    TForm1();
    ~TForm1() override;

    // Fields of the window, in the order the program keeps them.
    bool KeepAspect = false;
    bool Measurements = false; // the page setup dialog shows inches
    std::unique_ptr<QBuffer> Clipboard; // the internal clipboard: one object record
    std::unique_ptr<TIniFile> IniFile;
    int32_t DragOrigX = 0, DragOrigY = 0;
    int32_t DragStartX = 0, DragStartY = 0;
    uint8_t DragMode = 0;
    Tlabeldata *CurrentLabel = nullptr; // the label of the selected tab
    TCtrlObject *LockObject = nullptr;  // the selected object or none
    QString FileName;
    uint8_t FileVersion = 2;

    // The design surface, its frame and the labels as tabs under it.
    QWidget *Panel4 = nullptr;
    RetainedPanel *Panel1 = nullptr;
    TabSet *TabSet1 = nullptr;

    TTimer Timer1; // the backup timer

    // Window geometry in screen pixels, counted from the bottom-left of the screen.
    int Left() const;
    int Bottom() const;
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int v);
    void SetBottom(int v);
    void SetWidth(int v);
    void SetHeight(int v);

    // Life of the window.
    void Form1OnCreate();
    void Form1OnSetupShow();
    void Form1OnShow();
    void Form1OnCloseQuery(bool &canClose);
    void Form1OnClose();
    // Keeps the docked tool palette stretched along its side.
    void Form1OnResize();
    // True once the close sequence has run (also when it ran before the window was shown).
    bool Closed() const { return m_closed; }

    // Backup timer settings: the interval in minutes, running exactly when Autobackup is on.
    void MENUITEM64ONCLICK();
    void Timer1OnTimer();
    void MenuItem59OnClick(); // backup now
    void MenuItem58OnClick(); // restore a backup
    void MenuItem65OnClick(); // options

    // The document's labels as tabs.
    static QString NewLabelTitle(int number); // of the label that becomes number Number
    void ADDTAB();
    void DROPTAB(int index);
    void MenuItem33OnClick(); // new label
    void MenuItem61OnClick(); // delete label
    void TabSet1OnChange(int newTab, bool &allowChange);
    void NewDocument(bool addLabel);
    bool ConfirmDiscard();
    void MenuItem12OnClick(); // new document
    Tlabeldata *FindBackgroundLabel() const;
    void ClearBackgroundFlags();
    QList<Tlabeldata *> Labels() const;
    void MenuItemOnClick(); // label and sheet setup: the page setup dialog
    void MenuItem4OnClick(); // label properties: the label dialog on the current label

    // The document's file.
    void SetFileName(const QString &name);
    void MenuItem24OnClick(); // save
    void MenuItem25OnClick(); // save as
    void MenuItem27OnClick(); // open
    // Replaces the document by the design in the file Name once it has been
    // read whole, after ConfirmDiscard when AskFirst; true when it did.
    bool OpenLabelFile(const QString &name, bool askFirst = false);
    void CreateObjectFromStream(Stream &stream, int32_t typeCode);
    // Writes the document to Name; raises on failure, leaving the file as it was.
    void WriteDocument(const QString &name);

    // The objects of the current label.
    QList<TCtrlObject *> &CurrentLayout();
    void SETLOCKOBJECT(TCtrlObject *obj);
    void ADDOBJECT(TCtrlObject *obj);
    void DeleteSelectedObject();
    void DeleteClick();
    bool RemoveObjectMenuItem(QMenu *submenu);
    void MenuItem32OnClick(); // to front
    void MenuItem30OnClick(); // to back
    void MenuItem3OnClick();  // object properties
    void Form1OnKeyPress(char32_t &key);
    void Form1OnScan(int32_t &keyCode);
    void RebuildObjectMenus();

    // Printing labels on sheets: the print dialog, then the run.
    void Button2OnClick();
    bool PrintDone(bool merging) const;

    // Mouse editing on the design surface (panel pixels, origin bottom left).
    void Panel1OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Form1OnMouseMove(Qt::MouseButtons buttons, int x, int y);
    void Panel1OnMouseUp(Qt::MouseButton button, int x, int y);
    TCtrlObject *ObjectAt(int x, int y);
    void SetHoverCursor(int x, int y, int left, int bottom, int right, int top);
    void DrawDragOutline();
    void SetWidthKeepAspect(int32_t newWidth);
    void SetHeightKeepAspect(int32_t newHeight);
    int PanelCursor() const { return m_panelCursor; }

    // Drawing the design surface, and a label on the printer.
    void Panel1OnPaint();
    void DrawGrid();
    void DrawLabel();
    // Until the sheet is set up the label has no size: the surface says so,
    // and nothing can be placed on it, since its objects would have none.
    bool LabelHasSize() const;
    bool RefusedWithoutSize();
    void DrawLayout(Tlabeldata *label);
    Canvas &DrawCanvas();

    // Commands: a menu command or a window message of that number.
    void SendCommand(int command);
    void Dispatch(TMessage &message);

    // The message methods of the commands, and the internal clipboard.
    void CopyCommand(TMessage &message);
    void CutCommand(TMessage &message);
    void PasteCommand(TMessage &message);
    void InsertBitmapCommand(TMessage &message);
    void InsertTextCommand(TMessage &message);
    void InsertTextAreaCommand(TMessage &message);
    void InsertArcTextCommand(TMessage &message);
    void PrintCommand(TMessage &message);
    void InsertShapeCommand(TMessage &message);
    void HelpClick();

    // The Info menu: about box, read-me viewer, home page.
    void MenuItem13OnClick();
    void MenuItem22OnClick();
    void MenuItem37OnClick();
    // The address the home page entry hands to the browser: the profile's
    // Sysconfig/HomePage, else the program's own page in the data folder.
    QString HomePageAddress() const;

    // The menus, by the names of their entries.
    QAction *MenuEntry(const QString &name) const;
    QMenu *SubMenu(const QString &name) const;
    QMenu *PopupMenu1 = nullptr; // object commands
    QMenu *PopupMenu2 = nullptr; // surface commands

    // The settings profile of this run; tests point it elsewhere.
    static QString ProfileName();
    static QString ProfileOverride;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The palette stays in view: the bars have no menu to hide it with.
    QMenu *createPopupMenu() override { return nullptr; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void RunBackup();
    void RestoreBackup(const QString &path);
    void BuildMenus();
    void BuildSurface();
    void DrawObjects(Tlabeldata *label, bool markSelection);
    // The objects one kind's submenu lists, each with the caption it had
    // when it was listed. Its entries are made when the submenu opens, so
    // that a document of many objects is built and dropped without an entry
    // each; once made, they follow every change.
    struct ListedObject
    {
        TCtrlObject *Object;
        QString Caption;
    };
    static constexpr int KindCount = 5; // bitmaps, texts, text areas, arc texts, shapes
    struct KindList
    {
        QMenu *Menu = nullptr;
        QList<ListedObject> Objects;
        bool Made = false;
    };
    KindList *KindListOf(const TCtrlObject *obj);
    // The Objects menu's entries are submenus, one per object kind: for the
    // entry Name, the submenu that Make makes is the kind's; false for an
    // entry of another name, for which Make is not called.
    bool AddKindSubmenu(const char *name, const std::function<QMenu *()> &make);
    void AddObjectMenuItem(TCtrlObject *obj);
    void MakeObjectMenuEntries(KindList &kind);
    void ClearObjectMenus();
    // An empty submenu shows that it is empty, and one with entries opens.
    void UpdateKindSubmenu(KindList &kind);
    void ShowShortcutColumns();
    void ReadSettings();
    void WriteSettings();
    void ReadWindowPos();
    void KeepFrameOnScreen();
    // The largest inside that, with its frame, fits the screen's free area.
    QSize MostClientSize() const;
    void ReadToolBar();
    void DefaultHandler(TMessage &message);
    void CloseNow();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void SetPanelCursor(int shape);

    // The menus by the names of their entries: looked up on every selection.
    QHash<QString, QAction *> m_menuEntries;
    QHash<QString, QMenu *> m_subMenus;
    // One per kind of the Objects menu's submenus, in their order.
    KindList m_kinds[KindCount];
    Tlabeldata *m_listedLabel = nullptr; // whose objects the Objects menu lists

    int m_panelCursor = 0;
    bool m_setupDone = false;
    bool m_shown = false;
    bool m_closed = false;
    QString m_caption;
};

// The command-line file: the whole argument tail is one file name.
QString GetCommandLineFile(const QStringList &arguments);
extern TForm1 *Form1;
