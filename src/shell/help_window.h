// form_Help: the help document of the current language (an HTML file in the application folder)
// in a window of its own, beside the main window. It stands in for the desktop's help system, so
// help needs no browser.
#pragma once

#include "platform/platform.h"

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace calvex {

class FormHelp final : public QDialog {
    Q_OBJECT
public:
    explicit FormHelp(QWidget* parent = nullptr);
    // Shows the document; false when the file cannot be read.
    bool Show_File(const QString& path);

    QTextBrowser* Txt_Help = nullptr;
};

// The help service of the program: opens the help file in form_Help (one window, reused).
platform::HelpViewer& Help_Window();

// Start-of-run state: the help window unloaded.
void Reset_HelpWindow();

} // namespace calvex
