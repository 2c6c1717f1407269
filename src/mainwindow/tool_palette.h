#pragma once
// The tool palette: six buttons that send the insert and print commands to
// the main window. It docks at any side of the main window, stretched along
// it, or floats in a window of its own; it can show captions in place of its
// pictures.
#include <QDockWidget>
#include <QIcon>
#include <QList>
#include <QPixmap>

class QToolBar;
class QToolButton;
class TForm1;

class TTools : public QDockWidget
{
    Q_OBJECT
public:
    // Made docked at the top of Owner, with pictures.
    explicit TTools(TForm1 *owner);
    ~TTools() override;

    QToolBar *DockingToolbar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // image
    QToolButton *SpeedButton2 = nullptr; // text
    QToolButton *SpeedButton3 = nullptr; // text area
    QToolButton *SpeedButton4 = nullptr; // arc text
    QToolButton *SpeedButton6 = nullptr; // shape
    QToolButton *SpeedButton5 = nullptr; // print
    // The buttons in their order on the bar.
    QList<QToolButton *> Buttons() const;

    // Translates the palette and gives each button the command it sends.
    void DockingToolbar1OnSetupShow();
    // The click of every button: the main window handles the button's command.
    void SpeedButton5OnClick(QToolButton *sender);

    bool TextOnly() const { return m_textOnly; }
    void SetTextOnly(bool value);

    // Keeps a docked bar laid out along its side; a floating bar is left as it is.
    void DockingToolbar1OnChange(QObject *sender);

    // 1 docked, 0 floating; any other value docks.
    int DockingState() const;
    void SetDockingState(int state);
    // The side it docks at: 0 left and 1 right hold a column, 2 top and 3
    // bottom a row. A floating palette keeps its last side.
    int ToolbarAlign() const { return m_align; }
    void SetToolbarAlign(int align);

    // The place of the floating palette in screen pixels from the bottom
    // left of the screen; kept while it is docked.
    int Left() const;
    int Bottom() const;
    void SetLeft(int v);
    void SetBottom(int v);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TForm1 *Owner() const;
    void DockedAt(Qt::DockWidgetArea area);
    void Floated(bool floating);
    void ArrangeForSide();
    void PlaceFloating();
    void KeepFloatingPlace();

    bool m_textOnly = false;
    // The pictures taken off the buttons while they show captions, in bar order.
    QList<QIcon> SavedGlyphs;
    int m_align = 2;
    int m_left = 100, m_bottom = 100; // the floating place, while docked
};

// The palette of the main window, while it exists.
extern TTools *Tools;

// The picture of the button that sends Command: 32 x 32 pixels for the
// inserts of image, text, text area and arc text, 42 x 38 for shape and print.
QPixmap PalettePicture(int command);
