/*
 * Keeps the main window in a QPointer, which reads nullptr once the window is deleted.
 */
#include "dialogs/window_holder.h"

namespace calvex {

namespace {
QPointer<QWidget> g_mainWindow;
} // namespace

QWidget* MainWindowWidget() { return g_mainWindow.data(); }
void Set_MainWindowWidget(QWidget* window) { g_mainWindow = window; }

} // namespace calvex
