#pragma once
// The restore dialog: the backups that can be restored, newest first, by
// date and time; OK takes the path of the one chosen.
#include "platform/forms.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

class TForm12 : public TForm
{
    Q_OBJECT
public:
    explicit TForm12(QWidget *owner = nullptr);

    QListWidget *ListBox1;
    QPushButton *Button1, *Button2;
    QString BackupFile; // the path of the chosen backup; '' until OK

    void Form12OnSetupShow();
    void Button1OnClick();

protected:
    void OnSetupShow() override
    {
        Form12OnSetupShow();
    }
};
