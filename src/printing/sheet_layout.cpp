/*
 * Gathers the global label setup into one layout and relates it to the printer's paper. The fit
 * test works on the exact lengths. The device position of a label instead rounds its column and
 * row offsets to whole millimetres before scaling.
 */
#include "printing/sheet_layout.h"

#include "core/settings.h"
#include "objects/ctrl_object.h"

#include <algorithm>
#include <cmath>

TSheetLayout TSheetLayout::Current()
{
    return {::TopMargen, ::LeftMargen, ::HorizonSpace, ::VerticalSpace, ::LHeight, ::Lwidth, ::HNumber, ::VNumber};
}

namespace {

// Where the label of a column or row starts after the sheet's margin: whole
// millimetres, halves to the even neighbour.
long double LabelOffset(long double space, long double size, uint32_t index)
{
    return std::nearbyintl((space + size) * index);
}

} // namespace

bool SheetFitsForm(const TSheetLayout &sheet, const TFormCaps &form)
{
    // Far below what a sheet's tolerance allows, far above rounding errors.
    constexpr long double Slack = 0.001L;
    // A negative space can put the last label before the first, so the far edge is taken from
    // whichever lies further out.
    auto fits = [](long double margin, long double size, long double space, uint16_t count, double paper) {
        const long double last = margin + (space + size) * (count - 1u);
        return margin >= 0 && last >= -Slack && std::max(margin, last) + size <= paper + Slack;
    };
    return fits(sheet.LeftMargen, sheet.Lwidth, sheet.HorizonSpace, sheet.HNumber, form.Width) &&
           fits(sheet.TopMargen, sheet.LHeight, sheet.VerticalSpace, sheet.VNumber, form.Height);
}

TLabelOrigin LabelOrigin(const TSheetLayout &sheet, const TFormCaps &form, uint16_t position, int32_t scaleX,
                         int32_t scaleY)
{
    // Position starts at 1 and HNumber must not be 0: with 3 labels across, position 5 is column
    // 1, row 1.
    const uint32_t column = (position - 1u) % sheet.HNumber, row = (position - 1u) / sheet.HNumber;
    const long double columnOffset = LabelOffset(sheet.HorizonSpace, sheet.Lwidth, column);
    const long double rowOffset = LabelOffset(sheet.VerticalSpace, sheet.LHeight, row);
    // Y runs up from the bottom, so the distance down to the label's lower edge is taken off the
    // form's height.
    return {RoundToInt((sheet.LeftMargen - form.LeftClip + columnOffset) * scaleX / 100),
            RoundToInt(((long double)form.Height - (sheet.TopMargen + form.BottomClip + sheet.LHeight + rowOffset)) *
                       scaleY / 100)};
}
