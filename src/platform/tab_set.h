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
    int TabIndex() const { return currentIndex(); }
    void SetTabIndex(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QList<void *> m_objects;
};
