#pragma once
// What the repaint and edit benchmarks draw: an object filling the label of
// 120 by 90 mm at 10 pixels per millimetre, over a background of its own, on
// a screen-sized image.
#include "objects/view_scope.h"
#include "platform/painter_canvas.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>

// The image that objects draw on while it lives: 10 pixels per millimetre,
// the label 20 pixels from its bottom-left corner.
struct ScreenImage
{
    QImage image{1280, 1024, QImage::Format_RGB32};
    QPainter painter{&image};
    QPainterCanvas canvas{painter};
    TViewScope view{TView{1000, 1000, 20, 20, &canvas}};
};

template <typename T>
std::unique_ptr<T> Placed(const QString &text = QString())
{
    auto o = std::make_unique<T>(nullptr);
    o->X = 0;
    o->Y = 0;
    o->W = 12000;
    o->H = 9000;
    o->Text = text;
    o->BackColored = true;
    o->BackColor = 0xFFE0A0;
    return o;
}
