#pragma once
// The property dialog of a label: its title, its fill, whether its frame is
// printed, and whether it is the background label or shows it underneath.
// Every value lives in a control; the fill colour in the colour component.
#include "dialogs/property_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PaintPanel;
class Canvas;

class TForm4 : public PropertyDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *owner = nullptr);

    QLabel *Label2, *Label1;
    QLineEdit *Edit1;
    PaintPanel *Panel1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QPushButton *Button1, *Button2, *Button3;

    // Handlers.
    void Form4OnSetupShow();
    void Form4OnShow();
    void CheckBox1OnClick();
    void Button1OnClick();
    void CheckBox3OnClick();
    void CheckBox4OnClick();
    void Panel1OnPaint(Canvas &c);

protected:
    void OnSetupShow() override { Form4OnSetupShow(); }
    void OnShow() override { Form4OnShow(); }
};
