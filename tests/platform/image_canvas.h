#pragma once
// A painter canvas on a white image of its own, read back as pixels with the
// canvas's bottom-left origin; and the images and fonts of the canvas tests.
#include "platform/painter_canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>

// A white image of 96 dpi unless told otherwise.
inline QImage MakeImage(int w, int h, int dotsPerMeter = 3780)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

inline QFont Sans(int points)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(points);
    return f;
}

// How many levels apart the colour channels of two images of one size lie
// at most.
inline int MostApart(const QImage &a, const QImage &b)
{
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            apart = std::max({apart, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return apart;
}

struct ImageCanvas
{
    QImage image;
    QPainter painter;
    QPainterCanvas canvas;

    ImageCanvas(int width, int height)
        : image([&] {
              QImage i(width, height, QImage::Format_RGB32);
              i.fill(Qt::white);
              return i;
          }()),
          painter(&image), canvas(painter)
    {
    }

    uint32_t Pixel(int x, int y) const { return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF; }

    // The box and number of the pixels that are not white.
    struct Ink { int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN, count = 0; };
    Ink InkOf() const
    {
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Pixel(x, y) != 0xFFFFFF) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                    ink.bottom = std::min(ink.bottom, y), ink.top = std::max(ink.top, y);
                    ++ink.count;
                }
        return ink;
    }
};
