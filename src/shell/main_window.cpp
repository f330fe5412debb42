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
#include <QPainter>
#include <QPainterPath>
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
bool validMenu(Mnu m) { return idx(m) >= 0 && idx(m) < kMenuItemCount; }
bool validTool(Tb b) { return idx(b) >= 0 && idx(b) < kToolButtonCount; }

// ---- button pictures --------------------------------------------------------------------------

// Small pictures for the tool-bar buttons, drawn on a 48-pixel grid.
QIcon ToolIcon(Tb b)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 48);
    const QColor navy(0, 0, 128);
    const QColor paper(250, 250, 245);
    p.setPen(QPen(ink, 2));
    auto sheet = [&](QColor fill = QColor(250, 250, 245)) {
        p.setBrush(fill);
        p.drawRect(QRectF(12, 6, 24, 34));
    };
    switch (b) {
    case Tb::Cmd_Open: {
        p.setBrush(QColor(232, 190, 70));
        p.drawRect(QRectF(5, 14, 34, 26));
        p.setBrush(QColor(250, 214, 100));
        QPainterPath lid;
        lid.moveTo(5, 40);
        lid.lineTo(12, 22);
        lid.lineTo(44, 22);
        lid.lineTo(39, 40);
        lid.closeSubpath();
        p.drawPath(lid);
        break;
    }
    case Tb::Cmd_Print:
        p.setBrush(paper);
        p.drawRect(QRectF(14, 5, 20, 14));
        p.setBrush(QColor(150, 150, 160));
        p.drawRoundedRect(QRectF(6, 18, 36, 16), 3, 3);
        p.setBrush(paper);
        p.drawRect(QRectF(14, 30, 20, 13));
        break;
    case Tb::Cmd_EdiConf:
        sheet();
        p.setPen(QPen(QColor(200, 120, 20), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 34), QPointF(40, 12));
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(17, 38), QPointF(20, 34));
        break;
    case Tb::Cmd_VieConf:
        sheet();
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(26, 24), 8, 8);
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(32, 30), QPointF(41, 40));
        break;
    case Tb::Cmd_VieInp: {
        p.setBrush(QColor(20, 30, 20));
        p.drawRect(QRectF(4, 12, 40, 24));
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(90, 240, 90));
        p.drawText(QRectF(4, 12, 40, 24), Qt::AlignCenter, QStringLiteral("88"));
        break;
    }
    case Tb::Cmd_VieInOut:
        p.setPen(QPen(navy, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 16), QPointF(38, 16));
        p.drawLine(QPointF(30, 9), QPointF(38, 16));
        p.drawLine(QPointF(30, 23), QPointF(38, 16));
        p.setPen(QPen(QColor(170, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(42, 34), QPointF(10, 34));
        p.drawLine(QPointF(18, 27), QPointF(10, 34));
        p.drawLine(QPointF(18, 41), QPointF(10, 34));
        break;
    case Tb::Cmd_VieGau:
        p.setBrush(paper);
        p.drawPie(QRectF(4, 8, 40, 40), 0, 180 * 16);
        p.setPen(QPen(QColor(170, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 28), QPointF(36, 14));
        break;
    case Tb::Cmd_VieBarg:
        p.setBrush(navy);
        p.drawRect(QRectF(7, 26, 8, 16));
        p.setBrush(QColor(40, 140, 60));
        p.drawRect(QRectF(20, 12, 8, 30));
        p.setBrush(QColor(200, 120, 20));
        p.drawRect(QRectF(33, 20, 8, 22));
        break;
    case Tb::Cmd_VieSenS:
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(14, 3, 20, 42), 5, 5);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(QPointF(24, 12), 5, 5);
        p.setBrush(QColor(230, 200, 40));
        p.drawEllipse(QPointF(24, 24), 5, 5);
        p.setBrush(QColor(40, 190, 70));
        p.drawEllipse(QPointF(24, 36), 5, 5);
        break;
    case Tb::Cmd_VieLinp: {
        p.setBrush(paper);
        p.drawRect(QRectF(5, 6, 38, 36));
        QPainterPath trace;
        trace.moveTo(8, 30);
        trace.lineTo(15, 22);
        trace.lineTo(21, 27);
        trace.lineTo(28, 13);
        trace.lineTo(34, 20);
        trace.lineTo(40, 16);
        p.setPen(QPen(QColor(170, 30, 30), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(trace);
        break;
    }
    case Tb::Cmd_InstrCal: {
        p.setBrush(QColor(225, 225, 230));
        p.drawRoundedRect(QRectF(6, 6, 36, 36), 4, 4);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(navy);
        p.drawText(QRectF(6, 6, 36, 36), Qt::AlignCenter, QStringLiteral("mA"));
        break;
    }
    case Tb::Cmd_FieldCal2:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(170, 30, 30), 3));
        p.drawEllipse(QPointF(24, 24), 16, 16);
        p.drawEllipse(QPointF(24, 24), 8, 8);
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(24, 2), QPointF(24, 46));
        p.drawLine(QPointF(2, 24), QPointF(46, 24));
        break;
    case Tb::Cmd_Misc: {
        p.setBrush(QColor(150, 150, 160));
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(24, 24);
            t.rotate(i * 45.0);
            gear.addPolygon(t.map(QPolygonF(QRectF(-4, -20, 8, 10))));
        }
        gear.addEllipse(QPointF(24, 24), 14, 14);
        gear.setFillRule(Qt::WindingFill);
        p.drawPath(gear.simplified());
        p.setBrush(paper);
        p.drawEllipse(QPointF(24, 24), 5, 5);
        break;
    }
    case Tb::Cmd_Help: {
        p.setBrush(navy);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(24, 24), 20, 20);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(28);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(4, 4, 40, 40), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Tb::Cmd_Exit:
        p.setBrush(QColor(140, 90, 50));
        p.drawRect(QRectF(10, 4, 22, 40));
        p.setPen(QPen(QColor(170, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 24), QPointF(45, 24));
        p.drawLine(QPointF(38, 17), QPointF(45, 24));
        p.drawLine(QPointF(38, 31), QPointF(45, 24));
        break;
    default:
        break;
    }
    p.end();
    return QIcon(pm);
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
        if (d.parent == item) {
            QMenu* menu = bar->addMenu(QString());
            menu->setObjectName(QLatin1String(d.name));
            menus_[i] = menu;
            actions_[i] = menu->menuAction();
            continue;
        }
        QMenu* menu = menus_[idx(d.parent)];
        if (!menu)
            continue;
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
    for (int i = 0; i < kStripButtonCount; ++i) {
        const Tb b = static_cast<Tb>(i);
        auto* button = new QToolButton(panel);
        button->setObjectName(QLatin1String(ToolDef(static_cast<Tb>(i)).name));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(Twips(ToolDef(static_cast<Tb>(i)).leftTwips), Twips(kToolButtonTopTwips), px, px);
        button->setIcon(ToolIcon(b));
        button->setIconSize(QSize(px - 6, px - 6));
        connect(button, &QToolButton::clicked, this, [b] { ToolBar::Click(b); });
        buttons_[i] = button;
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
    bar->hide();
}

void FormMain::ShowToolBar() { toolWindow_->show(); }

void FormMain::SetInputEnabled(bool enabled)
{
    menuBar()->setEnabled(enabled);
    toolWindow_->setEnabled(enabled);
    mdi_->setEnabled(enabled);
}

bool FormMain::InputEnabled() const { return mdi_->isEnabled(); }

void FormMain::RefreshMenu(Mnu item)
{
    QAction* a = Action(item);
    if (!a)
        return;
    a->setText(Menu_Caption(item));
    a->setEnabled(Menu_Enabled(item) && form_main::Menu_CommandAvailable(item));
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
    // Closing the main window ends the program without a question (query-unload, unload).
    event->accept();
    if (!ProgramEnded)
        form_main::MDIForm_QueryUnload();
}

} // namespace calvex
