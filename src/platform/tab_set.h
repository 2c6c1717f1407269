#pragma once
// The class library's tab set: each tab carries a caption and an attached
// object. Its change event comes before the switch, with the new index, and
// may refuse it; it is raised whenever the selected index is set to another
// valid value, by a click or by code, and never when tabs are added or
// removed by code. Captions show as typed: an "&" is a character of the
// caption, never a mnemonic that would switch tabs behind the change event.
//
// QTabBar lays all its tabs out again on every tab added, removed, renamed or
// selected, so that a document of thousands of labels would take time in
// their square. The bar shows at most ShownTabs of them, a run of neighbours
// that holds the selected tab and moves along when the selection reaches its
// first or last; indexes here count every tab.
#include <QStringList>
#include <QTabBar>
#include <functional>

class TabSet : public QTabBar
{
    Q_OBJECT
public:
    static constexpr int ShownTabs = 100;

    explicit TabSet(QWidget *parent = nullptr);

    std::function<void(int newTab, bool &allowChange)> OnChange;

    int count() const { return int(m_objects.size()); }
    int AddTab(const QString &caption, void *object);
    QString tabText(int index) const { return m_captions.value(index); }
    void setTabText(int index, const QString &caption);
    void RemoveTab(int index); // the selection moves without a change event
    void *Object(int index) const { return m_objects.value(index); }
    int TabIndex() const { return m_current; }
    void SetTabIndex(int index);
    // Where tab Index shows; empty while it is not among the tabs shown.
    QRect tabRect(int index) const;

    // Changes between BeginUpdate and EndUpdate (which nest) reach the bar
    // once, at the end.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool Shown(int index) const { return index >= m_first && index < m_first + QTabBar::count(); }
    // Brings the bar to the tabs around the selected one.
    void ShowTabs();

    QStringList m_captions;
    QList<void *> m_objects;
    int m_current = -1;
    int m_first = 0; // the tab the bar shows first
    int m_updating = 0;
};

// An update of a tab set for the length of a scope.
class TabSetUpdate
{
public:
    explicit TabSetUpdate(TabSet &tabs) : m_tabs(tabs) { m_tabs.BeginUpdate(); }
    ~TabSetUpdate() { m_tabs.EndUpdate(); }
    TabSetUpdate(const TabSetUpdate &) = delete;
    TabSetUpdate &operator=(const TabSetUpdate &) = delete;

private:
    TabSet &m_tabs;
};
