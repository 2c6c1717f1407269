#pragma once
// The printer object: the system's print queues (CUPS, through Qt PrintSupport)
// and one built-in queue that writes a PDF file, so that a machine without
// printers still prints. One queue is current; its name is kept in the
// settings profile, so that it stays chosen from one run to the next.
//
// Device units of the printer canvas are printer dots at the queue's
// resolution, with the origin at the bottom-left corner of the printable area
// (the clip limits of FormCaps) and y growing upward. The PDF queue prints on
// the whole paper, so there the origin is the corner of the sheet.
#include "platform/exceptions.h"
#include "platform/resolution.h"

#include <QPageSize>
#include <QString>
#include <QStringList>
#include <memory>

class Canvas;
class TPrinterCanvas;
class PartFile;
class QPainter;
class QPdfWriter;
class QPrinter;
class QWidget;
class TIniFile;

// A failure of the printer: no such queue, a job that cannot start, a call
// that needs a running job.
class EPrinter : public Exception
{
public:
    using Exception::Exception;
};

// A PDF that could not be written whole: no file, or its older file, is left.
class EPdfNotWritten : public EPrinter
{
public:
    EPdfNotWritten(const QString &fileName, const QString &cause)
        : EPrinter(QStringLiteral("Cannot write the file %1: %2").arg(fileName, cause)), m_cause(cause)
    {
    }
    const QString &Cause() const { return m_cause; }

private:
    QString m_cause;
};

// The current form of a queue, in millimetres: the paper and its printable
// area, counted from the paper's bottom-left corner.
struct TFormCaps
{
    double Width = 0, Height = 0;
    double LeftClip = 0, BottomClip = 0, RightClip = 0, TopClip = 0;
};

class TPrinter
{
public:
    // The queues that the system's printing service offers, and its default.
    TPrinter();
    // The given queues and default queue: for a printer object that does not
    // ask the system (tests).
    TPrinter(QStringList systemQueues, const QString &defaultQueue);
    ~TPrinter();
    TPrinter(const TPrinter &) = delete;
    TPrinter &operator=(const TPrinter &) = delete;

    // The name of the built-in queue.
    static QString PdfQueueName();
    // Dots per inch of the built-in queue: fine enough that placement errors
    // stay far below what a label sheet's tolerance allows.
    static constexpr int PdfResolution = 600;

    // Every queue: the system's, then the PDF queue.
    const QStringList &Printers() const { return m_queues; }
    int PrinterIndex() const { return m_index; }
    // Makes a queue current; raises EPrinter for an index out of range and
    // while a job runs. A change is written to the profile at once.
    void SetPrinterIndex(int index);
    // False, and nothing changes, when no queue has the name.
    bool SetPrinterByName(const QString &name);
    QString PrinterName() const { return m_queues.value(m_index); }
    bool IsPdfQueue() const { return m_index == m_queues.size() - 1; }

    // The profile that keeps the current queue (section [Printer]); the queue
    // saved there becomes current when it still exists. The caller keeps the
    // profile alive, or sets none before it goes.
    void SetProfile(TIniFile *profile);

    // The document being printed, by its file name ('' for a new document):
    // it names the print job and the PDF queue's default output file.
    void SetDocumentName(const QString &fileName);
    // The PDF queue's settings.
    QPageSize::PageSizeId PdfPaper() const { return m_pdfPaper; }
    void SetPdfPaper(QPageSize::PageSizeId id);
    // The file the PDF queue writes: the one chosen in its properties dialog,
    // else the document's name in the user's documents folder.
    QString PdfFileName() const;
    void SetPdfFileName(const QString &fileName);

    // The job properties dialog of the current queue: the system's page
    // set-up for a real queue, the paper and output file for the PDF queue.
    // True when the user confirmed it.
    bool JobProperties(QWidget *parent);

    // The form and resolution of the current queue, as the driver reports
    // them: the paper and clip limits in millimetres, pels per metre.
    TFormCaps FormCaps();
    int32_t HorizontalResolution();
    int32_t VerticalResolution();

    // A print job on the current queue. BeginDoc starts the first sheet;
    // NewPage starts another; EndDoc finishes the job (for the PDF queue the
    // file appears only then, whole; a file that cannot be begun or written
    // whole raises EPdfNotWritten and leaves an older file as it was). Abort ends a job after an error: the PDF
    // queue leaves no file and an older file untouched; a system queue cannot
    // take its job back and prints the sheets drawn so far.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return m_painter != nullptr; }
    // The canvas of the sheet being printed; raises EPrinter when no job runs.
    ::Canvas &Canvas();

private:
    QPrinter &Device();
    void ApplyPdfSettings(QPrinter &printer) const;
    void CheckPrinting(const char *what) const;

    QStringList m_queues;
    int m_index = 0;
    TIniFile *m_profile = nullptr;
    QString m_documentName;
    QPageSize::PageSizeId m_pdfPaper = QPageSize::A4;
    QString m_pdfFileName; // chosen by the user; '' for the default

    // The device of the current queue, made when first needed.
    std::unique_ptr<QPrinter> m_device;
    // A running job.
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<TPrinterCanvas> m_canvas;
    // The PDF queue's job: the file it goes to, put in place at the end.
    std::unique_ptr<PartFile> m_pdfPart;
    std::unique_ptr<QPdfWriter> m_pdfWriter;
};

// The program's printer object.
TPrinter &Printer();
