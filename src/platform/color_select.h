#pragma once
// The colour wheel control: a hue and saturation wheel with a brightness bar
// and a swatch of the colour. Registered as the window class
// "ColorSelectClass" while the library "WPCONFIG" is loaded; a window of the
// class takes CSM_SETCOLOR with a 0x00RRGGBB colour to show and tells its
// owner of each pick of the user with CSN_COLORPICKED and the colour.
#include "platform/pm_dialog.h"

#include <QImage>
#include <QWidget>

constexpr ULONG CSN_COLORPICKED = 0x601;
constexpr ULONG CSM_SETCOLOR = 0x602;

class ColorSelect : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSelect(QWidget *parent = nullptr);

    quint32 Color() const { return m_color; }
    // Shows the colour; not a pick, so nobody is told.
    void SetColor(quint32 rgb);

    // Where the parts are drawn, in widget coordinates: within the part of
    // the widget that its parent shows.
    QRectF WheelRect() const;
    QRect BarRect() const;
    QRect SwatchRect() const;

    QSize sizeHint() const override { return {320, 200}; }

signals:
    void colorPicked(quint32 rgb);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    enum Drag { dragNone, dragWheel, dragBar };
    struct Parts
    {
        QRectF wheel;
        QRect bar, swatch;
    };
    Parts Layout() const;
    void PickOnWheel(QPointF pos);
    void PickOnBar(QPointF pos);
    void Pick(double hue, double sat, double val);
    const QImage &Disc(int diameter);

    double m_hue = 0, m_sat = 0, m_val = 0.8;
    quint32 m_color = 0xCCCCCC;
    Drag m_drag = dragNone;
    QImage m_disc;
};

// The library that registers the class: for the platform's list of libraries.
LibraryEntry ColorSelectLibrary();
