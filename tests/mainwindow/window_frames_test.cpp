// What the window manager is told about the program's windows: their titles
// and the buttons of their frames.
#include "dialogs/arc_text_dialog.h"
#include "dialogs/font_dialog.h"
#include "dialogs/label_dialog.h"
#include "dialogs/shape_dialog.h"
#include "dialogs/text_area_dialog.h"
#include "dialogs/text_dialog.h"
#include "imaging/open_image_dialog.h"
#include "mainwindow/about_box.h"
#include "mainwindow/options_dialog.h"
#include "mainwindow/readme_viewer.h"
#include "mainwindow/restore_dialog.h"
#include "printing/data_fields_dialog.h"
#include "printing/page_setup_dialog.h"
#include "printing/print_dialog.h"
#include "platform/help.h"
#include "platform/printer.h"
#include "window_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>
#include <memory>

// The window system adds a display name set for the program to every title
// ("Tagora 2.00ß — Tagora"). None is set: the name it reports follows the
// program's name, whatever that is.
TEST(WindowFrames, NoNameIsAddedToTheTitles)
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("title probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("title probe"));
    QCoreApplication::setApplicationName(name);
}

namespace {

struct Form
{
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
};

// Every form of the program that is a dialog.
QList<Form> Dialogs(TPrinter &printer)
{
    return {
        {"text", [] { return std::make_unique<TForm3>(); }},
        {"text area", [] { return std::make_unique<TForm9>(); }},
        {"arc text", [] { return std::make_unique<TForm11>(); }},
        {"shape", [] { return std::make_unique<TForm7>(); }},
        {"label", [] { return std::make_unique<TForm4>(); }},
        {"font", [] { return std::make_unique<TFontDialog>(); }},
        {"page setup", [] { return std::make_unique<TForm2>(); }},
        {"data fields", [] { return std::make_unique<TForm15>(); }},
        {"print", [&] { return std::make_unique<TForm14>(nullptr, printer); }},
        {"image", [] { return std::make_unique<TOpenImageDialog>(); }},
        {"restore", [] { return std::make_unique<TForm12>(); }},
        {"options", [] { return std::make_unique<TForm13>(); }},
        {"about", [] { return std::make_unique<TAboutBox1>(); }},
        {"read me", [] { return std::make_unique<TForm8>(); }},
    };
}

} // namespace

// Every dialog has the class library's dialog border: a close button, and
// nothing to minimise or maximise. Without the customising hint the window
// system would put its own buttons on it.
TEST(WindowFrames, DialogsHaveACloseButtonOnly)
{
    ProgramRun run;
    TPrinter printer(QStringList{}, QString());
    for (const Form &f : Dialogs(printer)) {
        SCOPED_TRACE(f.name);
        const Qt::WindowFlags flags = f.make()->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint));
    }
}

// Enter presses a dialog's OK (or Close) button.
TEST(WindowFrames, OkIsTheDefaultButton)
{
    ProgramRun run;
    TPrinter printer(QStringList{}, QString());
    for (const Form &f : Dialogs(printer)) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<QDialog> d = f.make();
        int oks = 0;
        for (const QPushButton *b : d->findChildren<QPushButton *>())
            if (b->property("modalResult").toInt() == cmdOK) {
                ++oks;
                EXPECT_TRUE(b->isDefault()) << b->objectName().toStdString();
            }
        EXPECT_EQ(oks, 1);
    }
    // As a user does it, in the two that lacked it.
    for (const Form &f : {Dialogs(printer)[2], Dialogs(printer)[13]}) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<QDialog> d = f.make();
        Modal::ExpectDialog([](QDialog &shown) {
            QWidget *target = shown.focusWidget() ? shown.focusWidget() : &shown;
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
        });
        EXPECT_EQ(Modal::Run(*d), cmdOK);
    }
}

// Every window opens wholly on the screen: one that would open past the
// bottom right corner comes in, frame and all.
TEST(WindowFrames, EveryWindowOpensWhollyOnTheScreen)
{
    ProgramRun run;
    TPrinter printer(QStringList{}, QString());
    const QRect screen(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size());
    auto onScreen = [&](const QWidget &w) {
        const QRect frame = w.frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height();
    };
    for (const Form &f : Dialogs(printer)) {
        SCOPED_TRACE(f.name);
        const std::unique_ptr<QDialog> d = f.make();
        d->move(screen.width() - 40, screen.height() - 30);
        Modal::ExpectDialog([&](QDialog &shown) {
            onScreen(shown);
            shown.reject();
        });
        if (QLatin1String(f.name) == QLatin1String("restore"))
            Modal::ExpectMessage(cmdOK); // there is no backup to restore
        Modal::Run(*d);
    }

    // The help window, opened where the last one was left.
    run.dir.Write(QStringLiteral("help.html"), "<html><body><a name=\"contents\">Help</a></body></html>");
    SetHelpFile(QStringLiteral("help.html"));
    delete HelpWindow();
    ShowHelp(HelpContents);
    ASSERT_NE(HelpWindow(), nullptr);
    onScreen(*HelpWindow());
    HelpWindow()->move(screen.width() - 40, screen.height() - 30);
    HelpWindow()->hide();
    ShowHelp(HelpContents);
    onScreen(*HelpWindow());
    delete HelpWindow();
}
