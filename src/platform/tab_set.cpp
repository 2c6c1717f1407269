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
    // Hidden for an update, it keeps its room: nothing around it moves.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void TabSet::BeginUpdate()
{
    if (m_updating++ > 0)
        return;
    m_pendingIndex = -1;
    m_hadFocus = hasFocus();
    m_hidden = !isHidden();
    if (m_hidden)
        hide();
}

void TabSet::EndUpdate()
{
    if (--m_updating > 0)
        return;
    if (m_pendingIndex >= 0 && m_pendingIndex != currentIndex())
        SelectQuietly(m_pendingIndex);
    m_pendingIndex = -1;
    if (m_hidden)
        show();
    if (m_hadFocus)
        setFocus();
}

void TabSet::SelectQuietly(int index)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

int TabSet::AddTab(const QString &caption, void *object)
{
    const QSignalBlocker quiet(this);
    m_objects.append(object);
    return addTab(LiteralCaption(caption));
}

QString TabSet::tabText(int index) const { return QTabBar::tabText(index).replace(QLatin1String("&&"), QLatin1String("&")); }

void TabSet::setTabText(int index, const QString &caption) { QTabBar::setTabText(index, LiteralCaption(caption)); }

void TabSet::RemoveTab(int index)
{
    if (index < 0 || index >= count())
        return;
    if (m_updating) {
        // The selection moves as QTabBar would move it, to the tab that takes
        // the place, or the one before when it was the last.
        if (m_pendingIndex < 0)
            m_pendingIndex = currentIndex();
        if (m_pendingIndex > index)
            --m_pendingIndex;
        else if (m_pendingIndex == index)
            m_pendingIndex = std::min(index, int(count()) - 2);
        // QTabBar lays every tab out when its selected tab goes: the first tab
        // takes the selection once, which a document dropped from its last
        // tab on then keeps to the end.
        if (index == currentIndex() && index > 0)
            SelectQuietly(0);
    }
    const QSignalBlocker quiet(this);
    m_objects.removeAt(index);
    removeTab(index);
}

void *TabSet::Object(int index) const { return m_objects.value(index); }

void TabSet::SetTabIndex(int index)
{
    if (index < 0 || index >= count() || index == TabIndex())
        return;
    bool allow = true;
    if (OnChange)
        OnChange(index, allow);
    if (!allow)
        return;
    if (m_updating)
        m_pendingIndex = index;
    else
        SelectQuietly(index);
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
    RunGuarded([&] { SetTabIndex(TabIndex() + step); });
}

void TabSet::wheelEvent(QWheelEvent *event) { event->ignore(); }
