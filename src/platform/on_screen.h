#pragma once
// Every window of the program lies wholly on the screen: when it opens, and
// again once the window manager has put its frame around it.
#include <QMargins>
#include <Qt>
#include <QRect>
#include <QSize>

class QWidget;

// The size of the primary screen; 1024 x 768 when there is none.
QSize ScreenSize();
// Where the inside of a window (y counted downward) goes so that its frame
// does not leave a screen of the given size at the edges given: moved in by
// what passes the right and bottom edges, then the left and top ones, so that
// a window larger than the screen keeps its title bar on it. Never resized.
QRect KeptOnScreen(const QRect &client, const QMargins &frame, const QSize &screen,
                   Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
// Moves a window wholly onto the screen, with the frame it has now; one
// that can be resized is made smaller when the screen is.
void KeepOnScreen(QWidget *window);
// Keeps every window the program shows wholly on the screen, when it is shown
// and again when its frame comes; installed once, on the application. The
// main window keeps to its own rule.
void KeepWindowsOnScreen();
