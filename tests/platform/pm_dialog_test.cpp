/*
 * Builds dialog templates as bytes, has them read or made into Qt widgets, and checks items,
 * messages, geometry, modal runs and class libraries through window handles. Build lays out a list
 * of Items, and Create passes the bytes to WinCreateDlg with RecordingProc, which logs each
 * message in g_log before anything answers it. The log, g_handle and the modal script are shared
 * by the tests, so SetUp clears them. A modal run needs its handler announced before WinProcessDlg
 * starts. TearDown destroys the windows that Create noted.
 */
#include "platform/pm_dialog.h"

#include "platform/exceptions.h"
#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// --- Building templates -------------------------------------------------------

struct Item
{
    // Counts direct children only; they follow this item in the list, each with its own children
    // behind it.
    USHORT children = 0;
    QByteArray className; // empty: classNumber
    USHORT classNumber = WC_STATIC;
    QByteArray text;
    ULONG style = WS_VISIBLE;
    int x = 0, y = 0, cx = 10, cy = 10;
    USHORT id = 0;
    QByteArray ctlData;
    QByteArray presParams;
};

// Writes the low byte first into bytes that must already be there. Negative values keep their
// 16-bit pattern: -2 becomes FE FF.
void Put16(QByteArray &b, int off, int v)
{
    b[off] = char(v & 0xFF);
    b[off + 1] = char(v >> 8 & 0xFF);
}
// Low word first, so 0x123456 becomes 56 34 12 00.
void Put32(QByteArray &b, int off, ULONG v)
{
    Put16(b, off, int(v & 0xFFFF));
    Put16(b, off + 2, int(v >> 16));
}
QByteArray Long(ULONG v)
{
    QByteArray b(4, 0);
    Put32(b, 0, v);
    return b;
}
// Six longs, 24 bytes, with the size itself first and the limits third and fourth. A lower limit
// of -5 is stored as 0xFFFFFFFB.
QByteArray SpinData(LONG lower, LONG upper)
{
    return Long(24) + Long(0) + Long(ULONG(lower)) + Long(ULONG(upper)) + Long(0) + Long(0);
}

// Header, items of 30 bytes, then the data area with the texts zero-terminated.
QByteArray Build(const QList<Item> &items, USHORT focus = 0xFFFF)
{
    // The fixed part is made in full first, so that everything appended lands behind it. Six items
    // take 14 + 180 = 194 bytes, and the first text starts at offset 194.
    QByteArray b(14 + 30 * int(items.size()), 0);
    // Appends the bytes and returns the offset where they start, which is what the item fields
    // store.
    const auto data = [&b](const QByteArray &bytes) {
        const int off = int(b.size());
        b += bytes;
        return off;
    };
    for (int i = 0; i < items.size(); ++i) {
        const Item &it = items[i];
        const int off = 14 + 30 * i;
        Put16(b, off + 2, it.children);
        // A class name length of zero tells the reader that the next field is a class number and
        // not an offset.
        if (it.className.isEmpty()) {
            Put16(b, off + 6, it.classNumber);
        } else {
            Put16(b, off + 4, int(it.className.size()));
            Put16(b, off + 6, data(it.className + '\0'));
        }
        Put16(b, off + 8, int(it.text.size()));
        Put16(b, off + 10, data(it.text + '\0'));
        Put32(b, off + 12, it.style);
        Put16(b, off + 16, it.x);
        Put16(b, off + 18, it.y);
        Put16(b, off + 20, it.cx);
        Put16(b, off + 22, it.cy);
        Put16(b, off + 24, it.id);
        // 0xFFFF stands for no data, as zero would be read as an offset.
        Put16(b, off + 26, it.presParams.isEmpty() ? 0xFFFF : data(it.presParams));
        Put16(b, off + 28, it.ctlData.isEmpty() ? 0xFFFF : data(it.ctlData));
    }
    // The total is known only now that the data area is complete.
    Put16(b, 0, int(b.size()));
    Put16(b, 4, 850);
    Put16(b, 6, 14);
    Put16(b, 10, focus);
    return b;
}

// The style lacks WS_VISIBLE, and the control data carries the FCF flags that decide the title bar
// buttons.
Item Frame(USHORT children, int cx = 200, int cy = 100)
{
    Item f;
    f.children = children;
    f.classNumber = WC_FRAME;
    f.style = FS_DLGBORDER;
    f.cx = cx;
    f.cy = cy;
    f.id = 100;
    f.ctlData = Long(FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON);
    return f;
}

// A frame with a text, a spin button and two push buttons.
QByteArray SmallDialog()
{
    // The order of the items matters: the label comes right before the spin button that becomes
    // its buddy, and the malformed cases patch these items by position.
    Item label{0, {}, WC_STATIC, "~Size:", WS_VISIBLE | SS_TEXT | DT_MNEMONIC, 4, 20, 30, 8, 11};
    Item spin{0, {}, WC_SPINBUTTON, "", WS_VISIBLE | WS_TABSTOP | SPBS_NUMERICONLY, 40, 20, 40, 12,
              12, SpinData(-5, 50)};
    Item ok{0, {}, WC_BUTTON, "~OK", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, 0, 0, 40, 14, 13};
    // Style 0 means neither visible nor a tab stop, the counterpart to the OK button.
    Item hidden{0, {}, WC_BUTTON, "Later", 0, 50, 0, 40, 14, 14};
    // Without DT_MNEMONIC the tilde is plain text and must come through as it is.
    Item plain{0, {}, WC_STATIC, "a~b & c", WS_VISIBLE | SS_TEXT, 100, 40, 60, 8, 15};
    return Build({Frame(5), label, spin, ok, hidden, plain});
}

// --- A dialog procedure that records what it gets -----------------------------

struct Message
{
    HWND hwnd;
    ULONG msg;
    MPARAM mp1, mp2;
};
// A plain function has no object to write to, so the log is a global.
std::vector<Message> g_log;
std::function<MRESULT(HWND, ULONG, MPARAM, MPARAM)> g_handle; // runs before the default handling

MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // Logged before the handler runs, so a message that is refused or raises an exception still
    // counts.
    g_log.push_back({hwnd, msg, mp1, mp2});
    // A handler that is set answers alone: WinDefDlgProc is not called after it.
    if (g_handle)
        return g_handle(hwnd, msg, mp1, mp2);
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Returns copies in the order sent, so the result stays valid while the log grows.
std::vector<Message> Sent(ULONG msg)
{
    std::vector<Message> out;
    for (const Message &m : g_log)
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

class PmDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Modal::SetScripted(true);
        Modal::Reset();
        g_log.clear();
        g_handle = nullptr;
    }
    void TearDown() override
    {
        for (HWND h : made)
            WinDestroyWindow(h);
        // Fails the test for a modal window that nobody announced; the next check fails it for an
        // announced one that never came.
        EXPECT_TRUE(Modal::Unexpected().isEmpty()) << Modal::Unexpected().join(u'\n').toStdString();
        EXPECT_EQ(Modal::Pending(), 0);
        Modal::Reset();
        g_handle = nullptr;
    }
    HWND Create(const QByteArray &tmpl, void *params = nullptr)
    {
        const HWND h = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProc, tmpl.constData(), params);
        // A refused template gives no handle, so there is nothing to destroy later.
        if (h)
            made.push_back(h);
        return h;
    }
    std::vector<HWND> made;
};

// Hidden widgets count too, so a dialog left over from a failed creation shows up as a difference.
int TopLevels() { return int(QApplication::topLevelWidgets().size()); }

} // namespace

TEST_F(PmDialogTest, ReadsTheItemsOfATemplate)
{
    Item nested{1, {}, WC_STATIC, "outer", WS_VISIBLE | SS_TEXT, 1, 2, 3, 4, 7};
    Item inner{0, "SomeClass", 0, "inner", WS_VISIBLE, -1, -2, 30, 40, 8};
    // The first long is the number of bytes that follow: attribute, value length and value, 4
    // each, make 12.
    inner.presParams = Long(12) + Long(PP_BACKGROUNDCOLOR) + Long(4) + Long(0x123456);
    Item last{0, {}, WC_BUTTON, "~Go", WS_VISIBLE, 0, 0, 1, 1, 9};
    DlgTemplate t;
    ASSERT_TRUE(ReadDlgTemplate(Build({Frame(2), nested, inner, last}, 3), t));
    ASSERT_EQ(t.items.size(), 4);
    EXPECT_EQ(t.codepage, 850);
    EXPECT_EQ(t.focusItem, 3);
    // The frame has two direct children, nested and last. Inner belongs to nested, so its parent
    // is 1, and last goes back to 0.
    EXPECT_EQ(QList<int>({t.items[0].parent, t.items[1].parent, t.items[2].parent, t.items[3].parent}),
              QList<int>({-1, 0, 1, 0}));
    EXPECT_EQ(t.items[2].className, QByteArray("SomeClass"));
    EXPECT_EQ(t.items[2].text, QStringLiteral("inner"));
    EXPECT_EQ(QList<int>({t.items[2].x, t.items[2].y, t.items[2].cx, t.items[2].cy}),
              QList<int>({-1, -2, 30, 40}));
    EXPECT_EQ(t.items[2].presParams, inner.presParams);
    EXPECT_EQ(t.items[3].classNumber, WC_BUTTON);
    EXPECT_EQ(t.items[0].ctlData.left(4), Long(FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON));

    // Texts are code page 850.
    Item accented{0, {}, WC_STATIC, "Gr\x81n", WS_VISIBLE | SS_TEXT, 0, 0, 1, 1, 1};
    // The same t is filled again, so the earlier four items must not remain in front. Byte 0x81 is
    // u umlaut in code page 850.
    ASSERT_TRUE(ReadDlgTemplate(Build({Frame(1), accented}), t));
    EXPECT_EQ(t.items[1].text, QString::fromUtf8("Grün"));
}

TEST_F(PmDialogTest, MalformedTemplatesMakeNoWindow)
{
    const QByteArray good = SmallDialog();
    // Each case starts from a fresh copy of the good template, so only the one 16-bit field
    // differs.
    const auto patched = [&](int off, int v) {
        QByteArray b = good;
        Put16(b, off, v);
        return b;
    };
    const int item1 = 14 + 30; // the text item
    // Bytes that say more than they hold are only readable through a view: a
    // template passed by address is trusted for its own size.
    enum Kind { Malformed, ViewOnly, Unavailable };
    // Offsets are the item start plus the field: item1 + 10 is the text offset. Set to two bytes
    // before the end, it leaves no room for the six characters of "~Size:". The unregistered class
    // takes its four name bytes from the middle of the next item, which is within bounds but names
    // no class.
    const struct
    {
        const char *name;
        QByteArray bytes;
        Kind kind;
    } cases[] = {
        {"shorter than a header", good.left(12), ViewOnly},
        {"size beyond the bytes", good.left(good.size() - 1), ViewOnly},
        {"size below the header", patched(0, 10), Malformed},
        {"first item beyond the size", patched(6, good.size()), Malformed},
        {"more children than items", patched(14 + 2, 6), Malformed},
        {"item cut off", [&] { QByteArray b = good.left(14 + 30 * 3 + 10); Put16(b, 0, int(b.size())); Put16(b, 14 + 2, 5); return b; }(), Malformed},
        {"text beyond the end", patched(item1 + 10, good.size() - 2), Malformed},
        {"class name beyond the end", [&] { QByteArray b = patched(item1 + 4, 40); Put16(b, item1 + 6, good.size() - 3); return b; }(), Malformed},
        {"control data beyond the end", patched(item1 + 30 + 28, good.size()), Malformed},
        {"presentation parameters beyond the end", patched(item1 + 26, good.size() - 2), Malformed},
        {"first item not a frame", patched(14 + 6, WC_STATIC), Malformed},
        {"unknown predefined class", patched(item1 + 6, 6), Unavailable},
        {"unregistered class", [&] { QByteArray b = patched(item1 + 4, 4); Put16(b, item1 + 6, item1 + 30 + 20); return b; }(), Unavailable},
    };
    const int before = TopLevels();
    DlgTemplate t;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An unavailable class is no fault of the bytes: reading succeeds and only the creation
        // fails.
        EXPECT_EQ(ReadDlgTemplate(c.bytes, t), c.kind == Unavailable);
        if (c.kind != ViewOnly)
            EXPECT_EQ(Create(c.bytes), NULLHANDLE);
        // Not even WM_INITDLG may be sent, so a refused dialog never reaches its procedure.
        EXPECT_TRUE(g_log.empty());
    }
    EXPECT_EQ(TopLevels(), before);
    EXPECT_NE(Create(good), NULLHANDLE); // the cases above spoil good bytes only
}

TEST_F(PmDialogTest, MakesTheItemsOfTheTemplate)
{
    // Only the address matters: it must come back unchanged in mp2.
    int params = 0;
    const HWND dlg = Create(SmallDialog(), &params);
    ASSERT_NE(dlg, NULLHANDLE);
    // WM_INITDLG came before the dialog was returned, with the creation parameters.
    ASSERT_EQ(Sent(WM_INITDLG).size(), 1u);
    EXPECT_EQ(PVOIDFROMMP(Sent(WM_INITDLG)[0].mp2), &params);

    auto *d = qobject_cast<QDialog *>(WinWidget(dlg));
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->isVisible()); // the frame shows when it runs
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto *label = qobject_cast<QLabel *>(WinWidget(WinWindowFromID(dlg, 11)));
    auto *spin = qobject_cast<QSpinBox *>(WinWidget(WinWindowFromID(dlg, 12)));
    auto *ok = qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(dlg, 13)));
    auto *later = qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(dlg, 14)));
    auto *plain = qobject_cast<QLabel *>(WinWidget(WinWindowFromID(dlg, 15)));
    ASSERT_TRUE(label && spin && ok && later && plain);
    EXPECT_EQ(label->text(), QStringLiteral("&Size:"));
    // The mnemonic of a text leads to the item after it, here the spin button.
    EXPECT_EQ(label->buddy(), spin);
    // Qt takes a single & for a mnemonic mark, so one in the text is doubled.
    EXPECT_EQ(plain->text(), QStringLiteral("a~b && c"));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->focusPolicy(), Qt::StrongFocus);
    // Without WS_TABSTOP the button takes focus by click but not by Tab.
    EXPECT_EQ(later->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(spin->minimum(), -5);
    EXPECT_EQ(spin->maximum(), 50);
    // isVisible would be false for every item of a dialog not yet shown; isHidden tells the item's
    // own state.
    EXPECT_TRUE(later->isHidden());
    EXPECT_FALSE(ok->isHidden());

    // Dialog units count from the bottom-left corner: an item at y 0 sits on
    // the bottom edge; positions scale with the units (text at x 4, spin
    // button at x 40, frame 200 wide).
    EXPECT_EQ(ok->geometry().bottom(), d->height() - 1);
    EXPECT_EQ(ok->x(), 0);
    // Label x may be off by half a pixel, which ten times over makes 5; half a pixel of spin x
    // five times over makes about 3 below.
    EXPECT_LE(std::abs(spin->x() - 10 * label->x()), 5);
    EXPECT_LE(std::abs(d->width() - 5 * spin->x()), 3);
    // Both items have y 20 but heights of 8 and 12, so only their bottom edges agree.
    EXPECT_EQ(label->geometry().bottom(), spin->geometry().bottom());

    EXPECT_EQ(WinQueryWindow(WinWindowFromID(dlg, 12), QW_OWNER), dlg);
    EXPECT_EQ(WinQueryWindow(WinWindowFromID(dlg, 12), QW_PARENT), dlg);
    EXPECT_EQ(WinQueryWindow(dlg, QW_PARENT), HWND_DESKTOP);
    EXPECT_EQ(WinQueryWindow(dlg, QW_OWNER), HWND_DESKTOP);
    EXPECT_EQ(WinWindowFromID(dlg, 99), NULLHANDLE);
}

TEST_F(PmDialogTest, ItemsTalkToTheDialogByMessages)
{
    const HWND dlg = Create(SmallDialog());
    const HWND spinH = WinWindowFromID(dlg, 12);
    auto *spin = qobject_cast<QSpinBox *>(WinWidget(spinH));

    // Setting a value from code is a change too, and the dialog hears of it.
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 12, SPBM_SETCURRENTVALUE, MPFROMLONG(ULONG(-3)), 0), 1u);
    EXPECT_EQ(spin->value(), -3);
    ASSERT_EQ(Sent(WM_CONTROL).size(), 1u);
    EXPECT_EQ(Sent(WM_CONTROL)[0].mp1, MPFROM2SHORT(12, SPBN_CHANGE));
    EXPECT_EQ(HWNDFROMMP(Sent(WM_CONTROL)[0].mp2), spinH);
    WinSendDlgItemMsg(dlg, 12, SPBM_SETCURRENTVALUE, MPFROMLONG(500), 0);
    EXPECT_EQ(spin->value(), 50); // held to the limits

    spin->setValue(7); // as typed
    LONG value = 0;
    EXPECT_EQ(WinSendMsg(spinH, SPBM_QUERYVALUE, MPFROMP(&value), MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE)), 1u);
    EXPECT_EQ(value, 7);
    // Without an address to write to, the query reports failure.
    EXPECT_EQ(WinSendMsg(spinH, SPBM_QUERYVALUE, 0, 0), 0u);
    // One for -3, one for 500 held to 50 and one for 7; the queries add none.
    EXPECT_EQ(Sent(WM_CONTROL).size(), 3u);

    // A push button sends its command.
    g_handle = [](HWND, ULONG, MPARAM, MPARAM) -> MRESULT { return 0; };
    qobject_cast<QPushButton *>(WinWidget(WinWindowFromID(dlg, 13)))->click();
    ASSERT_EQ(Sent(WM_COMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Sent(WM_COMMAND)[0].mp1), 13);
    EXPECT_EQ(SHORT1FROMMP(Sent(WM_COMMAND)[0].mp2), CMDSRC_PUSHBUTTON);

    // Nothing stands behind the desktop or a bad handle.
    EXPECT_EQ(WinSendMsg(HWND_DESKTOP, WM_COMMAND, 1, 0), 0u);
    EXPECT_EQ(WinSendMsg(0x7FFFFFFF, WM_COMMAND, 1, 0), 0u);
}

TEST_F(PmDialogTest, ModalRunReturnsTheDismissValue)
{
    // Returns a handler that ends the run with v directly. No further message is sent, so
    // WM_INITDLG stays the last in the log.
    const auto dismissWith = [](ULONG v) {
        return [v](QDialog &d) { WinDismissDlg(WinHandle(&d), v); };
    };
    const auto key = [](int k) {
        return [k](QDialog &d) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(&d, &e);
        };
    };
    // The default handling ends the run with the command's id, so the OK button gives 13. Closing
    // the window passes through WM_CLOSE first but also ends in WM_COMMAND.
    const struct
    {
        const char *name;
        std::function<void(QDialog &)> handler;
        ULONG result;
        ULONG lastMessage;
    } cases[] = {
        // Values that a modal result would mistake for OK, Cancel or none.
        {"zero", dismissWith(0), 0, WM_INITDLG},
        {"cmdOK's value", dismissWith(cmdOK), ULONG(cmdOK), WM_INITDLG},
        {"cmdCancel's value", dismissWith(cmdCancel), ULONG(cmdCancel), WM_INITDLG},
        {"a colour", dismissWith(0xFFFFFF), 0xFFFFFF, WM_INITDLG},
        {"push button", [](QDialog &d) { d.findChild<QPushButton *>()->click(); }, 13, WM_COMMAND},
        {"Enter: the default button", key(Qt::Key_Return), 13, WM_COMMAND},
        {"Esc: the cancel command", key(Qt::Key_Escape), DID_CANCEL, WM_COMMAND},
        {"close button: WM_CLOSE, then cancel", [](QDialog &d) { d.close(); }, DID_CANCEL, WM_COMMAND},
        {"left open: as Esc", [](QDialog &) {}, DID_CANCEL, WM_COMMAND},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        const HWND dlg = Create(SmallDialog());
        // Announced before WinProcessDlg, which does not return until the run is over. The handler
        // may therefore refer to c.
        Modal::ExpectDialog([&](QDialog &d) {
            EXPECT_TRUE(d.isVisible());
            c.handler(d);
        });
        EXPECT_EQ(WinProcessDlg(dlg), c.result);
        // The run hides the dialog but does not destroy it, so the handle still works here.
        EXPECT_FALSE(WinWidget(dlg)->isVisible());
        EXPECT_EQ(g_log.back().msg, c.lastMessage);
    }
    EXPECT_EQ(WinProcessDlg(HWND_DESKTOP), DID_ERROR);
    EXPECT_FALSE(WinDismissDlg(HWND_DESKTOP, 1));
}

TEST_F(PmDialogTest, ProcedureDecidesWhetherTheDialogCloses)
{
    const HWND dlg = Create(SmallDialog());
    int refusals = 0;
    // A procedure that refuses to close, then one that raises: the dialog stays.
    g_handle = [&](HWND, ULONG msg, MPARAM, MPARAM) -> MRESULT {
        // Returning 0 without the default handling is the refusal. Close makes 1 and the first
        // click 2; the second click makes 3 and raises.
        if (msg == WM_CLOSE || msg == WM_COMMAND) {
            if (++refusals > 2)
                throw Exception(QStringLiteral("No way"));
        }
        return 0;
    };
    Modal::ExpectDialog([&](QDialog &d) {
        d.close(); // WM_CLOSE
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton *>()->click(); // WM_COMMAND
        EXPECT_TRUE(d.isVisible());
        // The exception is shown as a message box, which must be announced before the click that
        // causes it.
        Modal::ExpectMessage(cmdOK);
        d.findChild<QPushButton *>()->click(); // raises
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Modal::MessagesShown(), QStringList({"No way"}));
        // Hands the messages back to the default handling, so the close that follows can end the
        // run.
        g_handle = nullptr;
        d.close();
    });
    EXPECT_EQ(WinProcessDlg(dlg), DID_CANCEL);
}

TEST_F(PmDialogTest, UserWordTextAndPresentation)
{
    const HWND dlg = Create(SmallDialog());
    int record = 0;
    EXPECT_EQ(WinQueryWindowPtr(dlg, QWL_USER), nullptr);
    EXPECT_TRUE(WinSetWindowPtr(dlg, QWL_USER, &record));
    EXPECT_EQ(WinQueryWindowPtr(dlg, QWL_USER), &record);
    // Only the QWL_USER slot is accepted; another index is refused.
    EXPECT_FALSE(WinSetWindowPtr(dlg, 4, &record));
    EXPECT_FALSE(WinSetWindowPtr(HWND_DESKTOP, QWL_USER, &record));

    QWidget *d = WinWidget(dlg);
    EXPECT_TRUE(WinSetWindowText(dlg, "Farbe w\x84hlen"));
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Farbe wählen"));
    // A text set later has its mnemonic translated as a template text has.
    EXPECT_TRUE(WinSetWindowText(WinWindowFromID(dlg, 11), "~Width:"));
    EXPECT_EQ(qobject_cast<QLabel *>(WinWidget(WinWindowFromID(dlg, 11)))->text(), QStringLiteral("&Width:"));
    EXPECT_FALSE(WinSetWindowText(HWND_DESKTOP, "x"));

    // The index parameters take a system colour number, the others an RGB value; both need a
    // length of 4, and an unknown number is refused.
    const LONG dialogBackground = SYSCLR_DIALOGBACKGROUND, unknown = -999;
    const ULONG rgb = 0x336699;
    EXPECT_TRUE(WinSetPresParam(dlg, PP_BACKGROUNDCOLOR, 4, &rgb));
    EXPECT_EQ(d->palette().color(QPalette::Window), QColor(0x33, 0x66, 0x99));
    EXPECT_TRUE(d->autoFillBackground());
    EXPECT_TRUE(WinSetPresParam(dlg, PP_BACKGROUNDCOLORINDEX, 4, &dialogBackground));
    EXPECT_EQ(d->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    EXPECT_TRUE(WinSetPresParam(dlg, PP_FOREGROUNDCOLOR, 4, &rgb));
    EXPECT_EQ(d->palette().color(QPalette::WindowText), QColor(0x33, 0x66, 0x99));
    EXPECT_FALSE(WinSetPresParam(dlg, PP_BACKGROUNDCOLORINDEX, 4, &unknown));
    EXPECT_FALSE(WinSetPresParam(dlg, PP_BACKGROUNDCOLOR, 2, &rgb));

    // Presentation parameters of a template item.
    Item tinted{0, {}, WC_STATIC, "x", WS_VISIBLE | SS_TEXT, 0, 0, 10, 10, 5};
    tinted.presParams = Long(12) + Long(PP_BACKGROUNDCOLOR) + Long(4) + Long(0x00FF00);
    const HWND other = Create(Build({Frame(1), tinted}));
    EXPECT_EQ(WinWidget(WinWindowFromID(other, 5))->palette().color(QPalette::Window), QColor(Qt::green));
}

TEST_F(PmDialogTest, RectanglesAndPlacementCountFromTheBottomLeft)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    RECTL r{};
    ASSERT_TRUE(WinQueryWindowRect(HWND_DESKTOP, &r));
    EXPECT_EQ(r, (RECTL{0, 0, screen.width(), screen.height()}));

    const HWND dlg = Create(SmallDialog());
    QWidget *d = WinWidget(dlg);
    ASSERT_TRUE(WinQueryWindowRect(dlg, &r));
    EXPECT_EQ(r, (RECTL{0, 0, d->width(), d->height()}));

    EXPECT_TRUE(WinSetWindowPos(dlg, HWND_TOP, 10, 20, 0, 0, SWP_MOVE | SWP_SHOW));
    // The given y is the distance from the screen's bottom to the window's bottom edge: with 600
    // and a dialog 200 high, the top is at 600 - 20 - 200 = 380.
    EXPECT_EQ(d->pos(), QPoint(screen.x() + 10, screen.y() + screen.height() - 20 - d->height()));
    EXPECT_FALSE(d->isVisible()); // until its modal run

    const HWND ok = WinWindowFromID(dlg, 13);
    QWidget *button = WinWidget(ok);
    EXPECT_TRUE(WinSetWindowPos(ok, HWND_TOP, 5, 6, 30, 12, SWP_MOVE | SWP_SIZE));
    // An item counts from the bottom of its dialog, in pixels: in one 200 high, the top is at 200
    // - 6 - 12 = 182.
    EXPECT_EQ(button->geometry(), QRect(5, d->height() - 6 - 12, 30, 12));
    const HWND later = WinWindowFromID(dlg, 14);
    EXPECT_TRUE(WinSetWindowPos(later, HWND_TOP, 0, 0, 0, 0, SWP_SHOW));
    // SWP_SHOW acts on an item at once, unlike on the dialog frame above.
    EXPECT_FALSE(WinWidget(later)->isHidden());
    EXPECT_FALSE(WinSetWindowPos(HWND_DESKTOP, HWND_TOP, 0, 0, 0, 0, SWP_MOVE));
    EXPECT_FALSE(WinQueryWindowRect(0x7FFFFFFF, &r));
}

TEST_F(PmDialogTest, DestroyedWindowsLoseTheirHandles)
{
    // Made without Create, since the test destroys the dialog itself and TearDown must not have
    // its handle.
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, RecordingProc, SmallDialog().constData(), nullptr);
    const HWND spin = WinWindowFromID(dlg, 12);
    ASSERT_NE(spin, NULLHANDLE);
    EXPECT_TRUE(WinDestroyWindow(dlg));
    EXPECT_EQ(WinWidget(dlg), nullptr);
    // The items go with their dialog, and a message to an old handle is answered with 0.
    EXPECT_EQ(WinWidget(spin), nullptr);
    EXPECT_EQ(WinSendMsg(spin, SPBM_SETCURRENTVALUE, 1, 0), 0u);
    EXPECT_FALSE(WinDestroyWindow(dlg));
}

namespace {

int g_loads = 0, g_frees = 0;
QWidget *MakeTestWidget(QWidget *parent) { return new QLabel(QStringLiteral("test"), parent); }
// Adds one to mp1, so an answer of 42 to 41 shows that the message came through the class
// procedure.
MRESULT TestClassProc(HWND, ULONG msg, MPARAM mp1, MPARAM) { return msg == 0x1234 ? mp1 + 1 : 0; }

} // namespace

TEST_F(PmDialogTest, LibrariesRegisterClassesWhileLoaded)
{
    InstallLibrary(QStringLiteral("TESTLIB"),
                   LibraryEntry{[] { ++g_loads; WinRegisterClass("TestClass", MakeTestWidget, TestClassProc); },
                                [] { ++g_frees; WinDeregisterClass("TestClass"); }});
    Item custom{0, "TestClass", 0, "", WS_VISIBLE, 0, 0, 20, 20, 21};
    const QByteArray tmpl = Build({Frame(1), custom});
    // Installing only makes the library known; its class exists from the first load on.
    EXPECT_EQ(Create(tmpl), NULLHANDLE);

    EXPECT_EQ(WinLoadLibrary("NOSUCH.DLL"), NULLHANDLE);
    const HLIB lib = WinLoadLibrary("testlib.dll");
    ASSERT_NE(lib, NULLHANDLE);
    // Path, extension and letter case do not matter, so these are the same library with the same
    // handle.
    EXPECT_EQ(WinLoadLibrary("C:\\OS2\\DLL\\TESTLIB.DLL"), lib);
    EXPECT_EQ(WinLoadLibrary("TestLib"), lib);
    EXPECT_EQ(g_loads, 1);
    EXPECT_TRUE(WinQueryClassInfo("TestClass"));

    const HWND dlg = Create(tmpl);
    ASSERT_NE(dlg, NULLHANDLE);
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 21, 0x1234, 41, 0), 42u);
    EXPECT_EQ(WinQueryWindow(WinWindowFromID(dlg, 21), QW_OWNER), dlg);

    // Three loads need three deletes; the entry's free function runs only at the last, and a
    // fourth delete fails.
    EXPECT_TRUE(WinDeleteLibrary(lib));
    EXPECT_TRUE(WinDeleteLibrary(lib));
    EXPECT_EQ(g_frees, 0);
    EXPECT_TRUE(WinDeleteLibrary(lib));
    EXPECT_EQ(g_frees, 1);
    EXPECT_FALSE(WinDeleteLibrary(lib));
    EXPECT_FALSE(WinQueryClassInfo("TestClass"));
    EXPECT_EQ(Create(tmpl), NULLHANDLE);
    // A window made while the class was there keeps working.
    EXPECT_EQ(WinSendDlgItemMsg(dlg, 21, 0x1234, 1, 0), 2u);

    // Removing a loaded library frees it.
    WinLoadLibrary("TESTLIB");
    // One load is still open here, and removal runs the free function in spite of it. After that
    // neither the name nor the old handle is accepted.
    RemoveLibrary(QStringLiteral("TESTLIB"));
    EXPECT_EQ(g_frees, 2);
    EXPECT_EQ(WinLoadLibrary("TESTLIB"), NULLHANDLE);
    EXPECT_FALSE(WinDeleteLibrary(lib));
}
