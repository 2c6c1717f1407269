#pragma once
// The property dialog of an arc text: the text, the start and end angles
// picked with the mouse on a dial, the band under the text and whether it is a
// full ring, the colours and the font, with a preview on a fixed half circle.
#include "dialogs/property_dialog.h"

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PaintPanel;
class Canvas;

class TForm11 : public PropertyDialog
{
    Q_OBJECT
public:
    explicit TForm11(QWidget *owner = nullptr);
    ~TForm11() override;

    uint32_t BackColor = 0;
    uint32_t TextColor = 0;
    // Degrees, clockwise from straight up.
    long double StartAngle = 0;
    long double EndAngle = 0;

    QLabel *Label1;
    QLineEdit *Edit1;
    PaintPanel *Panel2;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QPushButton *Button3, *Button2, *Button1;
    PaintPanel *Panel1;
    QRadioButton *RadioButton1, *RadioButton2;
    QPushButton *Button4, *Button5;

    // Handlers.
    void Form11OnCreate();
    void Form11OnSetupShow();
    void Edit1OnChange();
    void CheckBox1OnClick();
    void CheckBox2OnClick();
    void Button1OnClick();
    void Button2OnClick();
    void Button3OnClick();
    void RadioButton1OnClick() {}
    // A click on the dial at (Px, Py), pixels of the dial from its bottom-left corner.
    void Panel1OnClick(int px, int py);
    void Panel1OnPaint(Canvas &c);
    void Panel2OnPaint(Canvas &c);

protected:
    void OnSetupShow() override { Form11OnSetupShow(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TForm11 *Form11;
