#pragma once
// The print dialog: the printer and its job properties, the current label or
// a choice of the document's labels, how many labels to print and at which
// position of the first sheet to start.
//
// The print loop makes it for each run, fills LabelList and LabelIndex, runs
// it modally, and after OK reads CurrentLabelChosen() and TickedLabels() from
// it while printing, besides PrintCount and StartPosition that OK sets.
#include "platform/printer.h"

#include "platform/forms.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

// A label of the document as the dialog offers it.
struct TPrintLabel
{
    QString Caption;     // the caption of the label's tab
    bool Merges = false; // a text of the label names a merge field (Tlabeldata::MERGES)
};

class TForm14 : public TForm
{
    Q_OBJECT
public:
    explicit TForm14(QWidget *owner, TPrinter &printer = Printer());

    // Set by the caller before the dialog is shown.
    QList<TPrintLabel> LabelList; // the document's labels, in tab order
    int32_t LabelIndex = 0;       // the current label: its index in LabelList

    // Read by the print loop after OK.
    // True: print the current label (copies of it, or one per merge record).
    bool CurrentLabelChosen() const;
    // Else these labels in turn: their LabelList indexes, in list order.
    QList<int> TickedLabels() const;

    // Handlers.
    void Form14OnSetupShow();
    void CheckListBox1OnSetupShow();
    void Form14OnShow();
    void ComboBox1OnItemSelect(int index);
    void Button1OnClick();
    void CheckBox1OnClick();
    void CheckListBox1OnItemChanged();
    void TabbedNotebook1OnPageChanged();
    void BitBtn1OnClick();
    void UpdateControls();

    QTabWidget *TabbedNotebook1;
    QLabel *Label1;
    QComboBox *ComboBox1;
    QPushButton *Button1;
    QCheckBox *CheckBox1;
    QGroupBox *GroupBox1;
    QListWidget *CheckListBox1;
    QLabel *Label3;
    QSpinBox *SpinButton1; // the number of labels; shows its value itself
    QLabel *Image1;
    QLabel *Label5;
    QSpinBox *SpinButton2; // the start position; shows its value itself
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void OnSetupShow() override
    {
        Form14OnSetupShow();
    }
    void OnShow() override { Form14OnShow(); }

private:
    bool CurrentLabelMerges() const;

    TPrinter &m_printer;
    QList<int> m_entryLabels; // the LabelList index of each entry of CheckListBox1
};
