// The print run: labels placed on the sheets of the chosen printer, from the
// start position on, by count or one per record of the merge data file.
#include "core/helpers.h"
#include "core/language.h"
#include "core/merge_data.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "objects/view_scope.h"
#include "platform/exceptions.h"
#include "platform/modal.h"
#include "platform/printer.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "printing/print_dialog.h"
#include "printing/sheet_layout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Opens the merge data with its field names in Names and puts the reader on
// the first record to print. Without records a merge print would give one
// label of empty fields: false, after saying so.
bool OpenMergeRecords(QStringList &names)
{
    if (MergeFileName.isEmpty()) {
        Modal::MessageBox(GetText(409), Modal::mbOK, Modal::mkWarning);
        return false;
    }
    MergeData::OpenDataFile(MergeFileName);
    MergeData::FillFieldNames(MergeFieldNames, names, MergeHeaderLine);
    if (MergeHeaderLine)
        MergeData::NextRecord();
    if (!MergeData::HasRecord()) {
        Modal::MessageBox(FormatMessage(411, MergeFileName), Modal::mbOK, Modal::mkWarning);
        return false;
    }
    return true;
}

} // namespace

bool TForm1::PrintDone(bool merging) const
{
    if (merging)
        return !MergeData::NextRecord();
    return PrintCount == 0;
}

void TForm1::Button2OnClick()
{
    // A sheet without labels across or down, or labels without a size, has no
    // place to print on: refuse it before anything starts.
    if (HNumber == 0 || VNumber == 0 || !(Lwidth > 0) || !(LHeight > 0)) {
        Modal::MessageBox(GetText(408), Modal::mbOK, Modal::mkWarning);
        return;
    }
    Printer().SetDocumentName(FileName);
    auto dialog = std::make_unique<TForm14>(this);
    const QList<Tlabeldata *> labels = Labels();
    for (int i = 0; i < TabSet1->count(); ++i)
        dialog->LabelList.append({TabSet1->tabText(i), labels[i]->MERGES()});
    dialog->LabelIndex = TabSet1->TabIndex();
    if (Modal::Run(*dialog) != cmdOK)
        return;

    const bool currentLabel = dialog->CurrentLabelChosen();
    const QList<int> ticked = dialog->TickedLabels();
    if (!currentLabel && ticked.isEmpty())
        return; // nothing is ticked: there is no label to go round

    // Everything that may stop the run is settled before the job starts, so
    // that a run given up leaves no file and no sheet behind.
    const bool merging = currentLabel && CurrentLabel->MERGES();
    QStringList fieldNames;
    if (merging && !OpenMergeRecords(fieldNames))
        return;
    TPrinter &printer = Printer();
    const TSheetLayout sheet = TSheetLayout::Current();
    if (!SheetFitsForm(sheet, printer.FormCaps()) &&
        Modal::MessageBox(GetText(412), Modal::mbYesNo, Modal::mkWarning) != cmdYes)
        return;
    const QString pdfFile = printer.IsPdfQueue() ? QDir::toNativeSeparators(printer.PdfFileName()) : QString();
    if (!pdfFile.isEmpty() && QFileInfo::exists(pdfFile) &&
        Modal::MessageBox(FormatMessage(413, pdfFile), Modal::mbYesNo, Modal::mkQuestion) != cmdYes)
        return;

    Panel1->InvalidateAll();
    Panel1->repaint();
    // Whatever happens, the run ends: no job stays open, Printing goes off and
    // the field names are released before an error is shown.
    struct RunEnd
    {
        TForm1 &form;
        TPrinter &printer;
        ~RunEnd()
        {
            if (printer.Printing())
                printer.Abort();
            delete FieldNameList;
            FieldNameList = nullptr;
            form.CurrentLabel = static_cast<Tlabeldata *>(form.TabSet1->Object(form.TabSet1->TabIndex()));
            form.Panel1->InvalidateAll();
        }
    };
    // A PDF that could not be written whole is said once the run has ended,
    // with the file it was meant for and what the system said.
    try {
        RunEnd end{*this, printer};
        const LogSession log;
        const TFormCaps form = printer.FormCaps();
        const int32_t scaleX = DotsPer100mm(printer.HorizontalResolution());
        const int32_t scaleY = DotsPer100mm(printer.VerticalResolution());
        WriteLog(QString::number(scaleX));
        WriteLog(QString::number(scaleY));
        printer.BeginDoc();
        // Objects draw on the printer until the run ends; the surface's view comes back then.
        TViewScope view({scaleX, scaleY, 0, 0, &printer.Canvas()});
        WriteLog(QString::number(HNumber));
        WriteLog(QString::number(VNumber));
        WriteLog(QString::number(PrintCount));

        if (merging)
            FieldNameList = new QStringList(fieldNames);
        qsizetype nextTicked = 0;
        do {
            WriteLog(QString::number(StartPosition));
            if (uint32_t(StartPosition) > uint32_t(HNumber) * uint32_t(VNumber)) {
                StartPosition = 1;
                printer.NewPage();
            }
            const TLabelOrigin origin = LabelOrigin(sheet, form, StartPosition, scaleX, scaleY);
            view.MoveOrigin(origin.X, origin.Y);
            if (!currentLabel) {
                // The ticked labels in turn, in list order, round and round.
                CurrentLabel = labels.value(ticked[nextTicked], CurrentLabel);
                nextTicked = (nextTicked + 1) % ticked.size();
            }
            DrawLabel();
            ++StartPosition;
            --PrintCount;
        } while (!PrintDone(merging));
        printer.EndDoc();
    } catch (const EPdfNotWritten &e) {
        Modal::MessageBox(FormatMessage(415, pdfFile) + u' ' + e.Cause(), Modal::mbOK, Modal::mkError);
        return;
    }
    // Said when the run has ended, so that the window paints on the screen again.
    if (!pdfFile.isEmpty())
        Modal::MessageBox(FormatMessage(414, pdfFile));
}
