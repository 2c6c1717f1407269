#pragma once
// Texts measured as the PDF queue prints them: in its dots, fonts at their
// point size. The design surface lays its texts out here, so that they break
// their lines on the screen where they break them on paper.
#include <QFont>
#include <cstdint>

class Canvas;

// A canvas that draws nowhere and measures in the PDF queue's dots.
Canvas &PaperMetrics();
// Dots of the PDF queue per 100 mm, as the print loop sets its scale.
int32_t PaperScale();
// The size in dots at which the PDF queue makes a font sized in points: Qt
// makes outline fonts in whole pixels.
int PaperFontDots(const QFont &font);
