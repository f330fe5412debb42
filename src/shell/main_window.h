// The main window form_main: a multiple-document window with the program's menu bar and the
// ToolBar strip. It mirrors the program-wide menu and tool-bar state (core/command_state.h).
// Menus hidden at design are never put on screen; their commands stay callable.
#pragma once

#include "core/command_state.h"
#include "dialogs/window_holder.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <optional>

class QAction;
class QLineEdit;
class QMdiArea;
class QMenu;
class QToolButton;
class QWidget;

namespace calvex {

// ---- the window -------------------------------------------------------------------------------
class FormMain final : public QMainWindow, public CommandStateView {
    Q_OBJECT
public:
    explicit FormMain(QWidget* parent = nullptr);
    ~FormMain() override;

    QMdiArea* MdiArea() const { return mdi_; }
    // The on-screen action of a displayed item; nullptr for hidden items and separators' menus.
    QAction* Action(Mnu item) const;
    QMenu* TopMenu(Mnu item) const;
    // The button of the visible strip; nullptr for the buttons below it.
    QToolButton* ToolButton(Tb button) const;
    QWidget* ToolBarWindow() const { return toolWindow_; }
    // The hidden text box that takes the focus so that no button keeps it.
    QLineEdit* Text1() const { return text1_; }

    // Shows the ToolBar strip (start-up).
    void ShowToolBar();
    // Whether the window with its menus, tool bar and child windows takes input.
    void SetInputEnabled(bool enabled);
    bool InputEnabled() const;
    // Mirrors the program-wide state into the widgets.
    void RefreshMenu(Mnu item) override;
    void RefreshTool(Tb button) override;
    void RefreshAll() override;
    void RefreshCaption(const QString& caption) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();

    QMdiArea* mdi_ = nullptr;
    QWidget* toolWindow_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QAction* actions_[kMenuItemCount] = {};
    QMenu* menus_[kMenuItemCount] = {};
    QToolButton* buttons_[kToolButtonCount] = {};
};

// The main window of the run, or nullptr while none exists.
FormMain* MainWindow();


} // namespace calvex
