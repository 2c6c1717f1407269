// Prints a merge run of N records to the PDF queue and reports its wall time
// and peak memory: a label of three merged text lines and a frame, on a
// 3 x 7 sheet of 63.5 x 38.1 mm labels.
//
//   bench_print_merge [N ...]      (default: 1000 10000, each in a process of its own)
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "bench_runs.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "platform/printer.h"
#include "printing/print_dialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int RunOnce(int records)
{
    BenchWindow window;
    TForm1 &form = *window.form;
    const QTemporaryDir &dir = window.dir;
    QFile data(QStringLiteral("data.csv"));
    if (!data.open(QIODevice::WriteOnly))
        return 1;
    data.write("Name,Street,City\r\n");
    for (int i = 0; i < records; ++i)
        data.write(QStringLiteral("Person %1,%1 Long Street,Town %1\r\n").arg(i).toUtf8());
    data.close();

    Lwidth = 63.5L;
    LHeight = 38.1L;
    HNumber = 3;
    VNumber = 7;
    TopMargen = 15;
    LeftMargen = 7;
    HorizonSpace = 2.5L;
    MergeFileName = dir.filePath(QStringLiteral("data.csv"));
    MergeHeaderLine = true;
    form.CurrentLabel->SETFLAG(lfPrintFrame, true);
    const char *fields[] = {"<Name>", "<Street>", "<City>"};
    for (int i = 0; i < 3; ++i) {
        auto *t = new TTextCtrlObject(form.Panel1);
        t->X = 300;
        t->Y = 2600 - 1000 * i;
        t->W = 5700;
        t->H = 900;
        t->Text = QLatin1String(fields[i]);
        t->IsField = true;
        form.ADDOBJECT(t);
    }
    Printer().SetPrinterByName(TPrinter::PdfQueueName());
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    Modal::ExpectDialog([&](QDialog &d) {
        Printer().SetPdfFileName(pdf); // the dialog's job properties
        static_cast<TForm14 &>(d).BitBtn1->click();
    });

    const long before = PeakKilobytes();
    QElapsedTimer timer;
    timer.start();
    form.Button2OnClick();
    const qint64 ms = timer.elapsed();
    std::printf("records %6d  time %7.2f s  %8.1f us/label  peak memory %7.1f MB (%.1f MB before the run)  pdf %.1f MB, %.0f bytes/label\n",
                records, ms / 1000.0, 1000.0 * ms / records, PeakKilobytes() / 1024.0, before / 1024.0,
                QFileInfo(pdf).size() / 1048576.0, double(QFileInfo(pdf).size()) / records);
    if (qEnvironmentVariableIsSet("TAGORA_BENCH_KEEP"))
        QFile::copy(pdf, QString::fromLocal8Bit(qgetenv("TAGORA_BENCH_KEEP")));
    return 0;
}

} // namespace

int main(int argc, char **argv) { return RunEachCount(argc, argv, RunOnce); }
