// The print run: labels placed on the sheets of the chosen printer, from the
// start position on, by count or one per record of the merge data file.
#include "core/helpers.h"
#include "core/language.h"
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "objects/ctrl_object.h"
#include "objects/label_data.h"
#include "objects/text_object.h"
#include "platform/exceptions.h"
#include "platform/modal.h"
#include "platform/printer.h"
#include "platform/retained_panel.h"
#include "platform/tab_set.h"
#include "printing/merge_data.h"
#include "printing/print_dialog.h"

#include <cmath>

namespace {

// Sheet offsets are whole millimetres, halves to the even neighbour.
long double WholeMillimetres(long double v) { return std::nearbyintl(v); }

} // namespace

void PlaceLabel(const TFormCaps &form, uint16_t position)
{
    const uint32_t column = (position - 1u) % HNumber, row = (position - 1u) / HNumber;
    const long double columnOffset = WholeMillimetres((HorizonSpace + Lwidth) * column);
    const long double rowOffset = WholeMillimetres((VerticalSpace + LHeight) * row);
    OriginY = RoundToInt(((long double)form.Height - (TopMargen + form.BottomClip + LHeight + rowOffset)) * ScaleY / 100);
    OriginX = RoundToInt((LeftMargen - form.LeftClip + columnOffset) * ScaleX / 100);
}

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

    Panel1->InvalidateAll();
    Panel1->repaint();
    TPrinter &printer = Printer();
    bool merging = false;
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
            Printing = false;
            PrinterCanvas = nullptr;
            delete FieldNameList;
            FieldNameList = nullptr;
            form.CurrentLabel = static_cast<Tlabeldata *>(form.TabSet1->Object(form.TabSet1->TabIndex()));
            form.Panel1->InvalidateAll();
        }
    } end{*this, printer};
    Printing = true;
    {
        const TFormCaps form = printer.FormCaps();
        const long double hres = printer.HorizontalResolution(), vres = printer.VerticalResolution();
        ScaleX = RoundToInt(hres * 0.001L * 100);
        ScaleY = RoundToInt(vres * 0.001L * 100);
        WriteLog(QString::number(ScaleX));
        WriteLog(QString::number(ScaleY));
        printer.BeginDoc();
        PrinterCanvas = &printer.Canvas();
        WriteLog(QString::number(HNumber));
        WriteLog(QString::number(VNumber));
        WriteLog(QString::number(PrintCount));

        merging = currentLabel && CurrentLabel->MERGES();
        if (merging) {
            FieldNameList = new QStringList;
            MergeData::OpenDataFile(MergeFileName);
            MergeData::FillFieldNames(MergeFieldNames, *FieldNameList, MergeHeaderLine);
            if (MergeHeaderLine)
                MergeData::NextRecord();
        }
        qsizetype nextTicked = 0;
        do {
            WriteLog(QString::number(StartPosition));
            if (uint32_t(StartPosition) > uint32_t(HNumber) * uint32_t(VNumber)) {
                StartPosition = 1;
                printer.NewPage();
            }
            PlaceLabel(form, StartPosition);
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
    }
}
