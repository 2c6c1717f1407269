/*
 * Builds a fixed-size options dialog from a table of controls and moves values between those
 * controls and the global options. The constructor creates the controls and sets their ranges; the
 * setup step then translates the form and lists the language files, and the show step loads the
 * current options. Edits stay in the controls until the OK handler copies them back, so cancelling
 * changes no option. CheckBox6 is the exception: the caller sets it before the dialog runs and
 * reads it afterwards.
 */
#include "mainwindow/options_dialog.h"

#include "core/language.h"
#include "core/settings.h"
#include "platform/application.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace {

// The names must match those the constructor looks up, and a third column entry places the control
// inside that group box. Vertical positions count from the bottom: the buttons at 8 form the
// lowest row, and CheckBox1 at 262 the highest.
const ControlDef Controls[] = {
    {Ctl::CheckBox, "CheckBox1", nullptr, "%15001", 10, 262, 205, 26},
    {Ctl::Label, "Label2", nullptr, "%15002", 10, 230, 140, 26},
    {Ctl::SpinEdit, "UpDown2", nullptr, "", 152, 230, 60, 26},
    {Ctl::GroupBox, "GroupBox1", nullptr, "%15003", 228, 154, 200, 136},
    {Ctl::CheckBox, "CheckBox2", "GroupBox1", "%15004", 10, 80, 185, 26},
    {Ctl::CheckBox, "CheckBox3", "GroupBox1", "%15005", 10, 56, 185, 26},
    {Ctl::CheckBox, "CheckBox4", "GroupBox1", "%15006", 10, 32, 185, 26},
    {Ctl::Label, "Label1", "GroupBox1", "%15007", 10, 6, 120, 26},
    {Ctl::SpinEdit, "UpDown1", "GroupBox1", "", 132, 6, 60, 26},
    {Ctl::CheckBox, "CheckBox5", nullptr, "%15008", 10, 196, 212, 26},
    {Ctl::CheckBox, "CheckBox6", nullptr, "Tools as text", 10, 166, 212, 26},
    {Ctl::Label, "Label3", nullptr, "%15009", 10, 106, 120, 26},
    {Ctl::ComboBox, "ComboBox1", nullptr, "", 132, 106, 296, 28},
    {Ctl::Label, "Label4", nullptr, "%15010", 10, 52, 418, 44, nullptr, cfHidden},
    {Ctl::Button, "BitBtn1", nullptr, "%100000", 262, 8, 80, 28, nullptr, cfDefault, cmdOK},
    {Ctl::Button, "BitBtn2", nullptr, "%100001", 348, 8, 80, 28, nullptr, cfNone, cmdCancel},
};

// The position of a new item in a list sorted by text; equal texts keep the
// order in which they came.
int SortedPosition(const QComboBox *box, const QString &text)
{
    // Works only on a list that is already sorted, which holds because the list is cleared and
    // then filled through this function alone. With Dansk and English present, "english" compares
    // equal to the second and gets position 2.
    int i = 0;
    while (i < box->count() && box->itemText(i).compare(text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

} // namespace

TForm13::TForm13(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("Form13"));
    setWindowTitle(QStringLiteral("%15000"));
    setFixedSize(438, 298); // a dialog border does not size
    BuildControls(this, Controls);
    CheckBox1 = Control<QCheckBox>(this, "CheckBox1");
    Label2 = Control<QLabel>(this, "Label2");
    UpDown2 = Control<QSpinBox>(this, "UpDown2");
    GroupBox1 = Control<QGroupBox>(this, "GroupBox1");
    CheckBox2 = Control<QCheckBox>(this, "CheckBox2");
    CheckBox3 = Control<QCheckBox>(this, "CheckBox3");
    CheckBox4 = Control<QCheckBox>(this, "CheckBox4");
    Label1 = Control<QLabel>(this, "Label1");
    UpDown1 = Control<QSpinBox>(this, "UpDown1");
    CheckBox5 = Control<QCheckBox>(this, "CheckBox5");
    CheckBox6 = Control<QCheckBox>(this, "CheckBox6");
    Label3 = Control<QLabel>(this, "Label3");
    ComboBox1 = Control<QComboBox>(this, "ComboBox1");
    Label4 = Control<QLabel>(this, "Label4");
    BitBtn1 = Control<QPushButton>(this, "BitBtn1");
    BitBtn2 = Control<QPushButton>(this, "BitBtn2");

    // The line at 142 separates the language row, which ends at 134, from the controls that start
    // at 154. The dialog owns it as its parent.
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    PlaceBottomLeft(bevel, 8, 142, 422, 4);

    // The ranges must be in place before Form13OnShow sets the values. A stored grid size of 60
    // then shows as 50, and OK would store 50.
    UpDown2->setRange(1, 60);
    UpDown1->setRange(5, 50);
    Label4->setWordWrap(true);
    Label4->setMargin(6);
    // A label does not paint its own background by default; without this the red set in the
    // palette would not show.
    Label4->setAutoFillBackground(true);
    QPalette p = Label4->palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0x00, 0x00));
    Label4->setPalette(p);

    // The activated signal comes only from a choice by the user, so filling the list and selecting
    // the current language in code do not bring up the note.
    connect(ComboBox1, &QComboBox::activated, this, Guarded([this](int) { ComboBox1OnItemSelect(); }));
    BindClick(BitBtn1, [this] { BitBtn1OnClick(); });
}


void TForm13::Form13OnSetupShow()
{
    TranslateForm(this);
    // Clearing first keeps the languages from being listed twice if the setup runs again.
    ComboBox1->clear();
    for (const QString &file : FindFiles(QDir::currentPath(), QStringLiteral("*.lng"))) {
        QByteArray data;
        // A file that cannot be read yields no lines but still gets an entry, with its file name
        // attached.
        const QStringList lines = ReadWholeFile(file, data) ? SplitTextLines(data) : QStringList();
        const QString display = LookupValue(lines, QStringLiteral("language"));
        ComboBox1->insertItem(SortedPosition(ComboBox1, display), display, file);
    }
    // The current language is found by its file, whatever the case on disk;
    // by its display name, a file of the same name or one without a name
    // could stand in for it.
    int selected = -1;
    for (int i = 0; i < ComboBox1->count() && selected < 0; ++i)
        if (ComboBox1->itemData(i).toString().compare(LanguageFile, Qt::CaseInsensitive) == 0)
            selected = i;
    // Without a match this is -1, which also undoes the selection Qt makes by itself when the
    // first item enters an empty box.
    ComboBox1->setCurrentIndex(selected);
}

void TForm13::Form13OnShow()
{
    // The up-downs clamp values out of their range to the nearest bound.
    CheckBox1->setChecked(Autobackup);
    CheckBox2->setChecked(EnableGrid);
    CheckBox3->setChecked(GridOnTop);
    CheckBox4->setChecked(SnapToGrid);
    UpDown1->setValue(GridSize);
    UpDown2->setValue(BackupInterval);
    CheckBox5->setChecked(LeaveImages);
}

void TForm13::ComboBox1OnItemSelect()
{
    // A new language is read at the next start; the note says so.
    if (isVisible())
        Label4->show();
}

// Runs on OK only. The language choice is stored as a file name, not as the text shown.
void TForm13::BitBtn1OnClick()
{
    Autobackup = CheckBox1->isChecked();
    EnableGrid = CheckBox2->isChecked();
    GridOnTop = CheckBox3->isChecked();
    // The narrowing loses nothing, as the spin box holds 5 to 50; the same goes for the interval
    // with 1 to 60.
    GridSize = uint16_t(UpDown1->value());
    SnapToGrid = CheckBox4->isChecked();
    BackupInterval = uint16_t(UpDown2->value());
    LeaveImages = CheckBox5->isChecked();
    // With nothing selected there is no file name to take, so the default language file is stored.
    LanguageFile = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentData().toString() : DefaultLanguageFile;
}
