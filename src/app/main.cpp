#include "app/program_state.h"
#include "platform/platform.h"
#include "shell/shared_state.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    calvex::platform::InstallQtServices();
    calvex::Install_Hooks();
    calvex::Init_Edition();
    calvex::platform::SetDefaultCaption(calvex::EditionStrings.ProductName);
    QApplication::setApplicationName(calvex::EditionStrings.ProductName);

    QMainWindow window;
    window.setWindowTitle(calvex::EditionStrings.ProductName);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
