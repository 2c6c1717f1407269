#pragma once
// The main window printing its document to the PDF queue on A4 paper.
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/window_support.h"
#include "objects/text_object.h"
#include "platform/printer.h"
#include "printing/pdf_support.h"
#include "printing/print_dialog.h"
#include "printing/sheet_layout.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace {

// By default a sheet of 3 x 8 labels of 60 x 30 mm, 10 mm from the paper's
// top, 5 mm from its left edge, 5 mm apart across and 2 mm down.
struct PrintRun : Window
{
    QString pdf = dir.Path(QStringLiteral("sheet.pdf"));
    explicit PrintRun(const TSheetLayout &sheet = {.TopMargen = 10, .LeftMargen = 5, .HorizonSpace = 5,
                                                   .VerticalSpace = 2, .LHeight = 30, .Lwidth = 60, .HNumber = 3,
                                                   .VNumber = 8})
    {
        EXPECT_TRUE(Printer().SetPrinterByName(TPrinter::PdfQueueName()));
        Printer().SetPdfPaper(QPageSize::A4);
        TopMargen = sheet.TopMargen;
        LeftMargen = sheet.LeftMargen;
        HorizonSpace = sheet.HorizonSpace;
        VerticalSpace = sheet.VerticalSpace;
        Lwidth = sheet.Lwidth;
        LHeight = sheet.LHeight;
        HNumber = sheet.HNumber;
        VNumber = sheet.VNumber;
    }
    ~PrintRun()
    {
        TopMargen = LeftMargen = HorizonSpace = VerticalSpace = Lwidth = LHeight = 0;
        HNumber = VNumber = 0;
        PrintCount = StartPosition = 1;
        MergeFileName.clear();
        MergeFieldNames.clear();
        MergeHeaderLine = false;
    }
    // A text at the label's bottom-left corner.
    TTextCtrlObject *Text(const QString &text, bool field = false)
    {
        return Place<TTextCtrlObject>(*form, 0, 0, 5000, 1000, [&](TTextCtrlObject &o) {
            o.Text = text;
            o.IsField = field;
            o.FontDescr->Assign(QStringLiteral("DejaVu Sans"), 12, 0);
        });
    }
    // Runs the print dialog: the current label (or the ticked entries), a count and a start.
    // Answers are for the messages that follow: by default the one that names the file written.
    void Print(int count, int start, QList<int> tick = {}, QList<int> answers = {cmdOK})
    {
        Modal::ExpectDialog([=, this](QDialog &d) {
            auto &f = static_cast<TForm14 &>(d);
            Printer().SetPdfFileName(pdf);
            if (!tick.isEmpty()) {
                if (f.CheckBox1->isChecked())
                    f.CheckBox1->click();
                for (int i : tick)
                    f.CheckListBox1->item(i)->setCheckState(Qt::Checked);
            }
            f.SpinButton1->setValue(count);
            f.SpinButton2->setValue(start);
            ASSERT_TRUE(f.BitBtn1->isEnabled());
            f.BitBtn1->click();
        });
        for (int answer : answers)
            Modal::ExpectMessage(answer);
        form->Button2OnClick();
    }
    QString Written() const { return FormatMessage(414, pdf); }
    // Where a position of the default sheet has its label's bottom-left corner, in millimetres from the paper's.
    static std::pair<double, double> Corner(int position)
    {
        const int column = (position - 1) % 3, row = (position - 1) / 3;
        return {5 + 65.0 * column, 297 - (10 + 30 + 32.0 * row)};
    }
    // Each expected text on its page at its position's corner (the file lists words in reading order).
    void ExpectWords(const QList<std::tuple<int, QString, int>> &expected)
    {
        const QList<Word> words = Words(pdf);
        EXPECT_EQ(words.size(), expected.size());
        for (const auto &[page, text, position] : expected) {
            const auto [left, bottom] = Corner(position);
            const bool found = std::any_of(words.begin(), words.end(), [&](const Word &w) {
                return w.page == page && w.text == text && std::abs(w.left - left) < 1.0 &&
                       std::abs(w.bottom - bottom) < 1.0;
            });
            EXPECT_TRUE(found) << text.toStdString() << " at position " << position << " on page " << page;
        }
    }
};

} // namespace
