#include "printing/print_dialog.h"

#include "core/language.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/forms.h"
#include "platform/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace {

// The notebook's pages, named after it with their index from 0; they serve as parents in the table
// below.
constexpr const char *Page0 = "TabbedNotebook1Page0";
constexpr const char *Page1 = "TabbedNotebook1Page1";
constexpr const char *Page2 = "TabbedNotebook1Page2";

// The starting states must agree with CheckBox1OnClick: CheckBox1 begins checked, so GroupBox1
// with the list begins disabled.
const ControlDef Controls[] = {
    {Ctl::TabbedNotebook, "TabbedNotebook1", nullptr, "", 8, 52, 364, 270,
     "%18001|%18011;%18002|%18012;%18003|%18013"},
    {Ctl::Label, "Label1", Page0, "%18020", 16, 180, 320, 20},
    {Ctl::ComboBox, "ComboBox1", Page0, "", 16, 150, 326, 26},
    {Ctl::Button, "Button1", Page0, "%18021", 16, 108, 170, 30},
    {Ctl::CheckBox, "CheckBox1", Page1, "%18030", 16, 200, 320, 22, nullptr, cfChecked},
    {Ctl::GroupBox, "GroupBox1", Page1, "%18031", 16, 12, 326, 180, nullptr, cfDisabled},
    {Ctl::ListBox, "CheckListBox1", "GroupBox1", "", 10, 10, 306, 145},
    {Ctl::Label, "Label3", Page2, "%18040", 16, 190, 190, 22},
    {Ctl::SpinEdit, "SpinButton1", Page2, "", 220, 188, 100, 26},
    {Ctl::Label, "Image1", Page2, "", 16, 24, 64, 64},
    {Ctl::Label, "Label5", Page2, "%18041", 16, 150, 190, 22},
    {Ctl::SpinEdit, "SpinButton2", Page2, "", 220, 148, 100, 26},
    {Ctl::Button, "BitBtn1", nullptr, "%100000", 180, 10, 90, 30, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "BitBtn2", nullptr, "%100001", 282, 10, 90, 30, nullptr, cfNone, cmdCancel},
};

// The highest start position: the sheet positions are 16-bit numbers.
constexpr uint32_t LastPosition = 0xFFFF;

// The notebook's picture: a sheet of labels leaving the printer.
QPixmap SheetPicture()
{
    // The same size as Image1 in the table. Later shapes cover earlier ones, so the sheet, down to
    // y 48, hides part of the printer's top edge at y 40.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::darkGray);
    p.drawRect(4, 40, 55, 20); // the printer
    p.setBrush(Qt::white);
    p.drawRect(14, 4, 35, 44); // the sheet
    p.setBrush(Qt::yellow);
    // Six labels, 15 apart across and 11 down: x is 18 or 33, y is 8, 19 or 30, all inside the
    // sheet.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(18 + col * 15, 8 + row * 11, 12, 8);
    p.setBrush(Qt::red);
    p.drawRect(18, 8, 12, 8); // the start position
    p.setBrush(Qt::green);
    p.drawEllipse(50, 50, 5, 5);
    return pm;
}

} // namespace

// Keeps a reference to the printer, which must outlive the dialog.
TForm14::TForm14(QWidget *owner, TPrinter &printer) : TForm(owner), m_printer(printer)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(QStringLiteral("%18000"));
    setFixedSize(380, 330);
    BuildControls(this, Controls);
    TabbedNotebook1 = Control<QTabWidget>(this, "TabbedNotebook1");
    Label1 = Control<QLabel>(this, "Label1");
    ComboBox1 = Control<QComboBox>(this, "ComboBox1");
    Button1 = Control<QPushButton>(this, "Button1");
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    GroupBox1 = Control<QGroupBox>(this, "GroupBox1");
    CheckListBox1 = Control<QListWidget>(this, "CheckListBox1");
    Label3 = Control<QLabel>(this, "Label3");
    SpinButton1 = Control<QSpinBox>(this, "SpinButton1");
    Image1 = Control<QLabel>(this, "Image1");
    Label5 = Control<QLabel>(this, "Label5");
    SpinButton2 = Control<QSpinBox>(this, "SpinButton2");
    BitBtn1 = Control<QPushButton>(this, "BitBtn1");
    BitBtn2 = Control<QPushButton>(this, "BitBtn2");

    // The upper end is also what BitBtn1OnClick stores as PrintCount for a merge print.
    SpinButton1->setRange(1, 1000);
    SpinButton1->setValue(1);
    SpinButton2->setRange(1, 1000);
    SpinButton2->setValue(1);

    connect(ComboBox1, &QComboBox::activated, this, Guarded([this](int i) { ComboBox1OnItemSelect(i); }));
    BindClick(Button1, [this] { Button1OnClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, Guarded([this](bool) { CheckBox1OnClick(); }));
    // A tick changes on the mouse release or a key; the list reports both
    // here, after the tick has changed.
    connect(CheckListBox1, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem *) { CheckListBox1OnItemChanged(); }));
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
            Guarded([this](int) { TabbedNotebook1OnPageChanged(); }));
    BindClick(BitBtn1, [this] { BitBtn1OnClick(); });
}


void TForm14::Form14OnSetupShow()
{
    TranslateForm(this);
    // Filled after translating: a queue or a label title that begins with
    // "%" is a name, not a text reference.
    ComboBox1->clear();
    ComboBox1->addItems(m_printer.Printers());
    // The built-in queue is known by its name in the profile, and shown in
    // the user's language; it is always the last.
    ComboBox1->setItemText(ComboBox1->count() - 1, GetText(18050));
    ComboBox1->setCurrentIndex(m_printer.PrinterIndex());
    Image1->setPixmap(SheetPicture());
    CheckListBox1OnSetupShow();
    TabbedNotebook1->setCurrentIndex(0);
}

void TForm14::CheckListBox1OnSetupShow()
{
    // A label with merge fields prints one label per data record: it can be
    // printed only as the current label.
    const QSignalBlocker quiet(CheckListBox1);
    // The list and m_entryLabels are emptied and filled together, since row numbers index both.
    // Signals stay blocked meanwhile, or each new entry would run UpdateControls on half-filled
    // lists.
    CheckListBox1->clear();
    m_entryLabels.clear();
    for (int i = 0; i < LabelList.size(); ++i) {
        if (LabelList[i].Merges)
            continue;
        auto *item = new QListWidgetItem(LabelList[i].Caption, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Maps the row to its label. With labels 0, 1 and 2 of which 1 merges, rows 0 and 1 stand
        // for labels 0 and 2.
        m_entryLabels.append(i);
    }
}

void TForm14::Form14OnShow()
{
    // Unsigned 32-bit arithmetic holds the product of two 16-bit counts: 65535 * 65535 is
    // 4294836225. A sheet of 3 by 8 allows positions 1 to 24; 300 by 300 gives 90000 and is capped
    // at 65535.
    const uint32_t positions = uint32_t(HNumber) * uint32_t(VNumber);
    // No sheet layout (a count of 0) keeps the stored limit. Lowering the
    // limit lowers a value above it.
    if (positions >= uint32_t(SpinButton2->minimum()))
        SpinButton2->setMaximum(int(std::min(positions, LastPosition)));
    UpdateControls();
}

void TForm14::ComboBox1OnItemSelect(int index)
{
    // The printer changes at once and not on OK, so that Button1 opens the properties of the one
    // just selected.
    m_printer.SetPrinterIndex(index);
}

void TForm14::Button1OnClick()
{
    m_printer.JobProperties(this);
}

void TForm14::CheckBox1OnClick()
{
    GroupBox1->setEnabled(!CheckBox1->isChecked());
    UpdateControls();
}

void TForm14::CheckListBox1OnItemChanged()
{
    UpdateControls();
}

void TForm14::TabbedNotebook1OnPageChanged()
{
    UpdateControls();
}

// False also when LabelIndex points at no label, which guards the access to LabelList.
bool TForm14::CurrentLabelMerges() const
{
    return LabelIndex >= 0 && LabelIndex < LabelList.size() && LabelList[LabelIndex].Merges;
}

void TForm14::UpdateControls()
{
    // Set first, because OK below uses this button's state as the sign that a printer is selected.
    Button1->setEnabled(!ComboBox1->currentText().isEmpty());
    const bool current = CheckBox1->isChecked() && LabelIndex >= 0 && LabelIndex < LabelList.size();
    // OK needs a printer, and either a valid current label with CheckBox1 checked or at least one
    // ticked label.
    BitBtn1->setEnabled((current || !TickedLabels().isEmpty()) && Button1->isEnabled());
    // A merge print prints one label per data record: the count does not apply.
    SpinButton1->setEnabled(!(CheckBox1->isChecked() && CurrentLabelMerges()));
}

void TForm14::BitBtn1OnClick()
{
    PrintCount = uint16_t(SpinButton1->value());
    // SpinButton1 is disabled only for a merge print; the number left in it is then ignored and
    // the maximum, 1000, stored.
    if (!SpinButton1->isEnabled())
        PrintCount = uint16_t(SpinButton1->maximum());
    // The cast loses nothing: the maximum is 1000 or a limit capped at LastPosition.
    StartPosition = uint16_t(SpinButton2->value());
}

bool TForm14::CurrentLabelChosen() const
{
    return CheckBox1->isChecked();
}

// Returns indexes into LabelList, not rows, in ascending order. Ticks count even while CheckBox1
// is checked and the list disabled, so CurrentLabelChosen tells which selection applies.
QList<int> TForm14::TickedLabels() const
{
    QList<int> ticked;
    for (int i = 0; i < CheckListBox1->count() && i < m_entryLabels.size(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ticked.append(m_entryLabels[i]);
    return ticked;
}
