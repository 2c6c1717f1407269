#include "platform/application.h"

#include "platform/exceptions.h"
#include "platform/modal.h"
#include "platform/on_screen.h"

#include <QFile>
#include <malloc.h>

namespace {

// What Qt is handed: it keeps the references for the life of the application.
int QtArgc = 1;
char QtName[] = "tagora";
char *QtArgv[] = {QtName, nullptr};

// Runs while the base class is being constructed, so it relies on static data alone. Without a
// program name the built-in one stays.
char **QtArguments(int argc, char **argv)
{
    if (argc > 0 && argv[0])
        QtArgv[0] = argv[0];
    return QtArgv;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(QtArgc, QtArguments(argc, argv)), m_argc(argc), m_argv(argv)
{
    // No display name: the window system would add it to every title.
    setApplicationName(QStringLiteral("Tagora"));
    KeepWindowsOnScreen();
    // A document holds many small blocks: a text, its font, its lines. In
    // the C library's fast bins a freed block waits until a large one is
    // freed and then every waiting block is visited again, so that dropping
    // a large document touched its memory twice and took ever longer per
    // object. Freed straight into the ordinary bins, each block is merged
    // with its neighbours while it is at hand.
    mallopt(M_MXFAST, 0);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowException(e);
        // Reports the event as not handled.
        return false;
    }
}

std::optional<QByteArrayList> TApplication::RawArguments()
{
    const auto *app = dynamic_cast<const TApplication *>(QCoreApplication::instance());
    if (!app)
        return std::nullopt;
    QByteArrayList raw;
    for (int i = 0; i < app->m_argc; ++i)
        raw.append(app->m_argv[i]);
    return raw;
}

QStringList TApplication::ProgramArguments()
{
    const auto raw = RawArguments();
    if (!raw)
        return QCoreApplication::arguments();
    QStringList arguments;
    for (const QByteArray &argument : *raw)
        arguments.append(QFile::decodeName(argument));
    return arguments;
}

bool TApplication::ArgumentsKeptWhole()
{
    const auto raw = RawArguments();
    for (qsizetype i = 1; raw && i < raw->size(); ++i)
        if (QFile::encodeName(QFile::decodeName(raw->at(i))) != raw->at(i))
            return false;
    return true;
}

void ShowException(const std::exception &e)
{
    const auto *ex = dynamic_cast<const Exception *>(&e);
    const QString text = ex ? ex->Message() : QString::fromUtf8(e.what());
    Modal::MessageBox(text, Modal::mbOK, Modal::mkError);
}

void RunGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        ShowException(e);
    }
}

int RunProgram(const std::function<int()> &body)
{
    try {
        return body();
    } catch (const std::exception &e) {
        const auto *ex = dynamic_cast<const Exception *>(&e);
        const QString text = ex ? ex->Message() : QString::fromUtf8(e.what());
        Modal::MessageBox(QStringLiteral("Exception occured: ") + text, Modal::mbOK, Modal::mkError);
        return 1;
    }
}

namespace {
std::function<void()> g_terminate;
}

void SetTerminateHandler(std::function<void()> handler) { g_terminate = std::move(handler); }

void ApplicationTerminate()
{
    // Without a registered handler the event loop is simply ended with code 0.
    if (g_terminate)
        g_terminate();
    else
        QCoreApplication::exit(0);
}
