/*
 * Keeps the edited values in public fields beside the controls: Form3OnShow loads the controls
 * from the fields, and the handlers write changes back.
 */
#pragma once
// The property dialog of a single-line text: the text or a merge field's
// name, alignment, rotation, colours, background and font, with a preview.
#include "dialogs/property_dialog.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class PaintPanel;
class Canvas;

class TForm3 : public PropertyDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *owner = nullptr);
    ~TForm3() override;

    uint32_t BackColor = 0;
    // Used for the preview's text; BackColor counts only while CheckBox1 is ticked.
    uint32_t TextColor = 0;
    // 0 is level; 1 and 2 are turned opposite ways, and choosing either centres both alignments.
    int16_t Rotation = 0;
    int16_t HorzAlign = 0;
    int16_t VertAlign = 0;
    bool IsField = false;
    // With IsField set this is a field's name, which may stand in angle brackets.
    QString ObjectText;

    QLabel *Label1;
    QLineEdit *Edit2;
    QComboBox *ComboBox1;
    QCheckBox *CheckBox2;
    PaintPanel *Panel1;
    QPushButton *Button1, *Button3, *Button5, *Button2, *Button4;
    QCheckBox *CheckBox1;
    RadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup4;

    void SelectFieldInCombo(const QString &text);

    // Handlers.
    void Form3OnCreate();
    void Form3OnSetupShow();
    void ComboBox1OnSetupShow();
    void Form3OnShow();
    void Edit1OnChange();
    void RadioGroup3OnClick();
    void CheckBox2OnClick();
    void ComboBox1OnChange();
    void CheckBox1OnClick();
    void Button1OnClick();
    void Button3OnClick();
    void Button5OnClick();
    void Panel1OnPaint(Canvas &c);

protected:
    void OnSetupShow() override { Form3OnSetupShow(); }
    void OnShow() override { Form3OnShow(); }
};

extern TForm3 *Form3;
