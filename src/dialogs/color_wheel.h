#pragma once
// The colour dialog component that property dialogs carry as ColorWheel1:
// set Color (0x00RRGGBB), call Execute, read Color back when it returns true.
// The dialog is made from an in-memory dialog template around the colour
// wheel control of the "WPCONFIG" library, with spin buttons for red, green
// and blue; its texts are fixed, not language texts.
#include "platform/pm_dialog.h"

#include <QObject>
#include <QString>
#include <cstdint>

// What one run of the dialog works on; the dialog keeps a pointer to it in
// its user word. Laid out without gaps: 189 bytes.
#pragma pack(push, 1)
struct TColorWheelParams
{
    USHORT Size;
    HWND ParentWindow;     // the dialog is centred in it
    HWND OwnerWindow;      // told of every change
    ULONG NotifyMessage;   // the change notice to the owner: colour, 0
    ULONG SetColorMessage; // sets the wheel's colour: colour, 0
    uint8_t Title[130];    // length byte, then up to 129 characters (code page 850)
    uint8_t NoticesEnabled; // the spin buttons' change notices count only while set
    ULONG InitialColor;
    ULONG CurrentColor;
    RECTL ParentRect;
    RECTL DialogRect;
};
#pragma pack(pop)
static_assert(sizeof(TColorWheelParams) == 189);

// The dialog template, passed to the platform as it stands.
extern const uint8_t ColorWheelDlgTemplate[481];

// Sets the red (103), green (105) and blue (107) spin buttons to the colour's bytes.
void SetRgbSpins(HWND dlg, ULONG color);
MRESULT ColorWheelDlgProc(HWND dlg, ULONG msg, MPARAM mp1, MPARAM mp2);

class TColorWheel : public QObject
{
    Q_OBJECT
public:
    explicit TColorWheel(QObject *owner = nullptr) : QObject(owner) {}

    // Runs the dialog on Color. True only when it ended with another colour,
    // which Color then holds.
    bool Execute();

    QString DlgTitle() const { return m_dlgTitle; }
    void SetDlgTitle(const QString &title); // keeps the first 128 characters
    QString Version() const { return QStringLiteral("Version 1.01"); }

    uint32_t Color = 0x00CCCCCC;

private:
    QString m_dlgTitle = QStringLiteral("Edit Color");
};
