// Keys for the selected object: the scan event first, then the characters.
#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/scan_keys.h"

#include <QKeyEvent>

void TForm1::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    RunGuarded([&] {
        int32_t code = ScanCode(*event);
        if (code != 0) {
            Form1OnScan(code);
            consumed = code == 0;
        }
        if (consumed)
            return;
        // Keys with Ctrl or Alt held are commands, not characters.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return;
        // Whole characters: one beyond the first plane arrives as two halves.
        for (char32_t ch : event->text().toUcs4()) {
            char32_t key = ch;
            Form1OnKeyPress(key);
            consumed = consumed || key == 0;
        }
    });
    if (consumed)
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}
