#include "platform/paper_metrics.h"

#include "platform/fonts.h"
#include "platform/painter_canvas.h"
#include "platform/printer.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace {

struct Paper
{
    QImage Image;
    QPainter Painter;
    QPainterCanvas Canvas{Painter};
    Paper() : Image(1, 1, QImage::Format_RGB32)
    {
        Image.setDotsPerMeterX(PelsPerMetre(TPrinter::PdfResolution));
        Image.setDotsPerMeterY(PelsPerMetre(TPrinter::PdfResolution));
        // The canvas measures on the painter's device.
        Painter.begin(&Image);
    }
};

} // namespace

Canvas &PaperMetrics()
{
    // Kept for the whole run, so that the widths it has measured are kept
    // too; gone with the application, before its fonts.
    static Paper *paper = nullptr;
    if (!paper) {
        paper = new Paper;
        qAddPostRoutine([] {
            delete paper;
            paper = nullptr;
        });
    }
    return paper->Canvas;
}

int32_t PaperScale()
{
    return DotsPer100mm(PelsPerMetre(TPrinter::PdfResolution));
}

int PaperFontDots(const QFont &font) { return FontPixelSize(font, TPrinter::PdfResolution); }
