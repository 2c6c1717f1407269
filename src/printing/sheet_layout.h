#pragma once
// Where the labels of a sheet lie on the printer's paper: the sheet as set up
// (margins, spaces and sizes in millimetres, labels across and down) against
// the form of the paper.
#include "platform/printer.h"

#include <cstdint>

struct TSheetLayout
{
    long double TopMargen = 0, LeftMargen = 0, HorizonSpace = 0, VerticalSpace = 0, LHeight = 0, Lwidth = 0;
    uint16_t HNumber = 0, VNumber = 0;

    // The sheet of the label and sheet setup.
    static TSheetLayout Current();
};

// Whether the sheet as it is set up lies on the paper of the form. The
// offsets that LabelOrigin rounds to whole millimetres may put the last label
// up to half a millimetre further out: that is the rounding, not a label that
// goes missing, so the exact lengths are what count here.
bool SheetFitsForm(const TSheetLayout &sheet, const TFormCaps &form);

// The device position of the bottom-left corner of the label at Position
// (1 is the top left, counted along the rows), at the printer's scale.
struct TLabelOrigin
{
    int32_t X = 0, Y = 0;
};
TLabelOrigin LabelOrigin(const TSheetLayout &sheet, const TFormCaps &form, uint16_t position, int32_t scaleX,
                         int32_t scaleY);
