#pragma once
// Library modules loaded at run time. A module is loaded by its full path
// only, never looked up along the system's search path, so that a library of
// the same or a similar name elsewhere on the machine is never taken.
#include <QString>

using HMODULE = void *;

// The module at Path (which must be absolute), or nullptr when it cannot be
// loaded; Error then tells why.
HMODULE LoadModule(const QString &path, QString *error = nullptr);
// The address of the entry named Name, or nullptr when the module has none.
void *QueryProcAddr(HMODULE module, const char *name);
void FreeModule(HMODULE module);
// The folder the program runs from: where the modules that ship with it lie.
QString ProgramFolder();
