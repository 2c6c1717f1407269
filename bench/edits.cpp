// Edits one object 2,000 times in a row on a screen-sized image, drawing it
// after each edit as the design surface would, and reports the resident
// memory then and how long a new text takes to draw afterwards, and before.
//
//   bench_edits [kind ...]
//   TAGORA_BENCH_FONT=NAME      draws in that font (default: DejaVu Sans)
//
// Kinds: typing, colour, size, rotation, arc (default: all five). Each kind
// runs in a process of its own, so that one kind's memory is not another's.
#include "core/settings.h"
#include "objects/arc_text_object.h"
#include "objects/font_descr.h"
#include "objects/text_object.h"
#include "bench_runs.h"
#include "placed.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Edits = 2000;

// Resident memory as the kernel counts it, in megabytes.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The median time of drawing a text never drawn before, in microseconds;
// each call draws texts of its own.
double NewTextMicroseconds(QImage &image, const QString &words)
{
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        auto text = Placed<TTextCtrlObject>(QStringLiteral("%1 %2").arg(words).arg(i));
        text->BackColored = false;
        image.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        text->Draw();
        times.push_back(timer.nsecsElapsed() / 1e3);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int RunOnce(const QString &kind)
{
    ScreenImage screen;
    QImage &image = screen.image;
    DefaultFontName = qEnvironmentVariable("TAGORA_BENCH_FONT", QStringLiteral("DejaVu Sans"));
    DefaultPointSize = 60;
    const double before = ResidentMegabytes();
    const double newTextBefore = NewTextMicroseconds(image, QStringLiteral("First text"));

    auto text = Placed<TTextCtrlObject>(QStringLiteral("Label text"));
    auto arc = Placed<TArcTextCtrlObject>(QStringLiteral("Arc text with a band"));
    arc->FontDescr->Assign(DefaultFontName, 24, 0);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Edits; ++i) {
        if (kind == QLatin1String("typing"))
            text->Text = QStringLiteral("Label text %1").arg(i);
        else if (kind == QLatin1String("colour"))
            text->TextColor = uint32_t(i) * 0x010307 & 0xFFFFFF;
        else if (kind == QLatin1String("size"))
            text->FontDescr->Assign(DefaultFontName, 8 + i % 120, 0);
        else if (kind == QLatin1String("rotation"))
            text->Rotation = int16_t(i % 3);
        else
            arc->EndAngle = 90 - i * 0.05L;
        image.fill(Qt::white);
        if (kind == QLatin1String("arc"))
            arc->Draw();
        else
            text->Draw();
    }
    const double editsMs = timer.nsecsElapsed() / 1e6;
    std::printf("%-8s  resident %6.1f MB (%5.1f MB before)  %2d000 edits %7.0f ms  new text %7.1f us (%7.1f us before)\n",
                qPrintable(kind), ResidentMegabytes(), before, Edits / 1000, editsMs,
                NewTextMicroseconds(image, QStringLiteral("New text")), newTextBefore);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunEachCount(argc, argv, RunOnce,
                        {QStringLiteral("typing"), QStringLiteral("colour"), QStringLiteral("size"),
                         QStringLiteral("rotation"), QStringLiteral("arc")});
}
