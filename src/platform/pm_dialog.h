#pragma once
// The small part of Presentation Manager that the colour dialog speaks to,
// interpreted on Qt: windows made from an in-memory dialog template, window
// handles, messages sent to a window's procedure, the modal dialog loop, the
// dialog's user word, and libraries that register window classes by name.
//
// A window handle stands for a widget that was made through this layer (or
// for the desktop, HWND_DESKTOP); it is 0 (NULLHANDLE) for none. Message
// parameters are pointer-wide so that one can carry an address.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

using ULONG = uint32_t;
using LONG = int32_t;
using USHORT = uint16_t;
using HWND = uint32_t;
using HLIB = uint32_t;
using MPARAM = uintptr_t;
using MRESULT = uintptr_t;
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

constexpr HWND NULLHANDLE = 0;
constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_TOP = 3;

struct RECTL
{
    LONG xLeft, yBottom, xRight, yTop;
    bool operator==(const RECTL &) const = default;
};

// --- Message parameters ---------------------------------------------------
constexpr MPARAM MPFROMLONG(ULONG v) { return MPARAM(v); }
constexpr MPARAM MPFROMSHORT(USHORT v) { return MPARAM(v); }
constexpr MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) { return MPARAM(ULONG(lo) | ULONG(hi) << 16); }
constexpr MPARAM MPFROMHWND(HWND h) { return MPARAM(h); }
inline MPARAM MPFROMP(const void *p) { return reinterpret_cast<MPARAM>(p); }
constexpr ULONG LONGFROMMP(MPARAM mp) { return ULONG(mp); }
constexpr USHORT SHORT1FROMMP(MPARAM mp) { return USHORT(mp & 0xFFFF); }
constexpr USHORT SHORT2FROMMP(MPARAM mp) { return USHORT((mp >> 16) & 0xFFFF); }
constexpr HWND HWNDFROMMP(MPARAM mp) { return HWND(mp); }
inline void *PVOIDFROMMP(MPARAM mp) { return reinterpret_cast<void *>(mp); }

// --- Messages, notifications and their codes ------------------------------
constexpr ULONG WM_COMMAND = 0x20;
constexpr ULONG WM_CLOSE = 0x29;
constexpr ULONG WM_CONTROL = 0x30;
constexpr ULONG WM_INITDLG = 0x3B;
constexpr ULONG SPBM_QUERYVALUE = 0x205;
constexpr ULONG SPBM_SETCURRENTVALUE = 0x208;
constexpr USHORT SPBN_ENDSPIN = 0x20C;
constexpr USHORT SPBN_CHANGE = 0x20D;
constexpr USHORT SPBQ_ALWAYSUPDATE = 1;
constexpr USHORT CMDSRC_OTHER = 0;
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT DID_OK = 1;
constexpr USHORT DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// --- Window classes and styles --------------------------------------------
constexpr USHORT WC_FRAME = 1;
constexpr USHORT WC_BUTTON = 3;
constexpr USHORT WC_STATIC = 5;
constexpr USHORT WC_SPINBUTTON = 32;

constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;
constexpr ULONG FS_DLGBORDER = 0x80;
constexpr ULONG FCF_TITLEBAR = 0x1;
constexpr ULONG FCF_SYSMENU = 0x2;
constexpr ULONG FCF_NOBYTEALIGN = 0x1000;
constexpr ULONG FCF_CLOSEBUTTON = 0x04000000;
constexpr ULONG SS_TEXT = 0x1;
constexpr ULONG DT_CENTER = 0x100;
constexpr ULONG DT_RIGHT = 0x200;
constexpr ULONG DT_VCENTER = 0x400;
constexpr ULONG DT_BOTTOM = 0x800;
constexpr ULONG DT_MNEMONIC = 0x2000;
constexpr ULONG BS_PUSHBUTTON = 0x0;
constexpr ULONG BS_DEFAULT = 0x400;
constexpr ULONG SPBS_NUMERICONLY = 0x1;
constexpr ULONG SPBS_READONLY = 0x2;
constexpr ULONG SPBS_JUSTRIGHT = 0x4;
constexpr ULONG SPBS_JUSTLEFT = 0x8;
constexpr ULONG SPBS_MASTER = 0x10;
constexpr ULONG SPBS_FASTSPIN = 0x100;

// --- Window words, positions, presentation parameters ---------------------
constexpr LONG QWL_USER = 0;
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_OWNER = 6;
constexpr ULONG SWP_SIZE = 0x1;
constexpr ULONG SWP_MOVE = 0x2;
constexpr ULONG SWP_SHOW = 0x8;
constexpr ULONG SWP_HIDE = 0x10;
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_FOREGROUNDCOLORINDEX = 2;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_BACKGROUNDCOLORINDEX = 4;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;

// --- Dialog templates -----------------------------------------------------
// One item of a template as read. Items come in creation order, each parent
// before its children.
struct DlgItem
{
    int parent = -1;          // index of the parent item; -1 for the dialog frame
    int children = 0;         // number of direct children
    USHORT status = 0;
    QByteArray className;     // a registered class; empty for a predefined one
    USHORT classNumber = 0;   // WC_* of a predefined class
    QString text;
    ULONG style = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units from the parent's bottom-left corner
    USHORT id = 0;
    QByteArray presParams;    // the item's PRESPARAMS block, empty when none
    QByteArray ctlData;       // from the item's control data to the end of the template
};

struct DlgTemplate
{
    USHORT type = 0;
    USHORT codepage = 0;
    USHORT status = 0;
    USHORT focusItem = 0xFFFF; // index of the item that takes the focus, 0xFFFF for the default
    QList<DlgItem> items;
};

// Reads a template of the platform's DLGTEMPLATE format. False when it is
// malformed: a size, count or offset that does not fit the bytes given, or a
// first item that is not a frame.
bool ReadDlgTemplate(QByteArrayView bytes, DlgTemplate &out);

// --- Windows --------------------------------------------------------------
// Creates a dialog from a template (its first 16-bit field gives its size):
// the frame and its items, hidden until the dialog runs. The dialog procedure
// gets WM_INITDLG with the creation parameters as its second parameter before
// this returns. NULLHANDLE when the template is malformed or names a class
// that is not available.
HWND WinCreateDlg(HWND parent, HWND owner, PFNWP dlgProc, const void *dlgTemplate,
                  void *createParams);
// Runs the dialog modally (through the platform's modal service) until
// WinDismissDlg, and returns the value given to it. A run that ends without a
// dismissal ends as Esc does: the dialog gets the cancel command.
ULONG WinProcessDlg(HWND dlg);
bool WinDismissDlg(HWND dlg, ULONG result);
// The standard handling of a dialog: a command dismisses it with the command
// number, a close request is the cancel command.
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
bool WinDestroyWindow(HWND hwnd);

// Calls the window's procedure and returns its result; 0 for the desktop or
// a handle that stands for no window.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND dlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);
HWND WinWindowFromID(HWND parent, ULONG id);
HWND WinQueryWindow(HWND hwnd, LONG cmd); // QW_PARENT or QW_OWNER

bool WinSetWindowPtr(HWND hwnd, LONG index, void *p); // QWL_USER
void *WinQueryWindowPtr(HWND hwnd, LONG index);
// Text in code page 850, zero-terminated: the title of a frame, the caption
// of an item.
bool WinSetWindowText(HWND hwnd, const char *text);
// The window's own rectangle: left and bottom 0, right and top its size.
bool WinQueryWindowRect(HWND hwnd, RECTL *rect);
// Position in the parent, counted from its bottom-left corner. The frame of a
// dialog shows when its modal run begins.
bool WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags);
// Colours: PP_*COLOR take a 0x00RRGGBB value, PP_*COLORINDEX a SYSCLR_* index.
bool WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void *value);

// The widget a handle stands for (none for the desktop), and the handle of a
// widget made through this layer.
QWidget *WinWidget(HWND hwnd);
HWND WinHandle(const QWidget *widget);

// --- Window classes and the libraries that register them ------------------
// Makes the widget of a new window of a registered class; the window's
// procedure gets the messages sent to its handle.
using CreateWidgetFn = QWidget *(*)(QWidget *parent);
bool WinRegisterClass(const QByteArray &className, CreateWidgetFn create, PFNWP proc);
bool WinDeregisterClass(const QByteArray &className);
bool WinQueryClassInfo(const QByteArray &className);

// A library this system provides: what it does when it is loaded first and
// freed last.
struct LibraryEntry
{
    void (*load)() = nullptr;
    void (*free)() = nullptr;
};
// Finds a library by module name without regard to case, with or without a
// folder and ".DLL"; NULLHANDLE when there is none. Loads count: the library
// is freed by its last WinDeleteLibrary.
HLIB WinLoadLibrary(const char *name);
bool WinDeleteLibrary(HLIB lib);
// Adds or removes a library of the system (the built-in ones are there from
// the start). Removing a loaded library frees it first.
void InstallLibrary(const QString &moduleName, LibraryEntry entry);
void RemoveLibrary(const QString &moduleName);
