/*
 * Turns a binary dialog template into Qt widgets and lets callers drive them through numeric
 * handles and messages. WinCreateDlg makes the frame and its items and enters each in one shared
 * table, which ties a handle to its widget, procedure, owner and user pointer. WinSendMsg looks up
 * that table and calls the procedure, so Esc, the close button and the controls' notifications
 * reach the caller's code by the same route. WinProcessDlg runs the dialog until a procedure
 * dismisses it, and the result stays readable until WinDestroyWindow deletes the widget.
 */
#include "platform/pm_windows.h"

#include "platform/application.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QScreen>
#include <cstring>

using namespace pm;

namespace {

// The widget's side of the link: this property holds the handle, and the table leads from the
// handle back to the widget.
const char *const kHandle = "pmHandle";
constexpr HWND FirstHandle = 0x10; // below lie the desktop and the placement pseudo-handles

QHash<HWND, Window> &Windows()
{
    static QHash<HWND, Window> windows;
    return windows;
}

class PmDialog : public QDialog
{
public:
    using QDialog::QDialog;

    // True just while Modal::Run is active; WinSetWindowPos reads it to decide whether a frame may
    // be shown.
    bool running = false;
    // Is not reset, so a dismissed dialog does not run again: WinProcessDlg returns the stored
    // result at once.
    bool dismissed = false;
    ULONG result = 0;

    void Dismiss(ULONG value)
    {
        // Result and flag are set before done(), so a close event arriving from then on is
        // accepted instead of being sent to the procedure as WM_CLOSE. The Accepted code is a
        // constant; the caller's value travels in result.
        result = value;
        dismissed = true;
        QDialog::done(Accepted);
    }

    // Esc: the cancel command, as the platform sends it.
    void reject() override
    {
        // QDialog::reject is not called, so the dialog stays open unless its procedure answers by
        // dismissing it.
        RunGuarded([this] {
            WinSendMsg(WinHandle(this), WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_OTHER, 0));
        });
    }

protected:
    // The close button: the dialog procedure decides whether it closes.
    void closeEvent(QCloseEvent *e) override
    {
        if (!dismissed)
            RunGuarded([this] { WinSendMsg(WinHandle(this), WM_CLOSE, 0, 0); });
        // Read again after the message, because the procedure may have dismissed the dialog while
        // handling it.
        e->setAccepted(dismissed);
    }
};

// Null for an item's handle too, so the dialog functions refuse anything but a frame.
PmDialog *DialogOf(HWND hwnd)
{
    Window *w = Find(hwnd);
    return w ? dynamic_cast<PmDialog *>(w->widget.data()) : nullptr;
}

// Sizes in dialog units: a quarter of the font's average character width
// across, an eighth of its height up.
struct DialogUnits
{
    double ux, uy;
    explicit DialogUnits(const QFont &font)
    {
        const QFontMetrics fm(font);
        // Kept as fractions and rounded once per coordinate: an average width of 7 gives 1.75, so
        // 10 units become 17.5 and then 18 pixels.
        ux = fm.averageCharWidth() / 4.0;
        uy = fm.height() / 8.0;
    }
    int X(int du) const { return qRound(du * ux); }
    int Y(int du) const { return qRound(du * uy); }
};

void ApplyPresParams(HWND hwnd, const QByteArray &block)
{
    // PRESPARAMS: the size of the entries, then entries of id, size and value.
    const int end = 4 + ReadLong(block, 0);
    // The size field does not count itself, hence the 4 added to it. One entry with a 4-byte value
    // has size 12 and ends at 16: id at 4, size at 8, value at 12.
    for (int off = 4; off + 8 <= end;) {
        const ULONG id = ReadLong(block, off);
        const ULONG size = ReadLong(block, off + 4);
        // The loop condition keeps the right side at 0 or more, so the unsigned comparison also
        // stops at a huge size, before it could be added to off.
        if (size > ULONG(end - off - 8))
            break;
        WinSetPresParam(hwnd, id, size, block.constData() + off + 8);
        off += 8 + int(size);
    }
}

Qt::WindowFlags FrameFlags(const QByteArray &ctlData)
{
    const ULONG fcf = ReadLong(ctlData, 0);
    // CustomizeWindowHint turns off Qt's default decorations, so the title, menu and close button
    // appear just when their flag is set. Empty control data reads as 0 and gives none of them.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (fcf & FCF_TITLEBAR)
        flags |= Qt::WindowTitleHint;
    if (fcf & FCF_SYSMENU)
        flags |= Qt::WindowSystemMenuHint;
    if (fcf & FCF_CLOSEBUTTON)
        flags |= Qt::WindowCloseButtonHint;
    return flags;
}

} // namespace

namespace pm {

// An entry whose widget is already gone counts as no window. The pointer leads into the hash, so
// do not keep it across anything that creates or destroys a window.
Window *Find(HWND hwnd)
{
    auto it = Windows().find(hwnd);
    return it == Windows().end() || !it->widget ? nullptr : &*it;
}

USHORT IdOf(HWND hwnd)
{
    const Window *w = Find(hwnd);
    return w ? USHORT(w->id) : 0;
}

HWND AddWindow(QWidget *widget, PFNWP proc, HWND owner, ULONG id)
{
    static HWND next = FirstHandle;
    auto &windows = Windows();
    // Skips handles still in use and, once the counter has wrapped past its 32 bits, the reserved
    // values below FirstHandle.
    while (next < FirstHandle || windows.contains(next))
        ++next;
    const HWND h = next++;
    windows.insert(h, Window{widget, proc ? proc : WinDefWindowProc, owner, id, nullptr});
    widget->setProperty(kHandle, h);
    // Removes the entry however the widget dies, including when its parent deletes it.
    QObject::connect(widget, &QObject::destroyed, [h] { Windows().remove(h); });
    return h;
}

// PM marks a mnemonic with "~"; Qt with "&", which must be doubled when meant.
QString MnemonicText(QString text, bool mnemonic)
{
    // Literal text first: done after the replacement, this step would also double the "&" that
    // marks the mnemonic.
    text = LiteralCaption(text);
    if (mnemonic)
        text.replace(u'~', u'&');
    return text;
}

} // namespace pm

// --- Dialogs ----------------------------------------------------------------

HWND WinCreateDlg(HWND parent, HWND owner, PFNWP dlgProc, const void *dlgTemplate, void *createParams)
{
    if (!dlgTemplate)
        return NULLHANDLE;
    const auto *bytes = static_cast<const char *>(dlgTemplate);
    // The size is stored low byte first: bytes 34 01 mean 0x0134, or 308 bytes. The view below
    // spans at least the two bytes already read.
    const qsizetype size = uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8;
    DlgTemplate t;
    if (!ReadDlgTemplate(QByteArrayView(bytes, qMax<qsizetype>(size, 2)), t))
        return NULLHANDLE;

    const DlgItem &frame = t.items[0];
    auto *dlg = new PmDialog(parent == HWND_DESKTOP ? nullptr : WinWidget(parent),
                             FrameFlags(frame.ctlData));
    const DialogUnits du(dlg->font());
    dlg->setFixedSize(du.X(frame.cx), du.Y(frame.cy));
    dlg->setWindowTitle(frame.text);
    const HWND hdlg = AddWindow(dlg, dlgProc ? dlgProc : WinDefDlgProc, owner, frame.id);

    // Both lists run parallel to t.items, so item.parent indexes them directly. This relies on
    // each parent coming before its children.
    QList<QWidget *> made{dlg};
    QList<HWND> handles{hdlg};
    for (qsizetype i = 1; i < t.items.size(); ++i) {
        const DlgItem &item = t.items[i];
        const Made m = MakeItem(item, made[item.parent]);
        if (!m.widget) {
            // Takes the items made so far with it as its children, and their handles leave the
            // table through the destroyed signal.
            delete dlg;
            return NULLHANDLE;
        }
        if (m.widget->parentWidget() != made[item.parent]) // a class may make it without a parent
            m.widget->setParent(made[item.parent]);
        // Both edges are rounded and the size is their difference, so neighbours meet without a
        // gap. At 1.75 pixels a unit, x 3 and cx 3 give edges 5 and 11, and an item at x 6 starts
        // at 11 too; rounding the width alone would give 5 and end at 10.
        const int left = du.X(item.x), bottom = du.Y(item.y);
        PlaceBottomLeft(m.widget, left, bottom, du.X(item.x + item.cx) - left,
                        du.Y(item.y + item.cy) - bottom);
        m.widget->setVisible(item.style & WS_VISIBLE);
        m.widget->setEnabled(!(item.style & WS_DISABLED));
        // An item without the tab stop is skipped by Tab but still takes the focus on a click.
        m.widget->setFocusPolicy(item.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
        made.append(m.widget);
        handles.append(AddWindow(m.widget, m.proc, hdlg, item.id));
    }
    // A mnemonic of a text moves the focus to the next item that takes it.
    for (qsizetype i = 1; i < t.items.size(); ++i)
        if (auto *label = qobject_cast<QLabel *>(made[i]); label && label->property(kMnemonic).toBool())
            for (qsizetype j = i + 1; j < t.items.size(); ++j)
                if (t.items[j].parent == t.items[i].parent && (t.items[j].style & WS_TABSTOP)) {
                    // Stops at the first tab stop under the same parent; a label with none after
                    // it gets no buddy.
                    label->setBuddy(made[j]);
                    break;
                }
    for (qsizetype i = 0; i < t.items.size(); ++i)
        if (!t.items[i].presParams.isEmpty())
            ApplyPresParams(handles[i], t.items[i].presParams);

    HWND focus = NULLHANDLE;
    // Index 0 is the frame itself and 0xFFFF, the default, fails the range test; in both cases the
    // procedure is told NULLHANDLE.
    if (t.focusItem > 0 && t.focusItem < t.items.size()) {
        focus = handles[t.focusItem];
        made[t.focusItem]->setFocus();
    }
    try {
        // Sent last, so the procedure can already reach every item by its id and set it up.
        WinSendMsg(hdlg, WM_INITDLG, MPFROMHWND(focus), MPFROMP(createParams));
    } catch (...) {
        // The caller will not receive the handle when this throws, so nobody else could destroy
        // the dialog.
        delete dlg;
        throw;
    }
    return hdlg;
}

ULONG WinProcessDlg(HWND hdlg)
{
    PmDialog *dlg = DialogOf(hdlg);
    if (!dlg)
        return DID_ERROR;
    // The procedure may have dismissed the dialog during WM_INITDLG; then it is not shown and its
    // result is returned straight away.
    if (!dlg->dismissed) {
        dlg->running = true;
        Modal::Run(*dlg);
        dlg->running = false;
        // The run ended without a dismissal, so the procedure gets the cancel command once. If it
        // still does not dismiss, the result is DID_ERROR.
        if (!dlg->dismissed)
            dlg->reject();
    }
    return dlg->dismissed ? dlg->result : DID_ERROR;
}

bool WinDismissDlg(HWND hdlg, ULONG result)
{
    PmDialog *dlg = DialogOf(hdlg);
    if (!dlg)
        return false;
    dlg->Dismiss(result);
    return true;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_COMMAND:
        WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
        return 0;
    case WM_CLOSE:
        // Goes back through the dialog's own procedure, so a caller that handles WM_COMMAND itself
        // sees the cancel before the default dismisses.
        return WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, 0));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT WinDefWindowProc(HWND, ULONG, MPARAM, MPARAM) { return 0; }

bool WinDestroyWindow(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w)
        return false;
    // The deletion also removes the table entry, so w must not be used after this line.
    delete w->widget.data();
    return true;
}

// --- Messages and window data -----------------------------------------------

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window *w = Find(hwnd);
    return w ? w->proc(hwnd, msg, mp1, mp2) : 0;
}

MRESULT WinSendDlgItemMsg(HWND dlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(WinWindowFromID(dlg, id), msg, mp1, mp2);
}

HWND WinWindowFromID(HWND parent, ULONG id)
{
    QWidget *p = WinWidget(parent);
    if (!p)
        return NULLHANDLE;
    // Looks at direct children alone; an item nested in another item is found through that item's
    // handle.
    for (QObject *child : p->children())
        if (auto *c = qobject_cast<QWidget *>(child))
            if (const HWND h = WinHandle(c); h && Find(h) && Find(h)->id == id)
                return h;
    return NULLHANDLE;
}

HWND WinQueryWindow(HWND hwnd, LONG cmd)
{
    Window *w = Find(hwnd);
    if (!w)
        return NULLHANDLE;
    if (cmd == QW_OWNER)
        return w->owner;
    // A dialog made with a parent widget is still a window of its own to Qt, so it too reports the
    // desktop.
    if (cmd == QW_PARENT)
        return w->widget->isWindow() ? HWND_DESKTOP : WinHandle(w->widget->parentWidget());
    return NULLHANDLE;
}

bool WinSetWindowPtr(HWND hwnd, LONG index, void *p)
{
    Window *w = Find(hwnd);
    if (!w || index != QWL_USER)
        return false;
    w->user = p;
    return true;
}

void *WinQueryWindowPtr(HWND hwnd, LONG index)
{
    Window *w = Find(hwnd);
    return w && index == QWL_USER ? w->user : nullptr;
}

bool WinSetWindowText(HWND hwnd, const char *text)
{
    QWidget *w = WinWidget(hwnd);
    if (!w || !text)
        return false;
    // A label follows the mnemonic choice stored when it was made, while a button reads "~" as a
    // mnemonic every time. Other items have no caption to set and give false.
    const QString s = DecodeCp850(QByteArray(text));
    if (w->isWindow())
        w->setWindowTitle(s);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(MnemonicText(s, label->property(kMnemonic).toBool()));
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(MnemonicText(s, true));
    else
        return false;
    return true;
}

bool WinQueryWindowRect(HWND hwnd, RECTL *rect)
{
    if (!rect)
        return false;
    QSize size;
    if (hwnd == HWND_DESKTOP) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen)
            return false;
        size = screen->geometry().size();
    } else if (QWidget *w = WinWidget(hwnd)) {
        size = w->size();
    } else {
        return false;
    }
    *rect = RECTL{0, 0, size.width(), size.height()};
    return true;
}

bool WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG flags)
{
    QWidget *w = WinWidget(hwnd);
    if (!w)
        return false;
    const QSize size = flags & SWP_SIZE ? QSize(cx, cy) : w->size();
    if (w->isWindow()) {
        // Equal minimum and maximum mark a fixed size, as WinCreateDlg sets it. A plain resize
        // would be held to the old size.
        if ((flags & SWP_SIZE) && w->minimumSize() == w->maximumSize())
            w->setFixedSize(size); // a dialog border does not size
        else if (flags & SWP_SIZE)
            w->resize(size);
        const QScreen *screen = QGuiApplication::primaryScreen();
        if ((flags & SWP_MOVE) && screen) {
            const QRect desk = screen->geometry();
            // Turns a bottom-up y into Qt's top-down one: on a desktop 1000 high, y 100 and height
            // 200 put the top at 700.
            w->move(desk.x() + x, desk.y() + desk.height() - y - size.height());
        }
    } else if (flags & (SWP_SIZE | SWP_MOVE)) {
        // Without SWP_MOVE the present bottom-left corner is worked out, so a resized item keeps
        // its bottom edge. In a parent 200 high, an item at y 50 with height 30 has its bottom at
        // 120.
        const QPoint at = flags & SWP_MOVE
                              ? QPoint(x, y)
                              : QPoint(w->x(), w->parentWidget()->height() - w->y() - w->height());
        PlaceBottomLeft(w, at.x(), at.y(), size.width(), size.height());
    }
    if (flags & SWP_HIDE) {
        w->hide();
    } else if (flags & SWP_SHOW) {
        // A dialog frame shows when its modal run begins.
        auto *dlg = dynamic_cast<PmDialog *>(w);
        if (!dlg || dlg->running)
            w->show();
    }
    return true;
}

bool WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void *value)
{
    QWidget *w = WinWidget(hwnd);
    if (!w || !value || size < 4)
        return false;
    LONG v;
    // Copied rather than read through a cast, because a value inside a template block need not be
    // aligned.
    std::memcpy(&v, value, 4);
    QColor color;
    if (id == PP_FOREGROUNDCOLOR || id == PP_BACKGROUNDCOLOR)
        color = QColor(QRgb(ULONG(v) & 0xFFFFFF));
    else if ((id == PP_FOREGROUNDCOLORINDEX || id == PP_BACKGROUNDCOLORINDEX) &&
             v == SYSCLR_DIALOGBACKGROUND)
        color = QApplication::palette().color(QPalette::Window);
    else
        return false;
    const bool background = id == PP_BACKGROUNDCOLOR || id == PP_BACKGROUNDCOLORINDEX;
    QPalette pal = w->palette();
    pal.setColor(background ? QPalette::Window : QPalette::WindowText, color);
    w->setPalette(pal);
    // Without this a child widget would not paint its own background, and the new colour would not
    // show.
    if (background)
        w->setAutoFillBackground(true);
    return true;
}

QWidget *WinWidget(HWND hwnd)
{
    Window *w = Find(hwnd);
    return w ? w->widget.data() : nullptr;
}

HWND WinHandle(const QWidget *widget)
{
    // A widget that was given no handle has no such property, and the empty value converts to 0,
    // which is NULLHANDLE.
    return widget ? widget->property(kHandle).toUInt() : NULLHANDLE;
}
