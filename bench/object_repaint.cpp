// Draws each object kind that carries a font, with its background, at font
// sizes from 12 to 1000 points on a screen-sized image, and reports the
// median of five repaints of each after a first one (fonts load in that one).
//
//   bench_object_repaint [point size ...]      (default: 12 100 500 1000)
#include "core/settings.h"
#include "objects/arc_text_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "platform/application.h"
#include "placed.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The median of five draws after a first one, in milliseconds.
double DrawTime(TCtrlObject &o, QImage &image)
{
    image.fill(Qt::white);
    o.Draw();
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        image.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        o.Draw();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QStringList sizes = TApplication::ProgramArguments().mid(1);
    if (sizes.isEmpty())
        sizes = {QStringLiteral("12"), QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000")};

    ScreenImage screen;
    QImage &image = screen.image;
    DefaultFontName = QStringLiteral("DejaVu Sans");

    for (const QString &size : sizes) {
        DefaultPointSize = size.toInt();
        auto text = Placed<TTextCtrlObject>();
        text->Text = QStringLiteral("Label text");
        auto area = Placed<TTextAreaCtrlObject>();
        area->Text = QStringLiteral("A text area of two paragraphs that wrap.\r\nThe second one.");
        auto arc = Placed<TArcTextCtrlObject>();
        arc->Text = QStringLiteral("Arc text with a band");
        auto ring = Placed<TArcTextCtrlObject>();
        ring->Text = arc->Text;
        ring->FullRing = true;
        std::printf("%5d pt  text %7.2f ms  text area %7.2f ms  arc text %7.2f ms  arc text on a ring %7.2f ms\n",
                    DefaultPointSize, DrawTime(*text, image), DrawTime(*area, image), DrawTime(*arc, image),
                    DrawTime(*ring, image));
    }
    return 0;
}
