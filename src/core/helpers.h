#pragma once
// Small services that several parts of the program share.
#include "platform/rect.h"

#include <QFont>
#include <QString>
#include <cstdint>

extern bool Modified; // the document has unsaved changes

// Appends S and CR LF to "label.log" in the current directory; failures are silent.
void WriteLog(const QString &s);
// While one lives, WriteLog appends to the log it opened once instead of
// opening it for each line: a print run writes a line for every label.
class LogSession
{
public:
    LogSession();
    ~LogSession();
    LogSession(const LogSession &) = delete;
    LogSession &operator=(const LogSession &) = delete;

private:
    bool m_outer; // an inner session leaves the file to the outer one
};
void SetModified();
// Rounds the four sides to the grid when both the grid and snapping are on.
void SnapRect(TRect &r);
void SnapValue(int32_t &v);
// A new font made from the new-text defaults.
QFont CreateDefaultFont();
