#pragma once
// The main window: the document's labels as tabs under the design surface,
// the menus, and the life of the program's settings.
#include "mainwindow/commands.h"

#include <QBuffer>
#include <QMainWindow>
#include <QTimer>
#include <memory>

class QAction;
class QMenu;
class TIniFile;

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
    QString FileName;

    QTimer Timer1; // the backup timer

    // The tool palette's place, kept between runs.
    int32_t ToolBarPosX = 100, ToolBarPosY = 100, ToolBarDock = 1, ToolBarDockPlace = 0;
    bool ToolBarTextOnly = false;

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
    // True once the close sequence has run (also when it ran before the window was shown).
    bool Closed() const { return m_closed; }

    // Backup timer settings: the interval in minutes, running exactly when Autobackup is on.
    void MENUITEM64ONCLICK();

    // Commands: a menu command or a window message of that number.
    void SendCommand(int command);
    void Dispatch(TMessage &message);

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

private:
    void BuildMenus();
    void ShowShortcutColumns();
    void ReadSettings();
    void WriteSettings();
    void ReadWindowPos();
    void ReadToolBar();
    void DefaultHandler(TMessage &message);
    void CloseNow();

    bool m_setupDone = false;
    bool m_shown = false;
    bool m_closed = false;
    QString m_caption;
};

// The command-line file: the whole argument tail is one file name.
QString GetCommandLineFile(const QStringList &arguments);

extern TForm1 *Form1;
