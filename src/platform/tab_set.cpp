/*
 * Sends left clicks and arrow keys through SetTabIndex, where OnChange can refuse a switch before
 * QTabBar makes it. Attached objects lie in a list parallel to the tabs, so AddTab and RemoveTab
 * change both at the same index, with signals blocked.
 */
#include "platform/tab_set.h"

#include "platform/application.h"
#include "platform/forms.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

TabSet::TabSet(QWidget *parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(true);
    setShape(QTabBar::RoundedSouth);
}

int TabSet::AddTab(const QString &caption, void *object)
{
    const QSignalBlocker quiet(this);
    m_objects.append(object);
    return addTab(AsTyped(caption));
}

QString TabSet::tabText(int index) const { return QTabBar::tabText(index).replace(QLatin1String("&&"), QLatin1String("&")); }

void TabSet::setTabText(int index, const QString &caption) { QTabBar::setTabText(index, AsTyped(caption)); }

void TabSet::RemoveTab(int index)
{
    const QSignalBlocker quiet(this);
    m_objects.removeAt(index);
    removeTab(index);
}

void *TabSet::Object(int index) const { return m_objects.value(index); }

void TabSet::SetTabIndex(int index)
{
    // Left on the first tab asks for -1 and Right on the last for count(); both end here before
    // OnChange runs.
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    bool allow = true;
    if (OnChange)
        OnChange(index, allow);
    if (!allow)
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

void TabSet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = tabAt(event->position().toPoint());
    RunGuarded([&] { SetTabIndex(index); });
}

void TabSet::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) {
        QTabBar::keyPressEvent(event);
        return;
    }
    RunGuarded([&] { SetTabIndex(currentIndex() + step); });
}

// QTabBar's own handler would switch tabs without asking OnChange.
void TabSet::wheelEvent(QWheelEvent *event) { event->ignore(); }
