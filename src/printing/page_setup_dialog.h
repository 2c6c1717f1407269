#pragma once
// The page setup dialog: the defaults of new texts, the sheet layout with its
// named templates, and the document's merge data file with its field names.
//
// The dialog works on copies. Its caller (the main window) runs it so:
//   TForm2 dlg(this);  Form2 = &dlg;
//   dlg.DefaultFontWidth = DefaultFontWidth;   dlg.DefaultFontHeight = DefaultFontHeight;
//   dlg.DefaultPointSize = DefaultPointSize;   dlg.DefaultAttributes = DefaultAttributes;
//   dlg.DefaultFontName = DefaultFontName;     dlg.DefaultTextColor = DefaultTextColor;
//   dlg.DefaultBackColor = DefaultBackColor;   dlg.DefaultBackColored = DefaultBackColored;
//   dlg.CheckBox2->setChecked(Measurements);
//   dlg.MergeFileName = MergeFileName;         dlg.MergeFieldNames = MergeFieldNames;
//   dlg.MergeHeaderLine = MergeHeaderLine;
//   if (Modal::Run(dlg) == cmdOK) {
//       the same eleven values back in the same order (DefaultAttributes as
//       uint8_t), Measurements = dlg.CheckBox2->isChecked(), repaint the surface
//   }
//   Form2 = nullptr;
// The sheet layout and TemplateName are not the caller's: the dialog reads the
// layout when it is shown and writes it back on OK; choosing a template sets
// TemplateName at once.
#include "printing/template_record.h"

#include "platform/forms.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class Canvas;
class PaintPanel;
class TColorWheel;

// The dialog-window system colour: the background of new texts without one.
constexpr uint32_t DialogBackgroundColor = 0x8000001A;

class TForm2 : public TForm
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner = nullptr);
    ~TForm2() override;

    // Copied in by the caller before showing and back after OK.
    int32_t DefaultFontWidth = 0;
    int32_t DefaultFontHeight = 0;
    int32_t DefaultPointSize = 0;
    int32_t DefaultAttributes = 0; // style bits
    QString DefaultFontName;
    uint32_t DefaultTextColor = 0;
    uint32_t DefaultBackColor = 0;
    bool DefaultBackColored = false;
    QString MergeFileName;
    QString MergeFieldNames;
    bool MergeHeaderLine = false;

    // The font of the defaults; none while DefaultFontName is empty or names
    // no installed face.
    std::optional<QFont> DefaultFont;

    // The working sheet layout, always in millimetres.
    long double TopMargen = 0, LeftMargen = 0, HorizonSpace = 0, VerticalSpace = 0, LHeight = 0,
                Lwidth = 0;
    int32_t HNumber = 0, VNumber = 0;

    // The templates of the list, in its order: template i is entry i + 1 of
    // ComboBox1, whose first entry (empty) stands for no template.
    QList<TtemplateObject> Templates;

    // Controls.
    QTabWidget *TabbedNotebook1;
    QLabel *Label1; // the display unit, in red
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel
    QCheckBox *CheckBox2; // lengths in inches
    QPushButton *Button1; // font
    QPushButton *Button2; // text colour
    QCheckBox *CheckBox1; // filled background
    QPushButton *Button3; // background colour
    PaintPanel *Panel1;   // preview of the defaults
    QComboBox *ComboBox1; // templates
    QPushButton *Button4; // save template
    QLabel *Image1;       // picture of the value being edited
    QScrollArea *ScrollBox1;
    std::array<QLineEdit *, 8> Edits; // Edit1 .. Edit8; the index is the edit's tag
    QLabel *Label12;      // the merge data file
    QPushButton *Button6; // choose the merge data file
    QPushButton *Button5; // field names
    TColorWheel *ColorWheel1;

    // The eight pictures, by the tag of their edit.
    QList<QImage> ImageList1;

    // The working layout shown in the edits, and read back from them.
    void SETVALUES();
    void GETVALUE();
    long double MmToDisplay(long double value) const;
    long double DisplayToMm(long double value) const;
    // False, with Value unchanged, for a text that is no number.
    bool ParseMeasure(const QString &text, long double &value) const;

    // Handlers.
    void Form2OnSetupShow();
    void ComboBox1OnSetupShow();
    void Form2OnShow();
    void CheckBox2OnClick();
    void Button1OnClick();
    void Button2OnClick();
    void Button3OnClick();
    void CheckBox1OnClick();
    void Panel2OnPaint(Canvas &c);
    void Edit4OnEnter(QLineEdit *edit);
    void Edit4OnExit(QLineEdit *edit);
    void ComboBox1OnItemSelect(int index);
    void Button4OnClick();
    void Button6OnClick();
    void Button5OnClick();
    void BitBtn1OnClick();
    void SaveTemplate(QComboBox *list);

protected:
    void OnSetupShow() override
    {
        Form2OnSetupShow();
        ComboBox1OnSetupShow();
    }
    void OnShow() override { Form2OnShow(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTemplateList();
    // The count typed in the edit of Tag, else Value; refuses a count that
    // the document cannot store.
    int32_t ReadCount(int tag, int32_t value);
    // Raises the message about the value of the edit of Tag, with the edit in view.
    [[noreturn]] void Refuse(int tag, int32_t message);
    // The texts SETVALUES last showed, by tag: an edit still showing its text
    // is read as the exact working value behind it, which the edit's limit
    // may have cut short.
    std::array<QString, 8> m_shown;
    // A font other than the one shown was chosen: OK then takes its values.
    bool m_fontChosen = false;
};

extern TForm2 *Form2; // the page setup dialog while it runs
