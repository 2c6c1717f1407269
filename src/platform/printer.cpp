/*
 * Keeps the list of print queues with one of them current, and runs print jobs on it. The device
 * of the current queue is built on demand and dropped when the queue changes, so form, resolution
 * and job settings come from the same object. A job goes from BeginDoc through drawing and NewPage
 * to EndDoc or Abort, and the painter's existence is what marks it as running. System queues paint
 * on the device itself, while the PDF queue paints through a writer into a part file that EndDoc
 * commits. Queue and paper choices go to the profile as they change.
 */
#include "platform/printer.h"

#include "platform/modal.h"
#include "platform/part_file.h"
#include "platform/pdf_job_dialog.h"
#include "platform/printer_canvas.h"
#include "platform/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cerrno>
#include <utility>

namespace {

const QString Section = QStringLiteral("Printer");
const QString NameKey = QStringLiteral("Name");
const QString PdfPaperKey = QStringLiteral("PdfPaper");

// Tries each page size in turn, so the key "A4" gives QPageSize::A4. A key that matches none gives
// def, which lets a caller pass its present paper to keep it.
QPageSize::PageSizeId PaperByKey(const QString &key, QPageSize::PageSizeId def)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
        if (QPageSize::key(QPageSize::PageSizeId(id)) == key)
            return QPageSize::PageSizeId(id);
    return def;
}

} // namespace

TPrinter::TPrinter() : TPrinter(QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName())
{
}

TPrinter::TPrinter(QStringList systemQueues, const QString &defaultQueue)
    : m_queues(std::move(systemQueues))
{
    // IsPdfQueue goes by the last position, so the built-in queue must be last and its name must
    // occur once. A system queue of the same name is left out.
    m_queues.removeAll(PdfQueueName());
    m_queues.append(PdfQueueName());
    // The system's default queue, else its first one, else the PDF queue.
    m_index = std::max<int>(0, int(m_queues.indexOf(defaultQueue)));
}

TPrinter::~TPrinter()
{
    // Members are destroyed in reverse order of declaration, which would take the PDF writer and
    // its file away before the painter that draws on them. Abort ends the painter first.
    if (Printing())
        Abort();
}

QString TPrinter::PdfQueueName()
{
    return QStringLiteral("PDF file");
}

void TPrinter::SetPrinterIndex(int index)
{
    if (index < 0 || index >= m_queues.size())
        throw EPrinter(QStringLiteral("Printer index out of range"));
    if (index == m_index)
        return;
    if (Printing())
        throw EPrinter(QStringLiteral("Cannot change the printer while printing"));
    m_index = index;
    // The old device belongs to the previous queue; the next Device call builds one for the new
    // queue.
    m_device.reset();
    if (m_profile)
        m_profile->WriteString(Section, NameKey, PrinterName());
}

// A known name goes through SetPrinterIndex, so this too raises EPrinter when it would change the
// queue during a job.
bool TPrinter::SetPrinterByName(const QString &name)
{
    const int i = int(m_queues.indexOf(name));
    if (i < 0)
        return false;
    SetPrinterIndex(i);
    return true;
}

void TPrinter::SetProfile(TIniFile *profile)
{
    m_profile = profile;
    if (!profile)
        return;
    m_pdfPaper = PaperByKey(profile->ReadString(Section, PdfPaperKey, QString()), m_pdfPaper);
    const int i = int(m_queues.indexOf(profile->ReadString(Section, NameKey, QString())));
    // Sets the index directly, since SetPrinterIndex would write the name just read back to the
    // profile. A running job keeps its queue because its painter may be drawing on the device. A
    // saved queue that no longer exists leaves both the current queue and the saved name alone.
    if (i >= 0 && i != m_index && !Printing()) {
        m_index = i;
        m_device.reset();
    }
}

void TPrinter::SetDocumentName(const QString &fileName)
{
    // A file chosen for one document is no place for another.
    if (fileName != m_documentName)
        m_pdfFileName.clear();
    m_documentName = fileName;
}

void TPrinter::SetPdfPaper(QPageSize::PageSizeId id)
{
    if (id == m_pdfPaper)
        return;
    m_pdfPaper = id;
    // Without a PDF device there is nothing to update, as Device applies the paper when it builds
    // one.
    if (m_device && IsPdfQueue())
        ApplyPdfSettings(*m_device);
    if (m_profile)
        m_profile->WriteString(Section, PdfPaperKey, QPageSize::key(id));
}

QString TPrinter::PdfFileName() const
{
    if (!m_pdfFileName.isEmpty())
        return m_pdfFileName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // Only the last suffix goes: a document "labels.v2.txt" gives "labels.v2.pdf".
    QString base = QFileInfo(m_documentName).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    return QDir(folder).filePath(base + QStringLiteral(".pdf"));
}

void TPrinter::SetPdfFileName(const QString &fileName)
{
    m_pdfFileName = fileName;
}

bool TPrinter::JobProperties(QWidget *parent)
{
    if (Printing())
        throw EPrinter(QStringLiteral("Cannot change the job properties while printing"));
    if (IsPdfQueue()) {
        PdfJobDialog dialog(parent, m_pdfPaper, PdfFileName());
        if (Modal::Run(dialog) != cmdOK)
            return false;
        SetPdfPaper(dialog.Paper());
        // The name from the dialog now overrides the default, until SetDocumentName gets a
        // different document.
        SetPdfFileName(dialog.FileName());
        return true;
    }
    // The dialog edits the device in place, so its settings last until the device is dropped, for
    // example by a change of queue.
    QPageSetupDialog dialog(&Device(), parent);
    return Modal::Run(dialog) == cmdOK;
}

QPrinter &TPrinter::Device()
{
    if (!m_device) {
        if (IsPdfQueue()) {
            m_device = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_device->setOutputFormat(QPrinter::PdfFormat);
            m_device->setResolution(PdfResolution);
            ApplyPdfSettings(*m_device);
        } else {
            m_device = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(PrinterName()),
                                                  QPrinter::HighResolution);
        }
    }
    return *m_device;
}

void TPrinter::ApplyPdfSettings(QPrinter &printer) const
{
    // A file has no unprintable border: the whole sheet is the printable area.
    printer.setPageLayout(QPageLayout(QPageSize(m_pdfPaper), QPageLayout::Portrait, QMarginsF()));
}

// Turns margins, which count inward from each edge, into positions from the bottom-left corner. A4
// with 5 mm margins gives LeftClip and BottomClip 5, RightClip 205 and TopClip 292; the PDF queue
// gives 0, 0, 210 and 297.
TFormCaps TPrinter::FormCaps()
{
    const QPageLayout layout = Device().pageLayout();
    const QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    TFormCaps caps;
    caps.Width = paper.width();
    caps.Height = paper.height();
    caps.LeftClip = m.left();
    caps.BottomClip = m.bottom();
    caps.RightClip = paper.width() - m.right();
    caps.TopClip = paper.height() - m.top();
    return caps;
}

int32_t TPrinter::HorizontalResolution()
{
    return PelsPerMetre(Device().resolution());
}

int32_t TPrinter::VerticalResolution()
{
    // Qt's printers have one resolution for both directions.
    return PelsPerMetre(Device().resolution());
}

void TPrinter::BeginDoc()
{
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    QPrinter &device = Device();
    const QString title = QFileInfo(m_documentName).completeBaseName();
    device.setDocName(title.isEmpty() ? QStringLiteral("Tagora") : title);
    device.setCreator(QStringLiteral("Tagora"));
    // The parts of the job stay in locals until the painter has begun, so an exception before that
    // leaves Printing() false and no half-made job in the members.
    auto painter = std::make_unique<QPainter>();
    if (IsPdfQueue()) {
        // The job is written beside its file and renamed over it at the end,
        // so that a job that fails or is aborted never spoils an older file.
        const QString target = PdfFileName();
        QDir().mkpath(QFileInfo(target).absolutePath());
        auto part = std::make_unique<PartFile>(target);
        if (!part->Open())
            throw EPdfNotWritten(target, part->Error());
        // The writer draws into the part's device, so the part must outlive it. Resolution and
        // layout are set before the painter begins, as that opens the first page.
        auto writer = std::make_unique<QPdfWriter>(&part->Device());
        writer->setResolution(PdfResolution);
        writer->setPageLayout(device.pageLayout());
        writer->setTitle(device.docName());
        writer->setCreator(device.creator());
        if (!painter->begin(writer.get()))
            throw EPdfNotWritten(target, SystemError(EIO));
        m_pdfPart = std::move(part);
        m_pdfWriter = std::move(writer);
    } else if (device.outputFormat() != QPrinter::NativeFormat || !device.isValid()) {
        // The queue has gone since the list was made.
        m_device.reset();
        // The device reference is dead after the reset, so the message uses the queue's name. A
        // later attempt builds a new device and asks for the queue again.
        throw EPrinter(QStringLiteral("The printer %1 is not available").arg(PrinterName()));
    } else if (!painter->begin(&device)) {
        throw EPrinter(QStringLiteral("Cannot start printing on %1").arg(PrinterName()));
    }
    m_painter = std::move(painter);
    m_canvas = std::make_unique<TPrinterCanvas>(*m_painter);
}

void TPrinter::CheckPrinting(const char *what) const
{
    if (!Printing())
        throw EPrinter(QStringLiteral("%1: the printer is not printing").arg(QLatin1String(what)));
}

void TPrinter::NewPage()
{
    CheckPrinting("NewPage");
    // A writer exists only in a PDF job; otherwise the page belongs to the device. The canvas
    // forgets its filled boxes only after the new sheet has started, so inverted drawing there
    // starts from white paper.
    if (!(m_pdfWriter ? m_pdfWriter->newPage() : m_device->newPage()))
        throw EPrinter(QStringLiteral("Cannot start a new sheet on %1").arg(PrinterName()));
    m_canvas->NewPage();
}

// Takes the job apart in order of use: the canvas before its painter, the painter before the
// writer, the writer before the file is committed. The painter is gone before anything can be
// raised, so Printing() is false afterwards even on failure.
void TPrinter::EndDoc()
{
    CheckPrinting("EndDoc");
    m_canvas.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    if (!m_pdfPart) {
        if (!ended)
            throw EPrinter(QStringLiteral("Cannot finish the print job on %1").arg(PrinterName()));
        return;
    }
    m_pdfWriter.reset();
    // Moved to a local, so the member is empty and the part file is released even when the commit
    // fails.
    const std::unique_ptr<PartFile> part = std::move(m_pdfPart);
    // Only a file that ends as a PDF ends is put in place.
    if (!part->Commit("%%EOF"))
        throw EPdfNotWritten(part->Target(), part->Error());
}

// Does nothing without a job, so an error path can call it at any time. The part file is dropped
// without a commit, which leaves the target as it was.
void TPrinter::Abort()
{
    if (!Printing())
        return;
    // Qt's CUPS engine cannot take back a job: it spools it when the painter
    // ends. A real queue therefore prints the sheets drawn so far; the PDF
    // queue drops its file.
    if (!m_pdfPart)
        m_device->abort();
    m_canvas.reset();
    m_painter->end();
    m_painter.reset();
    m_pdfWriter.reset();
    m_pdfPart.reset();
}

::Canvas &TPrinter::Canvas()
{
    // The reference is good only until EndDoc or Abort, which destroy the canvas.
    CheckPrinting("Canvas");
    return *m_canvas;
}

TPrinter &Printer()
{
    // Made when first asked for and gone with the application, before Qt's
    // printing support is unloaded.
    static TPrinter *printer = nullptr;
    if (!printer) {
        printer = new TPrinter;
        // The static pointer needs no capture, so the lambda converts to the plain function
        // pointer that qAddPostRoutine takes. Clearing it lets a later call make a new object
        // instead of using the deleted one.
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return *printer;
}
