#pragma once
// What the benchmarks share: each count runs in a process of its own, so that
// one run's caches and peak memory neither flatter nor burden the next.
#include "platform/application.h"

#include <QProcess>
#include <QStringList>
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
int RunEachCount(int argc, char **argv, Run runOnce)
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
    const QStringList counts = args.isEmpty() ? QStringList{QStringLiteral("1000"), QStringLiteral("10000")} : args;
    for (const QString &n : counts)
        QProcess::execute(app.applicationFilePath(), {QStringLiteral("--once"), n});
    return 0;
}
