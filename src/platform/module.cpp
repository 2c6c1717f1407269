#include "platform/module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <dlfcn.h>

HMODULE LoadModule(const QString &path, QString *error)
{
    // dlopen searches the library path for a name without a slash; an
    // absolute path is taken as it stands.
    if (!QDir::isAbsolutePath(path)) {
        if (error)
            *error = QStringLiteral("%1 is not a full path").arg(path);
        return nullptr;
    }
    HMODULE h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error)
        *error = QString::fromLocal8Bit(dlerror());
    return h;
}

void *QueryProcAddr(HMODULE module, const char *name)
{
    return module ? dlsym(module, name) : nullptr;
}

void FreeModule(HMODULE module)
{
    if (module)
        dlclose(module);
}

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }
