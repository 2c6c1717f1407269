/*
 * Keeps the captions and objects of all tabs in lists of its own and loads only a window of them
 * into the underlying QTabBar, where bar tab i stands for list entry m_first + i. Clicks and arrow
 * keys go through SetTabIndex, which asks OnChange before it moves m_current; adding and removing
 * skip that question. ShowTabs then brings the bar in line with the lists, unless an update is
 * open, in which case the outermost EndUpdate does it.
 */
#include "platform/tab_set.h"

#include "platform/application.h"
#include "platform/forms.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

TabSet::TabSet(QWidget *parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(true);
    setShape(QTabBar::RoundedSouth);
}

int TabSet::AddTab(const QString &caption, void *object)
{
    m_captions.append(caption);
    m_objects.append(object);
    // The first tab is selected as QTabBar selects it.
    if (m_current < 0)
        m_current = 0;
    ShowTabs();
    return count() - 1;
}

void TabSet::setTabText(int index, const QString &caption)
{
    if (index < 0 || index >= count())
        return;
    m_captions[index] = caption;
    if (Shown(index))
        QTabBar::setTabText(index - m_first, LiteralCaption(caption));
}

void TabSet::RemoveTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_captions.removeAt(index);
    m_objects.removeAt(index);
    // As QTabBar moves it: to the tab that takes the place, or the one
    // before when it was the last.
    if (m_current > index || m_current >= count())
        --m_current;
    const QSignalBlocker quiet(this);
    // Runs even while an update is open, so that the bar's tabs keep matching the list entries
    // from m_first on; a removal before the window only shifts that start.
    if (Shown(index))
        removeTab(index - m_first);
    else if (index < m_first)
        --m_first;
    ShowTabs();
}

QRect TabSet::tabRect(int index) const { return Shown(index) ? QTabBar::tabRect(index - m_first) : QRect(); }

void TabSet::SetTabIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    bool allow = true;
    if (OnChange)
        OnChange(index, allow);
    if (!allow)
        return;
    m_current = index;
    ShowTabs();
}

void TabSet::EndUpdate()
{
    if (--m_updating == 0)
        ShowTabs();
}

void TabSet::ShowTabs()
{
    if (m_updating)
        return;
    const int shown = std::min(count(), ShownTabs);
    // The run stays while the selected tab is inside it, short of an end
    // that has more tabs beyond it.
    int first = std::clamp(m_first, 0, count() - shown);
    const bool inside = m_current < 0 ||
                        (m_current >= first && m_current < first + shown && (m_current > first || first == 0) &&
                         (m_current < first + shown - 1 || first + shown == count()));
    // With 250 tabs and the window at 0, selecting tab 99 reaches the window's last place, so the
    // window moves to 99 - 50 = 49 and tab 99 has neighbours on both sides.
    if (!inside)
        first = std::clamp(m_current - shown / 2, 0, count() - shown);
    const QSignalBlocker quiet(this);
    if (first != m_first) {
        while (QTabBar::count() > 0)
            removeTab(QTabBar::count() - 1);
        m_first = first;
    }
    while (QTabBar::count() > shown)
        removeTab(QTabBar::count() - 1);
    while (QTabBar::count() < shown)
        addTab(LiteralCaption(m_captions[m_first + QTabBar::count()]));
    if (m_current >= 0)
        setCurrentIndex(m_current - m_first);
}

void TabSet::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, since it would switch the bar's tab without asking OnChange.
    if (event->button() != Qt::LeftButton)
        return;
    const int shown = tabAt(event->position().toPoint());
    if (shown < 0)
        return;
    RunGuarded([&] { SetTabIndex(m_first + shown); });
}

void TabSet::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) {
        QTabBar::keyPressEvent(event);
        return;
    }
    // A step past either end gives an index that SetTabIndex ignores.
    RunGuarded([&] { SetTabIndex(m_current + step); });
}

void TabSet::wheelEvent(QWheelEvent *event) { event->ignore(); }
