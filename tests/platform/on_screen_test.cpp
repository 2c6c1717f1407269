// Windows are kept wholly on the screen, frame and all, by moving them in.
#include "platform/on_screen.h"
#include "test_support.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TEST(OnScreen, AWindowIsMovedInAtEveryEdge)
{
    const QSize screen(1280, 1024);
    const QMargins frame(1, 20, 1, 1); // left, title bar, right, bottom
    const struct
    {
        const char *what;
        QRect client, kept;
    } cases[] = {
        {"on the screen", {100, 200, 640, 520}, {100, 200, 640, 520}},
        {"past the bottom", {100, 700, 640, 520}, {100, 503, 640, 520}}, // 503 + 520 + 1 = 1024
        {"past the right", {1000, 200, 640, 520}, {639, 200, 640, 520}},
        {"before the left", {-30, 200, 640, 520}, {1, 200, 640, 520}},
        {"above the top", {100, 5, 640, 520}, {100, 20, 640, 520}},
        {"past the bottom right corner", {1200, 1000, 640, 520}, {639, 503, 640, 520}},
        // Larger than the screen: its title bar and left border stay on it.
        {"taller than the screen", {100, 300, 640, 1100}, {100, 20, 640, 1100}},
        {"wider than the screen", {100, 200, 1400, 520}, {1, 200, 1400, 520}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptOnScreen(c.client, frame, screen), c.kept) << c.what;
    // The main window's rule: only the right and the top edge.
    EXPECT_EQ(KeptOnScreen({-50, 900, 640, 520}, frame, screen, Qt::RightEdge | Qt::TopEdge),
              QRect(-50, 900, 640, 520));
}

// Shown, a window comes onto the screen by itself; one larger than the screen
// is made to fit when it can be resized, and keeps its size when it cannot.
TEST(OnScreen, AShownWindowComesOntoTheScreen)
{
    const QRect screen(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size());
    QWidget below;
    below.resize(300, 200);
    below.move(screen.width() - 100, screen.height() - 50);
    below.show();
    EXPECT_TRUE(screen.contains(below.frameGeometry()));
    EXPECT_EQ(below.size(), QSize(300, 200));

    QWidget large;
    large.resize(screen.size() + QSize(200, 100));
    large.show();
    EXPECT_TRUE(screen.contains(large.frameGeometry()));

    QDialog fixed;
    fixed.setFixedSize(screen.size() + QSize(200, 100));
    fixed.move(40, 30);
    fixed.show();
    EXPECT_EQ(fixed.size(), screen.size() + QSize(200, 100));
    EXPECT_EQ(fixed.frameGeometry().topLeft(), QPoint(0, 0)); // its title bar and left border on the screen
}
