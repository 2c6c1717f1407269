#pragma once
// The property dialog of a shape: its kind, the line colour, whether it is
// filled and the fill colour, with a preview of the shape. While it runs the
// colours live in the two swatch panels.
#include "dialogs/property_dialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Panel;
class PaintPanel;
class Canvas;

class TForm7 : public PropertyDialog
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *owner = nullptr);
    ~TForm7() override;

    int32_t ShapeKind = 0;
    uint32_t FillColor = 0;
    uint32_t LineColor = 0;
    bool Filled = false;

    QComboBox *ComboBox1;
    PaintPanel *Panel1;
    QLabel *Label1;
    Panel *Panel2, *Panel3;
    QPushButton *Button1, *Button2;
    QCheckBox *CheckBox1;
    QPushButton *BitBtn1, *BitBtn2;

    // A swatch panel's colour, 0x00RRGGBB.
    static uint32_t PanelColor(const QWidget *panel);
    static void SetPanelColor(QWidget *panel, uint32_t rgb);

    // Handlers.
    void Form7OnSetupShow();
    void ComboBox1OnItemSelect();
    void CheckBox1OnClick();
    void Button1OnClick();
    void Button2OnClick();
    void BitBtn1OnClick();
    void Panel1OnPaint(Canvas &c);

protected:
    void OnSetupShow() override { Form7OnSetupShow(); }
};

extern TForm7 *Form7;
