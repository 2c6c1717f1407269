#pragma once
// The job properties of the PDF queue: the paper size and the file written.
#include <QDialog>
#include <QPageSize>

class QComboBox;
class QLineEdit;
class QPushButton;

class PdfJobDialog : public QDialog
{
    Q_OBJECT
public:
    PdfJobDialog(QWidget *parent, QPageSize::PageSizeId paper, const QString &fileName);

    QPageSize::PageSizeId Paper() const;
    // The output file as an absolute path with a suffix: a bare name goes
    // into the user's documents folder, a name without suffix gets ".pdf".
    QString FileName() const;

    // The paper sizes offered, in list order.
    static QList<QPageSize::PageSizeId> Papers();

private:
    void BrowseClicked();
    void FileChanged();

    QComboBox *m_paper;
    QLineEdit *m_file;
    QPushButton *m_ok;
};
