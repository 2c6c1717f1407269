#pragma once
// What the benchmarks share: each count runs in a process of its own, so that
// one run's caches and peak memory neither flatter nor burden the next; a
// shown window in a scratch folder.
#include "core/settings.h"
#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/modal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <sys/resource.h>
#include <type_traits>

inline long PeakKilobytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The whole of a benchmark's main(), offscreen: "--once N" runs RunOnce(N) in
// this process (RunOnce("N") where it takes the argument as given); otherwise
// every count given (or the defaults) runs in a child of its own.
template <typename Run>
int RunEachCount(int argc, char **argv, Run runOnce,
                 const QStringList &defaults = {QStringLiteral("1000"), QStringLiteral("10000")})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    const QStringList args = TApplication::ProgramArguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--once")) {
        if constexpr (std::is_invocable_v<Run, const QString &>)
            return runOnce(args[1]);
        else
            return runOnce(args[1].toInt());
    }
    const QStringList counts = args.isEmpty() ? defaults : args;
    for (const QString &n : counts)
        QProcess::execute(app.applicationFilePath(), {QStringLiteral("--once"), n});
    return 0;
}

// A fresh window shown, its scratch folder the current one, with the shipped
// language file and a profile of its own; modal dialogs are scripted.
struct BenchWindow
{
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form;
    BenchWindow()
    {
        QDir::setCurrent(dir.path());
        QFile::copy(QStringLiteral(TAGORA_DATA_DIR "/Tagora.LNG"), QStringLiteral("Tagora.LNG"));
        Modal::SetScripted(true);
        TForm1::ProfileOverride = dir.filePath(QStringLiteral("Tagora.INI"));
        form = std::make_unique<TForm1>();
        form->show();
    }
    ~BenchWindow()
    {
        Modified = false;
        form->close();
    }
};
