#pragma once
// The help: an HTML file of panels shown in a help window. Panel numbers are
// anchors "panel<n>" of the file.
#include <QString>

class QWidget;

constexpr int HelpContents = -1;
constexpr int HelpIndex = -2;

// The help file, relative to the current directory.
void SetHelpFile(const QString &fileName);
QString HelpFile();
// Shows the help window at a panel, the contents or the index.
void ShowHelp(int panel);
// The help window while it is open, else none.
QWidget *HelpWindow();
// The anchor the help window was last asked to show ('' before any request).
QString LastHelpAnchor();
