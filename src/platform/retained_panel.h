#pragma once
// A window panel that code may draw on at any time, as PM windows allow:
// selection frames, drag outlines and the caret are drawn by inversion from
// mouse and key handlers, outside any paint.
//
// The panel keeps its pixels in an image of its own size. GetCanvas draws
// into that image; drawing between paints is shown without running OnPaint.
// Invalidate marks a region; the next paint runs OnPaint with the canvas
// clipped to the invalid region, then shows the image.
#include "platform/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>

class RetainedPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RetainedPanel(QWidget *parent = nullptr);
    ~RetainedPanel() override;

    // Draws into the panel's image; within OnPaint it keeps to the region
    // being repainted.
    Canvas &GetCanvas();

    // Marks a box (device units, origin bottom left, edges included) for the
    // owner's repaint. While the panel is not on the screen nothing shows,
    // but the region is kept for the first paint.
    void Invalidate(const TRect &r);
    void InvalidateAll();
    // The region still waiting for OnPaint, in Qt pixels.
    QRegion InvalidRegion() const { return m_invalid; }

    // The panel's pixels. The canvas writes into this very image, so keep a
    // copy() to compare a picture before and after.
    const QImage &Image();

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }

    // The owner's paint handler: draws the invalid part of the panel.
    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    class PanelCanvas;
    // Re-makes the image when the panel's size has changed (a hidden panel
    // hears of its new size only when it is shown).
    void FitImage();

    QImage m_image;
    QPainter m_painter;
    std::unique_ptr<PanelCanvas> m_canvas;
    QRegion m_invalid;
    bool m_painting = false;
};
