/*
 * Maps editing and cursor keys to scan codes by Qt's key number alone, without looking at
 * modifiers or at the text typed; Return and the keypad's Enter share one code.
 */
#include "platform/scan_keys.h"

#include <QKeyEvent>

int32_t ScanCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Backspace: return kbBackspace;
    case Qt::Key_Tab: return kbTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kbEnter;
    case Qt::Key_Escape: return kbEsc;
    case Qt::Key_End: return kbEnd;
    case Qt::Key_Home: return kbHome;
    case Qt::Key_Left: return kbLeft;
    case Qt::Key_Up: return kbUp;
    case Qt::Key_Right: return kbRight;
    case Qt::Key_Down: return kbDown;
    case Qt::Key_Insert: return kbInsert;
    case Qt::Key_Delete: return kbDelete;
    default: return 0;
    }
}
