#include "printing/data_fields_dialog.h"

#include "core/language.h"
#include "core/merge_data.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>

namespace {

const ControlDef Controls[] = {
    {Ctl::Label, "Label1", nullptr, "%3202", 8, 292, 404, 20},
    {Ctl::CheckBox, "CheckBox1", nullptr, "%3201", 8, 46, 404, 24},
    {Ctl::Button, "OkButton2", nullptr, "%100000", 244, 8, 80, 28, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "CancelButton1", nullptr, "%100001", 332, 8, 80, 28, nullptr, cfNone, cmdCancel},
};

constexpr int NumberColumn = 0, ValueColumn = 1, NameColumn = 2;
constexpr int MaxNames = 255; // characters of the joined names

QTableWidgetItem *FixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TForm15::TForm15(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("Form15"));
    setWindowTitle(QStringLiteral("Form15"));
    resize(420, 320);
    BuildControls(this, Controls);
    Label1 = Control<QLabel>(this, "Label1");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    OkButton2 = Control<QPushButton>(this, "OkButton2");
    CancelButton1 = Control<QPushButton>(this, "CancelButton1");

    StringGrid1 = new QTableWidget(0, 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PlaceBottomLeft(StringGrid1, 8, 78, 404, 208);
    // After the check box in the tab order, before the buttons.
    setTabOrder(CheckBox1, StringGrid1);
    setTabOrder(StringGrid1, OkButton2);

    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    BindClick(OkButton2, [this] { OkButton2OnClick(); });
}


void TForm15::Form15OnSetupShow()
{
    TranslateForm(this);
    const QStringList headers{GetText(3203), GetText(3204), GetText(3205)};
    StringGrid1->setHorizontalHeaderLabels(headers);

    const QFontMetrics fm = StringGrid1->horizontalHeader()->fontMetrics();
    // Room for the header and one character more, plus the cell's margins.
    const int margin = 2 * StringGrid1->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, StringGrid1) + 4;
    const int numberWidth = fm.horizontalAdvance(headers[NumberColumn] + u'W') + margin;
    const int client = StringGrid1->width() - 2 * StringGrid1->frameWidth()
                       - StringGrid1->verticalScrollBar()->sizeHint().width();
    // Names are typed here: the column takes a third of the grid at least.
    const int nameWidth = qMax(fm.horizontalAdvance(headers[NameColumn] + u'W') + margin, client / 3);
    StringGrid1->setColumnWidth(NumberColumn, numberWidth);
    StringGrid1->setColumnWidth(NameColumn, nameWidth);
    StringGrid1->setColumnWidth(ValueColumn, qMax(10, client - numberWidth - nameWidth));

    // Setting the box runs no handler, so it shows the document's choice
    // also when the file cannot be read.
    CheckBox1->setChecked(MergeHeaderLine);
    FillFieldGrid();
}

void TForm15::FillFieldGrid()
{
    m_filled = false;
    // Emptied first: a file that cannot be read now leaves none of what it held.
    StringGrid1->setRowCount(0);
    // Opened each time, so that the grid shows the file as it is now.
    MergeData::OpenDataFile(MergeFileName);
    const int n = MergeData::FieldCount();
    StringGrid1->setRowCount(n);

    QStringList names;
    MergeData::LoadFieldNames(MergeFileName, MergeFieldNames, names, CheckBox1->isChecked());
    const QString defaultName = StringGrid1->horizontalHeaderItem(NumberColumn)->text();
    for (int i = 1; i <= n; ++i) {
        const int row = i - 1;
        const QString name = names.value(row);
        StringGrid1->setItem(row, NumberColumn, FixedItem(QString::number(i)));
        StringGrid1->setItem(row, ValueColumn, FixedItem(MergeData::GetField(row)));
        StringGrid1->setItem(row, NameColumn,
                             new QTableWidgetItem(name.isEmpty() ? defaultName + QString::number(i) : name));
    }
    StringGrid1->viewport()->update();
    m_filled = true;
}

void TForm15::CollectFieldNames()
{
    if (m_filled) {
        // Every name keeps its place, an empty one too, so that a name always
        // stays with its field; a ";" typed in a name would split it in two.
        QStringList names;
        for (int row = 0; row < StringGrid1->rowCount(); ++row) {
            const QTableWidgetItem *item = StringGrid1->item(row, NameColumn);
            names.append(item ? item->text().remove(u';') : QString());
        }
        MergeFieldNames = LeftCharacters(names.join(u';'), MaxNames);
    }
    MergeHeaderLine = CheckBox1->isChecked();
}

void TForm15::CheckBox1OnClick()
{
    if (CheckBox1->isChecked())
        CollectFieldNames();
    FillFieldGrid();
}

void TForm15::OkButton2OnClick()
{
    MergeHeaderLine = CheckBox1->isChecked();
    if (MergeHeaderLine)
        MergeFieldNames.clear();
    else
        CollectFieldNames();
}
