#pragma once
// An entry of the Objects menu: it stands for one object of the current
// label and selects it when chosen. Its caption shows as given, "&" included.
#include <QAction>

class TCtrlObject;

class tObjectmenuitem : public QAction
{
    Q_OBJECT
public:
    tObjectmenuitem(TCtrlObject *obj, const QString &caption, QObject *owner);
    TCtrlObject *CtrlObject;
    void Click();
};
