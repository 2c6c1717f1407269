#include "platform/child_program.h"

#include <QEventLoop>
#include <QProcess>

namespace {

ChildProgramStarter g_starter;

bool StartAndWait(const QString &program, const QStringList &arguments)
{
    // Owned by nothing: destroying a QProcess ends its child, and the child
    // (a browser, say) must outlive a wait cut short by this program quitting.
    // It deletes itself once the child has ended.
    auto *child = new QProcess;
    child->setProgram(program);
    child->setArguments(arguments);
    child->setStandardInputFile(QProcess::nullDevice());
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start();
    if (!child->waitForStarted(-1)) {
        delete child;
        return false;
    }
    QEventLoop wait;
    QObject::connect(child, &QProcess::finished, &wait, &QEventLoop::quit);
    QObject::connect(child, &QProcess::finished, child, &QObject::deleteLater);
    if (child->state() == QProcess::NotRunning) {
        delete child;
        return true;
    }
    wait.exec();
    return true;
}

} // namespace

void SetChildProgramStarter(ChildProgramStarter starter) { g_starter = std::move(starter); }

bool RunChildProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    if (g_starter)
        return g_starter(program, arguments);
    return StartAndWait(program, arguments);
}
