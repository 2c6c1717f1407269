#pragma once
// The canvas of a sheet on the printer. Its output is vector output: texts
// stay texts. Paper has no pixels to invert, so a pen in invert mix draws the
// inverse of what the sheet shows under the point it starts at: black on the
// white paper, the inverse of the fill colour over a box filled on this sheet
// (the topmost box that holds the point). Pictures keep their exact pixels:
// a label's picture is often a logo or a code that a blurred edge spoils.
#include "platform/painter_canvas.h"

#include <QList>
#include <optional>

class TPrinterCanvas : public QPainterCanvas
{
public:
    explicit TPrinterCanvas(QPainter &painter);

    void SetMix(Mix mix) override;
    void SetBrushColor(uint32_t rgb) override;
    void SetClip(const TRect &r) override;
    void ClearClip() override;
    void FillRect(const TRect &r) override;

    // A new sheet: white paper again.
    void NewPage() { m_boxes.clear(); }

protected:
    uint32_t InvertedColor(int x, int y) override;

private:
    struct Box
    {
        TRect rect; // left <= right, bottom <= top
        uint32_t color;
    };
    QList<Box> m_boxes; // the boxes filled on this sheet, in drawing order, the last on top
    Mix m_mix = Mix::Overpaint;
    uint32_t m_brushColor = 0xFFFFFF;
    std::optional<TRect> m_clip;
};
