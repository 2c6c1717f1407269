/*
 * Builds the dialog from a control table, fills in its captions and the list of papers, and then
 * answers two questions from the live widgets: which paper is chosen and which file is meant.
 * Nothing is kept beyond the three control pointers, so both answers follow the user's edits at
 * any moment. The text field decides whether OK can be pressed, and Browse writes its choice back
 * into that field.
 */
#include "platform/pdf_job_dialog.h"

#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_lookup.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// The names are the keys by which the constructor finds the controls again. A name changed here
// must change there too.
const ControlDef Controls[] = {
    {Ctl::Label, "PaperLabel", nullptr, "", 10, 122, 90, 20},
    {Ctl::ComboBox, "PaperBox", nullptr, "", 110, 120, 230, 24},
    {Ctl::Label, "FileLabel", nullptr, "", 10, 84, 90, 20},
    {Ctl::Edit, "FileEdit", nullptr, "", 110, 82, 230, 24},
    {Ctl::Button, "BrowseButton", nullptr, "", 350, 82, 90, 24},
    {Ctl::Button, "OKButton", nullptr, "", 250, 12, 90, 28, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "CancelButton", nullptr, "", 350, 12, 90, 28, nullptr, cfNone, cmdCancel},
};

QString DocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

QList<QPageSize::PageSizeId> PdfJobDialog::Papers()
{
    return {QPageSize::A3,     QPageSize::A4,    QPageSize::A5,    QPageSize::A6,
            QPageSize::B5,     QPageSize::Letter, QPageSize::Legal, QPageSize::Executive,
            QPageSize::Tabloid};
}

PdfJobDialog::PdfJobDialog(QWidget *parent, QPageSize::PageSizeId paper, const QString &fileName)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PdfJobDialog"));
    setWindowTitle(PlatformText(18050));
    setFixedSize(450, 150);
    BuildControls(this, Controls);
    // Labels and buttons alike take their text from the language.
    for (const auto &[name, text] :
         {std::pair{"PaperLabel", PlatformText(18051)}, {"FileLabel", PlatformText(18052)},
          {"BrowseButton", PlatformText(18053)}, {"OKButton", PlatformText(100000)}, {"CancelButton", PlatformText(100001)}})
        Control<QWidget>(this, name)->setProperty("text", text);
    m_paper = Control<QComboBox>(this, "PaperBox");
    m_file = Control<QLineEdit>(this, "FileEdit");
    // Must be found before the setText below, whose change signal runs FileChanged, which uses
    // m_ok.
    m_ok = Control<QPushButton>(this, "OKButton");

    QList<QPageSize::PageSizeId> papers = Papers();
    // A size saved by an earlier run stays choosable even when not listed.
    if (!papers.contains(paper))
        papers.append(paper);
    for (QPageSize::PageSizeId id : papers) {
        // The id travels as the item's data, so Paper reads it back without depending on list
        // order or on the displayed name.
        m_paper->addItem(QPageSize::name(id), int(id));
        if (id == paper)
            m_paper->setCurrentIndex(m_paper->count() - 1);
    }
    connect(m_file, &QLineEdit::textChanged, this, [this] { FileChanged(); });
    m_file->setText(fileName);
    BindClick(Control<QPushButton>(this, "BrowseButton"), [this] { BrowseClicked(); });
}

QPageSize::PageSizeId PdfJobDialog::Paper() const
{
    return QPageSize::PageSizeId(m_paper->currentData().toInt());
}

QString PdfJobDialog::FileName() const
{
    const QString typed = m_file->text().trimmed();
    if (typed.isEmpty())
        return QString();
    // The folder counts for relative input alone; an absolute path stays where it points. "report"
    // becomes report.pdf in the documents folder, while "report.out" keeps its suffix.
    QFileInfo info(QDir(DocumentsFolder()), typed);
    QString name = info.absoluteFilePath();
    if (info.suffix().isEmpty())
        name += QStringLiteral(".pdf");
    return QDir::cleanPath(name);
}

void PdfJobDialog::FileChanged()
{
    // Trims as FileName does, so blanks alone count as no name in both.
    m_ok->setEnabled(!m_file->text().trimmed().isEmpty());
}

void PdfJobDialog::BrowseClicked()
{
    const QString name = Modal::SaveFileName(this, PlatformText(18054), PlatformText(18055) + QStringLiteral("|*.pdf"),
                                             QStringLiteral("pdf"), FileName());
    if (!name.isEmpty())
        m_file->setText(name);
}
