// The window registry and the control library that the dialog layer shares
// between its files; not for use outside the platform's dialog layer.
#pragma once

#include "platform/pm_dialog.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace pm {

struct Window
{
    QPointer<QWidget> widget;
    PFNWP proc = nullptr;
    HWND owner = NULLHANDLE;
    ULONG id = 0;
    void *user = nullptr;
};

// The property that says whether a text item shows a mnemonic.
inline constexpr const char *kMnemonic = "pmMnemonic";

Window *Find(HWND hwnd);
USHORT IdOf(HWND hwnd);
HWND AddWindow(QWidget *widget, PFNWP proc, HWND owner, ULONG id);
QString MnemonicText(QString text, bool mnemonic);

// A little-endian 32-bit field of control data; 0 past its end.
LONG ReadLong(const QByteArray &data, int offset);

// The widget of one item and its window procedure; no widget when the class
// or style is not one this layer knows.
struct Made
{
    QWidget *widget = nullptr;
    PFNWP proc = nullptr;
};

Made MakeItem(const DlgItem &item, QWidget *parent);

} // namespace pm
