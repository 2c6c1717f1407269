#pragma once
// Forms built from control tables. A table row names the control's kind, its
// name, its parent, its caption as a text reference and its place as left and
// bottom from the bottom-left corner of the parent's client area; controls stay
// anchored there when the parent is resized.
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QList>
#include <QString>
#include <functional>
#include <span>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

enum class Ctl {
    Label,
    Edit,
    Memo,
    Button,
    CheckBox,
    RadioButton,
    RadioGroup,
    GroupBox,
    Panel,
    PaintPanel,   // a panel whose owner draws it through a canvas (previews)
    ComboBox,     // drop-down list, no typing
    EditComboBox, // drop-down with typing
    ListBox,
    SpinEdit,
    TabbedNotebook, // pages from Items: "caption|hint;caption|hint"
    Page,           // a page of the notebook named as parent: built by the notebook
};

enum CtlFlags : unsigned {
    cfNone = 0,
    cfHidden = 1,
    cfDisabled = 2,
    cfChecked = 4,
    cfDefault = 8, // the default button
};

struct ControlDef
{
    Ctl kind;
    const char *name;
    const char *parent; // nullptr: the form itself
    const char *text;   // caption (text reference or plain text)
    int left, bottom, width, height; // width/height -1: the kind's default size
    const char *items = nullptr;     // ";"-separated item texts (radio group, combo box, notebook)
    unsigned flags = cfNone;
    int value = 0; // buttons: the modal result that closes the dialog; radio groups: the item index
};

// Creates the controls of the table on Form, in table order (the order in
// which they are translated). Returns the controls created.
QList<QWidget *> BuildControls(QWidget *form, std::span<const ControlDef> table);
// Places a control with its left and bottom counted from the parent's bottom-left corner.
void PlaceBottomLeft(QWidget *control, int left, int bottom, int width, int height);

// The class library's radio group: a captioned frame of radio buttons with an
// item index. Setting the index from code runs no click handler; a user's pick
// raises clicked(index).
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    void SetItems(const QStringList &items);
    QStringList Items() const;
    void SetItem(int index, const QString &text);
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return int(m_buttons.size()); }
    QRadioButton *Button(int i) const { return m_buttons.value(i); }

signals:
    void clicked(int index);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Layout();
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

// The class library's panel: a frame that may carry a centred caption.
class Panel : public QFrame
{
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &c);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QString m_caption;
};

// A form of the class library: its set-up handler runs once, before the form
// is first shown (where it translates its texts), its show handler every time
// it is shown; both inside the handler guard.
class TForm : public QDialog
{
    Q_OBJECT
public:
    // The class library's dialog border without border icons: a title bar
    // with a close button, nothing to minimise or maximise.
    static constexpr Qt::WindowFlags DialogBorder = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    explicit TForm(QWidget *parent = nullptr, Qt::WindowFlags flags = DialogBorder) : QDialog(parent, flags) {}

protected:
    virtual void OnSetupShow() {}
    virtual void OnShow() {}
    void showEvent(QShowEvent *event) override;

private:
    bool m_setupDone = false;
};

// Binds a button's click handler. A button with a modal result closes its
// dialog after the handler has run, and stays open when the handler raises.
void BindClick(QAbstractButton *button, std::function<void()> handler);

class Canvas;

// A panel that its owner draws through a canvas on every repaint.
class PaintPanel : public Panel
{
    Q_OBJECT
public:
    explicit PaintPanel(QWidget *parent = nullptr);
    std::function<void(Canvas &)> OnPaint;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// A caption as Qt shows it typed: each "&" a character, never a mnemonic.
QString AsTyped(QString caption);

// The control's own window colour as 0x00RRGGBB.
uint32_t WindowColor(const QWidget *control);
// A colour of the class library as 0x00RRGGBB: a system colour
// (0x80000000 + n) is the control's window colour, or the application's
// dialog window colour where no control is at hand (labels, the printer).
uint32_t RgbOf(uint32_t colour, const QWidget *control = nullptr);

// Looks a control of the form up by name (a typed findChild that must succeed).
template <typename T>
T *Control(QWidget *form, const char *name)
{
    T *c = form->findChild<T *>(QLatin1String(name));
    Q_ASSERT_X(c, "Control", name);
    return c;
}
