#pragma once
// The class library's tab set: each tab carries a caption and an attached
// object. Its change event comes before the switch, with the new index, and
// may refuse it; it is raised whenever the selected index is set to another
// valid value, by a click or by code, and never when tabs are added or
// removed by code. Captions show as typed: an "&" is a character of the
// caption, never a mnemonic that would switch tabs behind the change event.
#include <QTabBar>
#include <functional>

class TabSet : public QTabBar
{
    Q_OBJECT
public:
    explicit TabSet(QWidget *parent = nullptr);

    std::function<void(int newTab, bool &allowChange)> OnChange;

    int AddTab(const QString &caption, void *object);
    // The caption as typed; they hide QTabBar's own, which take "&" as a mnemonic.
    QString tabText(int index) const;
    void setTabText(int index, const QString &caption);
    void RemoveTab(int index); // the selection moves without a change event
    void *Object(int index) const;
    int TabIndex() const { return m_updating && m_pendingIndex >= 0 ? m_pendingIndex : currentIndex(); }
    void SetTabIndex(int index);

    // Changes between BeginUpdate and EndUpdate (which nest) are laid out
    // once, at the end: QTabBar lays every tab out again after each change
    // while it shows, and after each change of the selection even hidden, so
    // that a document of many labels would take time in their square.
    void BeginUpdate();
    void EndUpdate();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void SelectQuietly(int index);

    QList<void *> m_objects;
    int m_updating = 0;
    int m_pendingIndex = -1; // the tab selected while updating, shown at the end
    bool m_hidden = false;   // hidden for the update
    bool m_hadFocus = false;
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
