#pragma once
// The property dialog of a text area: the text typed or read from a file,
// alignment both ways, the indent set by dragging its marker on the preview,
// colours, background and font.
#include "dialogs/property_dialog.h"

#include <cstdint>

class Canvas;
class Panel;
class PaintPanel;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

class TForm9 : public PropertyDialog
{
    Q_OBJECT
public:
    explicit TForm9(QWidget *owner = nullptr);
    ~TForm9() override;

    // The longest text the memo hands over.
    static constexpr int MaxAreaText = 10240;
    // DragOffset while no drag of the indent marker is under way.
    static constexpr int NoDrag = -10;

    int32_t DragOffset = NoDrag; // pointer x minus Indent at the press
    uint32_t BackColor = 0;
    uint32_t TextColor = 0;
    int16_t Indent = 0; // preview pixels
    int16_t VertAlign = 0;
    int16_t HorzAlign = 0;
    QString AreaText; // paragraphs separated by CR LF

    Panel *Panel2, *Panel3;
    QLabel *Label1, *Label2, *Label3;
    QPlainTextEdit *Memo1;
    QPushButton *Button6;
    PaintPanel *Panel1;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QPushButton *Button1, *Button3, *Button5, *Button2, *Button4;
    RadioGroup *RadioGroup1, *RadioGroup2;

    void LoadMemoText();

    // Handlers.
    void Form9OnCreate();
    void Form9OnSetupShow();
    void Form3OnShow();
    void Edit1OnChange();
    void CheckBox1OnClick();
    void CheckBox2OnClick();
    void CheckBox3OnClick();
    void Button1OnClick();
    void Button3OnClick();
    void Button5OnClick();
    void Button6OnClick();
    void Panel1OnPaint(Canvas &c);
    // Mouse on the preview, in panel pixels from its bottom-left corner.
    void Panel1OnMouseDown(Qt::MouseButton button, int x, int y);
    void Panel1OnMouseMove(Qt::MouseButtons buttons, int x, int y);
    void Panel1OnMouseUp(Qt::MouseButton button, int x, int y);

protected:
    void OnSetupShow() override { Form9OnSetupShow(); }
    void OnShow() override { Form3OnShow(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The memo's characters exactly, its lines joined by CR LF.
    QString MemoLines() const;
    // The memo's text with CR LF line ends, as the preview and OK take it.
    QString MemoText() const;
    // Keeps the memo within MaxAreaText characters after a change.
    void LimitMemo(int position, int added);
};

extern TForm9 *Form9;
