#include "mainwindow/main_window.h"
#include "platform/application.h"
#include "platform/help.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    return RunProgram([] {
        TForm1 *form = nullptr;
        try {
            form = new TForm1();
        } catch (const std::exception &e) {
            // The window could not be made: the report is shown and the program ends.
            ShowException(e);
            return 1;
        }
        std::unique_ptr<TForm1> owner(form);
        if (form->Closed())
            return 0;
        SetHelpFile(QStringLiteral("tagora.html"));
        form->show();
        return form->Closed() ? 0 : TApplication::exec();
    });
}
