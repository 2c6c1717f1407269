// Times what the window does with a document of many objects, through the
// program's own code: building it object by object, saving, opening, redrawing
// the design surface, inserting into it and dropping it (New). The objects are
// mixed: texts, text areas, arc texts, shapes and small embedded pictures,
// spread over a 100 x 60 mm label. Pictures are opaque: a redraw leaves out
// what lies wholly under the pictures above it, so that with many objects it
// draws mostly the top ones.
//
// A count "labels=N" times a design of N empty labels instead: opening it,
// choosing its last label and dropping it.
//
//   bench_documents [N | labels=N ...]  (default: 1000 10000, each in a process of its own)
//   TAGORA_BENCH_SHOT=file.png          also saves the redrawn surface
//   TAGORA_BENCH_FILE=file.lab          also keeps the saved design
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "objects/arc_text_object.h"
#include "objects/bitmap_object.h"
#include "objects/font_descr.h"
#include "objects/label_data.h"
#include "objects/shape_object.h"
#include "objects/text_area_object.h"
#include "objects/text_object.h"
#include "bench_runs.h"
#include "platform/application.h"
#include "platform/bitmap.h"
#include "platform/modal.h"
#include "platform/retained_panel.h"
#include "platform/stream.h"
#include "platform/tab_set.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <cstdio>

namespace {

QByteArray SmallPicture()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return buffer.data();
}

// Object i of the document: its kind by turn, its place scattered.
TCtrlObject *MakeObject(RetainedPanel *panel, int i, const QByteArray &picture)
{
    TCtrlObject *obj = nullptr;
    const QString text = QStringLiteral("Object %1").arg(i);
    switch (i % 5) {
    case 0: {
        auto *t = new TTextCtrlObject(panel);
        t->Text = text;
        t->FontDescr->Assign(QStringLiteral("DejaVu Sans"), 10, 0);
        obj = t;
        break;
    }
    case 1: {
        auto *t = new TTextAreaCtrlObject(panel);
        t->Text = text + QStringLiteral(" has two lines\r\nof text");
        t->FontDescr->Assign(QStringLiteral("DejaVu Serif"), 8, 0);
        obj = t;
        break;
    }
    case 2: {
        auto *a = new TArcTextCtrlObject(panel);
        a->Text = text;
        a->FontDescr->Assign(QStringLiteral("DejaVu Sans"), 8, 0);
        obj = a;
        break;
    }
    case 3: {
        auto *s = new TGeometricCtrlObject(panel);
        s->ShapeKind = skEllipse;
        s->LineColor = 0x0000FF;
        obj = s;
        break;
    }
    default: {
        auto *b = new TBitmapCtrlObject(panel);
        b->Bitmap = std::make_unique<TBitmap>();
        b->Bitmap->LoadFromBytes(picture);
        b->Embedded = true;
        b->FileName = QStringLiteral("picture%1.bmp").arg(i);
        obj = b;
        break;
    }
    }
    obj->X = (i * 7919) % 8000;
    obj->Y = (i * 104729) % 5000;
    obj->W = 2000;
    obj->H = 1000;
    return obj;
}

int ObjectCount(TForm1 &form)
{
    int n = 0;
    for (Tlabeldata *label : form.Labels())
        n += int(label->LAYOUT.size());
    return n;
}

double Milliseconds(QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// The window at a size, on a 100 x 60 mm label.
struct DocumentWindow : BenchWindow
{
    DocumentWindow()
    {
        form->resize(900, 700);
        QCoreApplication::processEvents();
        Lwidth = 100;
        LHeight = 60;
    }
};

int RunObjects(int count)
{
    DocumentWindow window;
    TForm1 &form = *window.form;
    QTemporaryDir &dir = window.dir;
    const QByteArray picture = SmallPicture();
    const QString file = dir.filePath(QStringLiteral("big.lab"));
    QElapsedTimer timer;

    timer.start();
    for (int i = 0; i < count; ++i)
        form.ADDOBJECT(MakeObject(form.Panel1, i, picture));
    const double build = Milliseconds(timer);

    timer.start();
    form.WriteDocument(file);
    const double save = Milliseconds(timer);

    timer.start();
    form.NewDocument(true);
    const double dropBuilt = Milliseconds(timer);

    timer.start();
    const bool complete = form.OpenLabelFile(file);
    const double open = Milliseconds(timer);
    if (!complete || ObjectCount(form) != count) {
        std::fprintf(stderr, "the document did not read back whole\n");
        return 1;
    }

    // The best of a few full repaints, so that a first draw's font loading
    // does not count.
    double redraw = 1e30;
    for (int k = 0; k < 5; ++k) {
        form.Panel1->InvalidateAll();
        timer.start();
        form.Panel1->repaint();
        redraw = std::min(redraw, Milliseconds(timer));
    }
    // The surface as drawn, to compare the look before and after a change.
    if (qEnvironmentVariableIsSet("TAGORA_BENCH_SHOT"))
        form.Panel1->Image().save(QString::fromLocal8Bit(qgetenv("TAGORA_BENCH_SHOT")));
    if (qEnvironmentVariableIsSet("TAGORA_BENCH_FILE")) {
        const QString keep = QString::fromLocal8Bit(qgetenv("TAGORA_BENCH_FILE"));
        QFile::remove(keep);
        QFile::copy(file, keep);
    }

    const int inserts = 100;
    timer.start();
    for (int i = 0; i < inserts; ++i) {
        TCtrlObject *obj = MakeObject(form.Panel1, count + i, picture);
        form.ADDOBJECT(obj);
        obj->Invalidate();
    }
    const double insert = Milliseconds(timer) / inserts;

    timer.start();
    form.NewDocument(true);
    const double drop = Milliseconds(timer);

    std::printf("objects %6d  build %8.1f ms  save %7.1f ms  open %8.1f ms  open+save %8.1f ms  "
                "redraw %6.1f ms  insert %6.3f ms each  New %8.1f ms (after build %8.1f ms)  "
                "file %.1f MB  peak memory %.1f MB\n",
                count, build, save, open, open + save, redraw, insert, drop, dropBuilt,
                QFileInfo(file).size() / 1048576.0, PeakKilobytes() / 1024.0);
    std::fflush(stdout);
    return 0;
}

// A design of Count empty labels with the titles new labels get, as the
// program writes it.
void WriteEmptyLabels(const QString &file, int count)
{
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    Stream s(out);
    s.WriteByte(2);
    s.WriteTextLine(QString());
    s.WriteTextLine(QString());
    s.WriteBool(false);
    for (int i = 1; i <= count; ++i) {
        s.WriteInt32(tcLabel);
        s.WriteInt32(0);
        s.WriteInt32(0);
        s.WriteTextLine(FormatText(300, QString::number(i)));
    }
}

int RunLabels(int count)
{
    DocumentWindow window;
    TForm1 &form = *window.form;
    const QString file = window.dir.filePath(QStringLiteral("labels.lab"));
    WriteEmptyLabels(file, count);
    QElapsedTimer timer;

    timer.start();
    const bool complete = form.OpenLabelFile(file);
    const double open = Milliseconds(timer);
    if (!complete || form.TabSet1->count() != count) {
        std::fprintf(stderr, "the labels did not read back whole\n");
        return 1;
    }
    // Opened, the window shows its tabs.
    timer.start();
    QCoreApplication::processEvents();
    const double shown = Milliseconds(timer);

    timer.start();
    form.TabSet1->SetTabIndex(count - 1);
    QCoreApplication::processEvents();
    const double last = Milliseconds(timer);

    timer.start();
    form.NewDocument(true);
    QCoreApplication::processEvents();
    const double drop = Milliseconds(timer);

    std::printf("labels  %6d  open %8.1f ms  shown %7.1f ms  last label %7.1f ms  New %8.1f ms  "
                "file %.1f KB  peak memory %.1f MB\n",
                count, open, shown, last, drop, QFileInfo(file).size() / 1024.0, PeakKilobytes() / 1024.0);
    std::fflush(stdout);
    return 0;
}

int RunOnce(const QString &arg)
{
    if (arg.startsWith(QLatin1String("labels=")))
        return RunLabels(arg.mid(7).toInt());
    return RunObjects(arg.toInt());
}

} // namespace

int main(int argc, char **argv) { return RunEachCount(argc, argv, RunOnce); }
