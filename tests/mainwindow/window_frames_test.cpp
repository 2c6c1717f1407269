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
#include "platform/printer.h"
#include "window_support.h"

#include <QGuiApplication>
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

// Every dialog has the class library's dialog border: a close button, and
// nothing to minimise or maximise. Without the customising hint the window
// system would put its own buttons on it.
TEST(WindowFrames, DialogsHaveACloseButtonOnly)
{
    ProgramRun run;
    TPrinter printer(QStringList{}, QString());
    const struct
    {
        const char *form;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        const Qt::WindowFlags flags = c.make()->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowContextHelpButtonHint));
    }
}
