#pragma once
#include "platform/forms.h"
// The about box: the program's picture, its version and where it came from.
// Its texts are fixed: they read the same in every language.
#include <QDialog>

class QLabel;
class QPushButton;
class Panel;

class TAboutBox1 : public TForm
{
    Q_OBJECT
public:
    explicit TAboutBox1(QWidget *owner = nullptr);
    ~TAboutBox1() override;

    Panel *Panel1;
    QLabel *Image3;
    QLabel *Version;
    QLabel *Copyright;
    QPushButton *OkButton;

    void AboutBox1OnShow();

protected:
    void OnShow() override { AboutBox1OnShow(); }
};

extern TAboutBox1 *AboutBox1;
