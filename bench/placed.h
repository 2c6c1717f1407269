#pragma once
// What the repaint and edit benchmarks draw: an object filling the label of
// 120 by 90 mm at 10 pixels per millimetre, over a background of its own.
#include <QString>
#include <memory>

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
