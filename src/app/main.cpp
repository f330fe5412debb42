// The program: the main window is the start-up object; its load sequence runs the start dialog
// and the first-run settings, then the event loop runs until a shutdown path ends it.
#include "app/program_state.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "core/shared_state.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    calvex::Init_Edition();
    QApplication::setApplicationName(calvex::EditionStrings.ProductName);
    // The program ends through its own shutdown paths, never because a window was hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    calvex::platform::InstallQtServices();
    calvex::platform::InstallQtPrintServices();
    // Help opens in the program's own window, not in whatever the desktop has for HTML.
    calvex::platform::services().help = &calvex::Help_Window();
    calvex::Install_Hooks();

    calvex::FormMain window;
    calvex::form_main::MDIForm_Load(window);
    if (calvex::ProgramEnded)
        return 0;
    return app.exec();
}
