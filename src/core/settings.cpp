/*
 * Gives the shared settings their storage and the values they hold until other code assigns them.
 */
#include "core/settings.h"

long double TopMargen = 0, LeftMargen = 0, HorizonSpace = 0, VerticalSpace = 0, LHeight = 0, Lwidth = 0;
uint16_t HNumber = 0, VNumber = 0;
QString TemplateName;

bool Autobackup = true;
uint16_t BackupInterval = DefaultBackupInterval;
bool EnableGrid = false, GridOnTop = false, SnapToGrid = false, LeaveImages = false;
// At 0 there is no grid to snap to: SnapRect and SnapValue leave coordinates as they are.
uint16_t GridSize = 0;

QString DefaultFontName;
int32_t DefaultFontWidth = 0, DefaultFontHeight = 0, DefaultPointSize = 0;
uint8_t DefaultAttributes = 0;
uint32_t DefaultTextColor = 0, DefaultBackColor = 0xFFFFFF;
bool DefaultBackColored = false;

QString MergeFileName;
QString MergeFieldNames;
bool MergeHeaderLine = false;

uint16_t PrintCount = 1, StartPosition = 1;
