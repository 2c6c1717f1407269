#pragma once
// The application object: the message loop, the handler guard and the
// program-level exception frame.
#include <QApplication>
#include <QByteArrayList>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

class TApplication : public QApplication
{
public:
    // Qt gets the program name alone: the rest of the command line is one
    // file name, and Qt would take a name such as "-reverse" as its option.
    TApplication(int &argc, char **argv);
    // The command line as it was handed over, program name first, none of it
    // taken by Qt (and what a caller such as a test runner took out of it).
    static QStringList ProgramArguments();
    // False when an argument is not in the system's encoding: its text is
    // then another name than the bytes it came as.
    static bool ArgumentsKeptWhole();
    // Every event Qt delivers runs inside the guard, so that an exception in a
    // handler is shown and the program goes on.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    // The arguments' bytes as the system handed them over; none without a
    // TApplication.
    static std::optional<QByteArrayList> RawArguments();

    int &m_argc;
    char **m_argv;
};

// The class library's standard error report: a message box with the message.
void ShowException(const std::exception &e);

// Runs a handler inside the guard; exceptions never cross Qt's event loop.
void RunGuarded(const std::function<void()> &handler);

// Wraps a handler for a signal connection.
template <typename F>
auto Guarded(F f)
{
    return [f = std::move(f)](auto &&...args) {
        try {
            f(std::forward<decltype(args)>(args)...);
        } catch (const std::exception &e) {
            ShowException(e);
        }
    };
}

// Asks the application to end: the main window gets its close request at
// once (it registers how it closes).
void SetTerminateHandler(std::function<void()> handler);
void ApplicationTerminate();

// The program-level frame: an exception that reaches it shows
// "Exception occured: " with its message; the result is the exit code.
int RunProgram(const std::function<int()> &body);
