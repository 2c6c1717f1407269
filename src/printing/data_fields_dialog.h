#pragma once
// The data fields dialog: the fields of the merge data file's first line,
// one row each with its number, its value and its name. The names either come
// from the first line itself or are typed in the grid.
//
// The caller sets MergeFileName, MergeFieldNames and MergeHeaderLine, runs the
// dialog and, on cmdOK, takes MergeFieldNames and MergeHeaderLine back.
#include "platform/forms.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TForm15 : public TForm
{
    Q_OBJECT
public:
    explicit TForm15(QWidget *owner = nullptr);

    QString MergeFileName;
    QString MergeFieldNames; // the names joined by ";", field 0 first
    bool MergeHeaderLine = false;

    QLabel *Label1;
    QCheckBox *CheckBox1; // the first line holds the field names
    QTableWidget *StringGrid1;
    QPushButton *OkButton2;
    QPushButton *CancelButton1;

    void Form15OnSetupShow();
    void CheckBox1OnClick();
    void OkButton2OnClick();
    void CollectFieldNames();
    void FillFieldGrid();

protected:
    void OnSetupShow() override
    {
        Form15OnSetupShow();
    }

private:
    // The grid shows the fields of the data file. Until it does (the file
    // could not be read) the names of the grid are none of the document's.
    bool m_filled = false;
};
