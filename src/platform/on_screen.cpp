#include "platform/on_screen.h"

#include <QApplication>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QSize ScreenSize()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

namespace {

// Windows, dialogs and floating tool windows; menus, tool tips and the pop-up
// lists of combo boxes are placed by Qt itself, and the main window by its
// own rule.
bool IsKept(const QWidget *w)
{
    if (!w->isWindow() || qobject_cast<const QMainWindow *>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

class Keeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (IsKept(w)) {
                KeepOnScreen(w);
                // The frame comes with the first exposure, and with it the
                // place a window manager chose: kept on the screen again then.
                if (QWindow *handle = w->windowHandle(); handle && !m_waiting.contains(handle)) {
                    m_waiting.insert(handle, w);
                    connect(handle, &QObject::destroyed, this, [this, handle] { m_waiting.remove(handle); });
                }
            }
        } else if (event->type() == QEvent::Expose && !m_waiting.isEmpty()) {
            auto *handle = qobject_cast<QWindow *>(watched);
            if (handle && handle->isExposed() && m_waiting.contains(handle)) {
                const QPointer<QWidget> w = m_waiting.take(handle);
                if (w)
                    KeepOnScreen(w);
            }
        }
        return false;
    }

private:
    QHash<QWindow *, QPointer<QWidget>> m_waiting;
};

} // namespace

QRect KeptOnScreen(const QRect &client, const QMargins &frame, const QSize &screen, Qt::Edges edges)
{
    QRect r = client;
    if ((edges & Qt::RightEdge) && r.right() + 1 + frame.right() > screen.width())
        r.moveLeft(screen.width() - r.width() - frame.right());
    if ((edges & Qt::BottomEdge) && r.bottom() + 1 + frame.bottom() > screen.height())
        r.moveTop(screen.height() - r.height() - frame.bottom());
    if ((edges & Qt::LeftEdge) && r.left() - frame.left() < 0)
        r.moveLeft(frame.left());
    if ((edges & Qt::TopEdge) && r.top() - frame.top() < 0)
        r.moveTop(frame.top());
    return r;
}

void KeepOnScreen(QWidget *window)
{
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize screen = ScreenSize();
    QRect r = window->geometry();
    // One that can be resized is made to fit a screen smaller than itself.
    if (window->minimumSize() != window->maximumSize()) {
        const QSize room = screen.shrunkBy(frame);
        r.setSize(r.size().boundedTo(room).expandedTo(window->minimumSize()));
    }
    const QRect kept = KeptOnScreen(r, frame, screen);
    if (kept != window->geometry())
        window->setGeometry(kept);
}

void KeepWindowsOnScreen()
{
    static QPointer<Keeper> keeper;
    if (!keeper && qApp) {
        keeper = new Keeper(qApp);
        qApp->installEventFilter(keeper);
    }
}
