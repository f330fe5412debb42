/*
 * Builds the main window from the menu and tool-bar tables and mirrors the program-wide command
 * state into its widgets. The constructor builds the menus and the tool-bar strip, then registers
 * the window both as the run's main window and as the command-state view, then refreshes
 * everything. The destructor undoes the registration only while it is still the registered window.
 * Menu actions and strip buttons forward their clicks to form_main::Menu_Click and ToolBar::Click.
 * RefreshMenu and RefreshTool enable a widget only when its state flag and its command's
 * availability both allow it.
 */
#include "shell/main_window.h"

#include "platform/platform.h"
#include "shell/commands.h"
#include "dialogs/dialog_parts.h"
#include "core/language.h"
#include "shell/startup.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <array>

namespace calvex {

namespace {

constexpr int kToolBarHeightTwips = 550;
constexpr int kToolButtonTwips = 450;
constexpr int kToolButtonTopTwips = 60;

FormMain* g_window = nullptr;

int idx(Mnu m) { return static_cast<int>(m); }
int idx(Tb b) { return static_cast<int>(b); }
// These guard the actions_, menus_ and buttons_ arrays, which hold kMenuItemCount and
// kToolButtonCount entries.
bool validMenu(Mnu m) { return idx(m) >= 0 && idx(m) < kMenuItemCount; }
bool validTool(Tb b) { return idx(b) >= 0 && idx(b) < kToolButtonCount; }

// ---- button pictures --------------------------------------------------------------------------

// The picture of a tool-bar button, drawn to scale from the program's resources.
QIcon ToolIcon(Tb b)
{
    const char* icon = ToolDef(b).icon;
    // An entry with no icon name gets an empty icon; a name such as "x" maps to ":/icons/x.svg".
    return icon ? QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))) : QIcon();
}

} // namespace

// ---- the window -------------------------------------------------------------------------------

FormMain::FormMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form_main"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(mdi_);
    buildMenus();
    buildToolBar();
    g_window = this;
    Set_MainWindowWidget(this);
    Install_MainWindowSinks();
    Set_CommandStateView(this);
    RefreshAll();
    setWindowTitle(form_main::Caption());
    resize(800, 600);
}

FormMain::~FormMain()
{
    // Another window registered later is left in place.
    if (g_window == this) {
        g_window = nullptr;
        Set_CommandStateView(nullptr);
    }
}

FormMain* MainWindow() { return g_window; }

QAction* FormMain::Action(Mnu item) const { return validMenu(item) ? actions_[idx(item)] : nullptr; }
QMenu* FormMain::TopMenu(Mnu item) const { return validMenu(item) ? menus_[idx(item)] : nullptr; }
QToolButton* FormMain::ToolButton(Tb button) const { return validTool(button) ? buttons_[idx(button)] : nullptr; }

void FormMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    for (int i = 0; i < kMenuItemCount; ++i) {
        const Mnu item = static_cast<Mnu>(i);
        const MenuItemDef& d = MenuDef(static_cast<Mnu>(i));
        // Items hidden at design never reach the screen: they get no widget at all.
        if (!Menu_Displayed(item))
            continue;
        // An item that is its own parent is a top-level menu. Its menu action is stored so that
        // RefreshMenu can set the menu's title.
        if (d.parent == item) {
            QMenu* menu = bar->addMenu(QString());
            menu->setObjectName(QLatin1String(d.name));
            menus_[i] = menu;
            actions_[i] = menu->menuAction();
            continue;
        }
        // A parent with a higher index or a hidden parent has no menu yet, so its children are
        // dropped.
        QMenu* menu = menus_[idx(d.parent)];
        if (!menu)
            continue;
        // A design caption of "-" becomes a separator with no stored action, so Action returns
        // nullptr for it.
        if (QLatin1String(d.designCaption) == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(d.name));
        connect(a, &QAction::triggered, this, [item] { form_main::Menu_Click(item); });
        actions_[i] = a;
    }
}

void FormMain::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    auto* panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("Pnl_Tool"));
    panel->setFixedHeight(Twips(kToolBarHeightTwips));
    const int px = Twips(kToolButtonTwips);
    int right = 0;
    // Only strip buttons get widgets; the slots from kStripButtonCount upward stay nullptr.
    for (int i = 0; i < kStripButtonCount; ++i) {
        const Tb b = static_cast<Tb>(i);
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(ToolDef(static_cast<Tb>(i)).name));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(Twips(ToolDef(static_cast<Tb>(i)).leftTwips), Twips(kToolButtonTopTwips), px, px);
        button->setIcon(ToolIcon(b));
        // The icon is 6 pixels smaller than the button on each side.
        button->setIconSize(QSize(px - 6, px - 6));
        connect(button, &QToolButton::clicked, this, [b] { ToolBar::Click(b); });
        buttons_[i] = button;
        // The rightmost button edge places Text1 and sets the panel's minimum width, right plus 8.
        right = std::max(right, button->geometry().right());
    }
    // Takes the focus after some commands; it has no size, so it never shows.
    text1_ = new QLineEdit(panel);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(right + 2, 0, 0, 0);
    text1_->setFrame(false);
    panel->setMinimumWidth(right + 8);
    bar->addWidget(panel);
    addToolBar(Qt::TopToolBarArea, bar);
    toolWindow_ = bar;
    // The strip stays hidden until ShowToolBar is called.
    bar->hide();
}

void FormMain::ShowToolBar() { toolWindow_->show(); }

void FormMain::SetInputEnabled(bool enabled)
{
    menuBar()->setEnabled(enabled);
    toolWindow_->setEnabled(enabled);
    mdi_->setEnabled(enabled);
}

// Only the MDI area is queried; SetInputEnabled sets it together with the menu bar and the tool
// bar.
bool FormMain::InputEnabled() const { return mdi_->isEnabled(); }

void FormMain::RefreshMenu(Mnu item)
{
    QAction* a = Action(item);
    if (!a)
        return;
    a->setText(Menu_Caption(item));
    a->setEnabled(Menu_Enabled(item) && form_main::Menu_CommandAvailable(item));
    // An item is checkable only while it is checked, so an unchecked item shows no check mark.
    a->setCheckable(Menu_Checked(item));
    a->setChecked(Menu_Checked(item));
}

void FormMain::RefreshTool(Tb button)
{
    QToolButton* w = ToolButton(button);
    if (!w)
        return;
    w->setEnabled(Tool_Enabled(button) && ToolBar::Command_Available(button));
    // Tool tips come from language files: text that looks like markup is shown as written.
    w->setToolTip(Plain_ToolTip(Tool_ToolTip(button)));
}

void FormMain::RefreshAll()
{
    for (int i = 0; i < kMenuItemCount; ++i)
        RefreshMenu(static_cast<Mnu>(i));
    for (int i = 0; i < kToolButtonCount; ++i)
        RefreshTool(static_cast<Tb>(i));
    setWindowTitle(form_main::Caption());
}

void FormMain::RefreshCaption(const QString& caption) { setWindowTitle(caption); }

void FormMain::closeEvent(QCloseEvent* event)
{
    // Closing the main window is the way out of File > Exit: unsaved changes are offered for
    // saving first, and the window stays open when the user chooses to stay.
    if (!ProgramEnded && !form_main::MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace calvex
