#include "dialogs/color_wheel.h"

#include "platform/color_select.h"
#include "platform/text_codec.h"

#include <cstring>
#include <memory>

namespace {

constexpr ULONG WheelId = 101;
constexpr USHORT RedId = 103, GreenId = 105, BlueId = 107;
constexpr USHORT OkId = 108, UndoId = 109;
constexpr LONG MaxTitle = 128;

} // namespace

// Little-endian 16- and 32-bit fields.
#define W(v) uint8_t((v) & 0xFF), uint8_t(((v) >> 8) & 0xFF)
#define L(v) W((v) & 0xFFFF), W(((v) >> 16) & 0xFFFF)
// An item: status 0, children, class name length and offset (length 0: the
// offset is a predefined class number), text length and offset, style, x, y,
// cx, cy, id, no presentation parameters, control data offset.
#define ITEM(children, cchClass, offClass, cchText, offText, style, x, y, cx, cy, id, offCtl) \
    W(0), W(children), W(cchClass), W(offClass), W(cchText), W(offText), L(style), W(x), W(y), \
        W(cx), W(cy), W(id), W(0xFFFF), W(offCtl)
// SPBCDATA: size, text limit, lower limit, upper limit, master, handwriting data.
#define SPIN_DATA L(24), L(0), L(0), L(255), L(0), L(0)

const uint8_t ColorWheelDlgTemplate[481] = {
    // Size, type, code page, first item, status, focus item (none), presentation parameters.
    W(481), W(0), W(850), W(14), W(1), W(0xFFFF), W(0),
    // 14: the frame, parent of the ten items that follow.
    ITEM(10, 0, WC_FRAME, 0, 344, 0x10000080, 0, 0, 228, 170, 100, 345),
    // 44: the colour wheel.
    ITEM(0, 16, 349, 0, 366, 0x80030000, -10, 43, 248, 135, 101, 0xFFFF),
    // 74: red.
    ITEM(0, 0, WC_STATIC, 5, 367, 0x80012801, 4, 32, 36, 8, 102, 0xFFFF),
    ITEM(0, 0, WC_SPINBUTTON, 0, 373, 0x80030115, 39, 31, 38, 12, 103, 374),
    // 134: green.
    ITEM(0, 0, WC_STATIC, 7, 398, 0x80012401, 4, 18, 36, 8, 104, 0xFFFF),
    ITEM(0, 0, WC_SPINBUTTON, 0, 406, 0x80030115, 39, 17, 38, 12, 105, 407),
    // 194: blue.
    ITEM(0, 0, WC_STATIC, 6, 431, 0x80012401, 4, 4, 36, 8, 106, 0xFFFF),
    ITEM(0, 0, WC_SPINBUTTON, 0, 438, 0x80030115, 39, 3, 38, 12, 107, 439),
    // 254: the push buttons.
    ITEM(0, 0, WC_BUTTON, 3, 463, 0x80030400, 88, 2, 45, 14, 108, 0xFFFF),
    ITEM(0, 0, WC_BUTTON, 5, 467, 0x80000000, 134, 2, 45, 14, 109, 0xFFFF),
    ITEM(0, 0, WC_BUTTON, 7, 473, 0x80000000, 180, 2, 45, 14, 110, 0xFFFF),
    // 344: frame text, frame creation flags (title bar, system menu, no byte
    // alignment, close button).
    0, L(0x04001003),
    // 349: the wheel's class and text.
    'C', 'o', 'l', 'o', 'r', 'S', 'e', 'l', 'e', 'c', 't', 'C', 'l', 'a', 's', 's', 0, 0,
    // 367: red.
    '~', 'R', 'e', 'd', ':', 0, 0, SPIN_DATA,
    // 398: green.
    '~', 'G', 'r', 'e', 'e', 'n', ':', 0, 0, SPIN_DATA,
    // 431: blue.
    '~', 'B', 'l', 'u', 'e', ':', 0, 0, SPIN_DATA,
    // 463: the buttons' texts.
    '~', 'O', 'K', 0, '~', 'U', 'n', 'd', 'o', 0, '~', 'C', 'a', 'n', 'c', 'e', 'l', 0,
};

#undef SPIN_DATA
#undef ITEM
#undef L
#undef W

void SetRgbSpins(HWND dlg, ULONG color)
{
    WinSendDlgItemMsg(dlg, RedId, SPBM_SETCURRENTVALUE, MPFROMLONG(color >> 16 & 0xFF), 0);
    WinSendDlgItemMsg(dlg, GreenId, SPBM_SETCURRENTVALUE, MPFROMLONG(color >> 8 & 0xFF), 0);
    WinSendDlgItemMsg(dlg, BlueId, SPBM_SETCURRENTVALUE, MPFROMLONG(color & 0xFF), 0);
}

MRESULT ColorWheelDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto *p = static_cast<TColorWheelParams *>(
        msg == WM_INITDLG ? PVOIDFROMMP(mp2) : WinQueryWindowPtr(dlg, QWL_USER));
    if (!p)
        return WinDefDlgProc(dlg, msg, mp1, mp2);

    switch (msg) {
    case WM_INITDLG: {
        WinSetWindowPtr(dlg, QWL_USER, p);
        char title[sizeof p->Title];
        const size_t length = qMin<size_t>(p->Title[0], sizeof title - 1);
        std::memcpy(title, p->Title + 1, length);
        title[length] = 0;
        WinSetWindowText(dlg, title);
        SetRgbSpins(dlg, p->InitialColor);
        WinSendDlgItemMsg(dlg, WheelId, p->SetColorMessage, MPFROMLONG(p->InitialColor), 0);
        p->NoticesEnabled = 1;
        RECTL r{};
        WinQueryWindowRect(p->ParentWindow, &r);
        p->ParentRect = r;
        WinQueryWindowRect(dlg, &r);
        p->DialogRect = r;
        WinSetWindowPos(dlg, HWND_TOP, (p->ParentRect.xRight - p->DialogRect.xRight) / 2,
                        (p->ParentRect.yTop - p->DialogRect.yTop) / 2, 0, 0, SWP_SHOW | SWP_MOVE);
        const LONG background = SYSCLR_DIALOGBACKGROUND;
        WinSetPresParam(dlg, PP_BACKGROUNDCOLORINDEX, sizeof background, &background);
        return 0;
    }
    case CSN_COLORPICKED:
        p->CurrentColor = LONGFROMMP(mp1);
        // The spin buttons follow the wheel without their notices coming back to it.
        p->NoticesEnabled = 0;
        SetRgbSpins(dlg, p->CurrentColor);
        p->NoticesEnabled = 1;
        WinSendMsg(p->OwnerWindow, CSN_COLORPICKED, mp1, mp2);
        return 0;
    case WM_CONTROL: {
        const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
        if ((id != RedId && id != GreenId && id != BlueId) ||
            (code != SPBN_CHANGE && code != SPBN_ENDSPIN) || !p->NoticesEnabled)
            return 0;
        LONG value = 0;
        if (!WinSendMsg(HWNDFROMMP(mp2), SPBM_QUERYVALUE, MPFROMP(&value),
                        MPFROM2SHORT(0, SPBQ_ALWAYSUPDATE)))
            return 0;
        const int shift = id == RedId ? 16 : id == GreenId ? 8 : 0;
        p->CurrentColor = (p->CurrentColor & ~(0xFFu << shift)) | (ULONG(value) & 0xFF) << shift;
        WinSendDlgItemMsg(dlg, WheelId, p->SetColorMessage, MPFROMLONG(p->CurrentColor), 0);
        WinSendMsg(p->OwnerWindow, p->NotifyMessage, MPFROMLONG(p->CurrentColor), 0);
        return 0;
    }
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case OkId:
            WinDismissDlg(dlg, p->CurrentColor);
            break;
        case UndoId:
            // With notices on, each spin button that changes brings CurrentColor,
            // the wheel and the owner along as a user's change does.
            SetRgbSpins(dlg, p->InitialColor);
            WinSendDlgItemMsg(dlg, WheelId, p->SetColorMessage, MPFROMLONG(p->CurrentColor), 0);
            break;
        default:
            WinDismissDlg(dlg, p->InitialColor);
        }
        return 0;
    case WM_CLOSE:
        WinDismissDlg(dlg, p->InitialColor);
        return 0;
    }
    return WinDefDlgProc(dlg, msg, mp1, mp2);
}

void TColorWheel::SetDlgTitle(const QString &title) { m_dlgTitle = title.left(MaxTitle); }

bool TColorWheel::Execute()
{
    std::unique_ptr<TColorWheelParams> params(new (std::nothrow) TColorWheelParams{});
    if (!params)
        return false;
    params->Size = sizeof(TColorWheelParams);
    params->ParentWindow = HWND_DESKTOP;
    params->OwnerWindow = HWND_DESKTOP;
    params->NotifyMessage = CSN_COLORPICKED;
    params->SetColorMessage = CSM_SETCOLOR;

    const HLIB library = WinLoadLibrary("WPCONFIG.DLL");
    if (!library)
        return false;
    struct Release
    {
        HLIB library;
        HWND dlg = NULLHANDLE;
        ~Release()
        {
            if (dlg)
                WinDestroyWindow(dlg);
            WinDeleteLibrary(library);
        }
    } release{library};

    params->InitialColor = Color;
    params->CurrentColor = Color;
    const QByteArray title = EncodeCp850(m_dlgTitle.left(MaxTitle));
    params->Title[0] = uint8_t(title.size());
    std::memcpy(params->Title + 1, title.constData(), size_t(title.size()));

    release.dlg = WinCreateDlg(params->ParentWindow, params->OwnerWindow, ColorWheelDlgProc,
                               ColorWheelDlgTemplate, params.get());
    if (!release.dlg)
        return false;
    const ULONG chosen = WinProcessDlg(release.dlg);
    if (chosen == Color)
        return false;
    Color = chosen;
    return true;
}
