#pragma once
// The settings and document-wide values that several parts of the program
// share. They are read from the settings profile at start and written back
// when the main window closes.
#include <QString>
#include <cstdint>

// Sheet layout, millimetres.
extern long double TopMargen, LeftMargen, HorizonSpace, VerticalSpace, LHeight, Lwidth;
extern uint16_t HNumber, VNumber; // labels across and down
extern QString TemplateName;      // the template last chosen; written, never read

// Options.
extern bool Autobackup;
extern uint16_t BackupInterval; // minutes
// The interval the options dialog shows for none (a first start) or 0.
constexpr uint16_t DefaultBackupInterval = 1;
extern bool EnableGrid, GridOnTop, SnapToGrid, LeaveImages;
extern uint16_t GridSize; // design-surface pixels between grid points

// New-text defaults.
extern QString DefaultFontName;
extern int32_t DefaultFontWidth, DefaultFontHeight, DefaultPointSize;
extern uint8_t DefaultAttributes;
extern uint32_t DefaultTextColor, DefaultBackColor;
extern bool DefaultBackColored;

// Merge settings of the document.
extern QString MergeFileName;
extern QString MergeFieldNames; // field names joined by ";"
extern bool MergeHeaderLine;

// The print run chosen in the print dialog.
extern uint16_t PrintCount, StartPosition;
