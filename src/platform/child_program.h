#pragma once
// Starting another program as a child of this one. The program is named by
// its path and gets its arguments as a list, each handed over as it stands:
// no shell sees them, so no text can add commands or split an argument.
#include <QString>
#include <QStringList>
#include <functional>

// Starts Program with Arguments and waits for its end while the application's
// events go on being handled. False, with nothing started, when Program is
// empty or cannot be started; true once it ran.
bool RunChildProgram(const QString &program, const QStringList &arguments);

// Tests put a stand-in in place of starting real programs: it is called with
// the program and the arguments (never with an empty program) and answers
// whether the program could be started. An empty function restores the real
// start.
using ChildProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void SetChildProgramStarter(ChildProgramStarter starter);
