#pragma once
// The options dialog: backups, the grid, images in saved files, the
// language and the tool palette's text mode. It works on its controls; OK
// copies them back into the options.
#include "platform/forms.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TForm13 : public TForm
{
    Q_OBJECT
public:
    explicit TForm13(QWidget *owner = nullptr);

    QCheckBox *CheckBox1;
    QLabel *Label2;
    QSpinBox *UpDown2;
    QGroupBox *GroupBox1;
    QCheckBox *CheckBox2, *CheckBox3, *CheckBox4;
    QLabel *Label1;
    QSpinBox *UpDown1;
    QCheckBox *CheckBox5;
    QLabel *Label3;
    QComboBox *ComboBox1; // language names, each carrying its file's name
    QLabel *Label4;
    QCheckBox *CheckBox6;
    QPushButton *BitBtn1, *BitBtn2;

    void Form13OnSetupShow();
    void Form13OnShow();
    void ComboBox1OnItemSelect();
    void BitBtn1OnClick();

protected:
    void OnSetupShow() override
    {
        Form13OnSetupShow();
    }
    void OnShow() override { Form13OnShow(); }
};
