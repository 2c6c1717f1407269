#include "platform/printer_canvas.h"

#include <QPainter>

#include <algorithm>

namespace {

TRect Normalized(const TRect &r)
{
    return {std::min(r.Left, r.Right), std::min(r.Bottom, r.Top), std::max(r.Left, r.Right),
            std::max(r.Bottom, r.Top)};
}

} // namespace

TPrinterCanvas::TPrinterCanvas(QPainter &painter) : QPainterCanvas(painter, 1024)
{
    // The PDF engine would store pictures as JPEG otherwise.
    painter.setRenderHint(QPainter::LosslessImageRendering);
}

void TPrinterCanvas::SetMix(Mix mix)
{
    m_mix = mix;
    QPainterCanvas::SetMix(mix);
}

void TPrinterCanvas::SetBrushColor(uint32_t rgb)
{
    m_brushColor = rgb;
    QPainterCanvas::SetBrushColor(rgb);
}

void TPrinterCanvas::SetClip(const TRect &r)
{
    m_clip = Normalized(r);
    QPainterCanvas::SetClip(r);
}

void TPrinterCanvas::ClearClip()
{
    m_clip.reset();
    QPainterCanvas::ClearClip();
}

void TPrinterCanvas::FillRect(const TRect &r)
{
    TRect box = Normalized(r);
    // The colour the box shows: an inverted box shows the inverse of what lay
    // under its first corner, as the base canvas draws it.
    const uint32_t color = m_mix == Mix::Invert ? InvertedColor(box.Left, box.Bottom) : m_brushColor & 0xFFFFFF;
    if (m_clip) {
        box.Left = std::max(box.Left, m_clip->Left);
        box.Bottom = std::max(box.Bottom, m_clip->Bottom);
        box.Right = std::min(box.Right, m_clip->Right);
        box.Top = std::min(box.Top, m_clip->Top);
    }
    QPainterCanvas::FillRect(r);
    if (box.Left <= box.Right && box.Bottom <= box.Top)
        m_boxes.append({box, color});
}

uint32_t TPrinterCanvas::InvertedColor(int x, int y)
{
    for (auto it = m_boxes.crbegin(); it != m_boxes.crend(); ++it)
        if (x >= it->rect.Left && x <= it->rect.Right && y >= it->rect.Bottom && y <= it->rect.Top)
            return 0xFFFFFF ^ it->color;
    return 0x000000; // white paper
}
