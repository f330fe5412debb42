#include "shell/main_window.h"

#include "platform/platform.h"
#include "shell/commands.h"
#include "shell/dialog_parts.h"
#include "shell/language.h"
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

using M = Mnu;

// The menu tree at design time: name, the menu it belongs to, design caption, shown.
constexpr MenuItemDef kMenuDefs[kMenuItemCount] = {
    {"mnuFil", M::mnuFil, "&File", true},
    {"mnuFilOpe", M::mnuFil, "&Open", true},
    {"mnuFilSav", M::mnuFil, "&Save", true},
    {"mnuFilSas", M::mnuFil, "Save &As", true},
    {"mnuFilExp", M::mnuFil, "&Export to database", true},
    {"mnuFilSep1", M::mnuFil, "-", true},
    {"mnuFilExi", M::mnuFil, "E&xit", true},
    {"mnuPolyFil", M::mnuPolyFil, "&File", false},
    {"mnuPolyFilOpe", M::mnuPolyFil, "&Open", false},
    {"mnuPolyFilSav", M::mnuPolyFil, "&Save", false},
    {"mnuPolyFilSas", M::mnuPolyFil, "Save &As", false},
    {"mnuPolyFilExi", M::mnuPolyFil, "E&xit", false},
    {"mnuCon", M::mnuCon, "&Configuration", true},
    {"mnuConEdi", M::mnuCon, "&Edit Configuration", true},
    {"mnuConVie", M::mnuCon, "&View Configuration", true},
    {"mnuConTxt", M::mnuCon, "Edit &Transmitter text", false},
    {"mnuVie", M::mnuVie, "&View", true},
    {"mnuVieInp", M::mnuVie, "&Input Signal Jumbo", true},
    {"mnuVieOut", M::mnuVie, "Input and &Output Signals", true},
    {"mnuVieGau", M::mnuVie, "&Gauge", true},
    {"mnuVieLin", M::mnuVie, "&Lineprinter", true},
    {"mnuVieBar", M::mnuVie, "&Bargraph", true},
    {"mnuVieSen", M::mnuVie, "&Sensor Status", true},
    {"mnuLog", M::mnuLog, "&Log", false},
    {"mnuLogInp", M::mnuLog, "&Input", false},
    {"mnuPri", M::mnuPri, "&Print", true},
    {"mnuPriTra", M::mnuPri, "Configuration in &Transmitter", true},
    {"mnuPriLTr", M::mnuPri, "&Label Transmitter configuration", true},
    {"mnuPriSep1", M::mnuPri, "-", true},
    {"mnuPriPC", M::mnuPri, "Configuration in &PC", true},
    {"mnuPriLPC", M::mnuPri, "L&abel PC configuration", true},
    {"mnuPriSep2", M::mnuPri, "-", true},
    {"mnuPriDisplay", M::mnuPri, "Print labels for display", true},
    {"mnuFieldCal", M::mnuFieldCal, "Field &Calibration", false},
    {"mnuFieldCalOne", M::mnuFieldCal, "&One Point", false},
    {"mnuFieldCalTwo", M::mnuFieldCal, "&Two Points", false},
    {"mnuOpt", M::mnuOpt, "&Miscellaneous", true},
    {"mnuMisSet", M::mnuOpt, "&Settings", true},
    {"mnuMisTem", M::mnuOpt, "&Temperature unit", false},
    {"mnuMisTemC", M::mnuMisTem, "\u00B0&C", false},
    {"mnuMisTemF", M::mnuMisTem, "\u00B0&F", false},
    {"mnuOptMai", M::mnuOpt, "&Main Power Frequency", false},
    {"mnuOptMai50h", M::mnuOptMai, "&50 Hz", false},
    {"mnuOptMai60h", M::mnuOptMai, "&60 Hz", false},
    {"mnuOptSer", M::mnuOpt, "&Serial Port", false},
    {"mnuOptSerNon", M::mnuOptSer, "&None", false},
    {"mnuOptSerCo1", M::mnuOptSer, "Comm &1", false},
    {"mnuOptSerCo2", M::mnuOptSer, "Comm &2", false},
    {"mnuOptSerCo3", M::mnuOptSer, "Comm &3", false},
    {"mnuOptSerCo4", M::mnuOptSer, "Comm &4", false},
    {"mnuOptSerCo5", M::mnuOptSer, "Comm &5", false},
    {"mnuOptSerCo6", M::mnuOptSer, "Comm &6", false},
    {"mnuOptFor", M::mnuOpt, "&Force output", true},
    {"mnuOptLang", M::mnuOpt, "Change &Language", false},
    {"mnuOptLangLang(0)", M::mnuOptLang, "&English", false},
    {"mnuOptLangLang(1)", M::mnuOptLang, "&Swedish", false},
    {"mnuOptLangLang(2)", M::mnuOptLang, "&German", false},
    {"mnuOptLangLang(3)", M::mnuOptLang, "&Danish", false},
    {"mnuOptLangLang(4)", M::mnuOptLang, "&Finnish", false},
    {"mnuOptLangLang(5)", M::mnuOptLang, "F&rench", false},
    {"mnuOptLangLang(6)", M::mnuOptLang, "Gree&k", false},
    {"mnuOptLangLang(7)", M::mnuOptLang, "D&utch", false},
    {"mnuOptLangLang(8)", M::mnuOptLang, "&Italian", false},
    {"mnuOptLangLang(9)", M::mnuOptLang, "&Norwegian", false},
    {"mnuOptLangLang(10)", M::mnuOptLang, "&Portuguese", false},
    {"mnuOptLangLang(11)", M::mnuOptLang, "Sp&Anish", false},
    {"mnuOptLangLang(12)", M::mnuOptLang, "&Other", false},
    {"mnuMisFieldCal", M::mnuOpt, "Field calibration", true},
    {"mnuOptPas", M::mnuOpt, "Change &Password", true},
    {"mnuOptCal", M::mnuOpt, "Fundamental &Calibration", true},
    {"mnuWin", M::mnuWin, "&Window", false},
    {"mnuHel", M::mnuHel, "&Help", true},
    {"mnuHelCon", M::mnuHel, "&Contents", true},
    {"mnuHelSep1", M::mnuHel, "-", true},
    {"mnuHelAbo", M::mnuHel, "&About", true},
};

constexpr ToolButtonDef kToolDefs[kToolButtonCount] = {
    {"Cmd_Open", 105},     {"Cmd_Print", 525},     {"Cmd_EdiConf", 1050},  {"Cmd_VieConf", 1470},
    {"Cmd_VieInp", 1995},  {"Cmd_VieInOut", 2415}, {"Cmd_VieGau", 2835},   {"Cmd_VieBarg", 3255},
    {"Cmd_VieSenS", 3675}, {"Cmd_VieLinp", 4200},  {"Cmd_InstrCal", 4725}, {"Cmd_FieldCal2", 5145},
    {"Cmd_Misc", 5670},    {"Cmd_Help", 6195},     {"Cmd_Exit", 6720},     {"Cmd_Save", -1},
    {"Cmd_Export", -1},    {"Cmd_LogInp", -1},     {"Cmd_BasicCal", -1},
};

constexpr int kToolBarHeightTwips = 550;
constexpr int kToolButtonTwips = 450;
constexpr int kToolButtonTopTwips = 60;

struct MenuState {
    QString caption;
    bool enabled = true;
    bool checked = false;
};
struct ToolState {
    bool enabled = true;
    QString toolTip;
};

std::array<MenuState, kMenuItemCount> g_menu;
std::array<ToolState, kToolButtonCount> g_tool;
std::array<unsigned, kToolButtonCount> g_toolChanges{};
QString g_caption;
FormMain* g_window = nullptr;

int idx(Mnu m) { return static_cast<int>(m); }
int idx(Tb b) { return static_cast<int>(b); }
bool validMenu(Mnu m) { return idx(m) >= 0 && idx(m) < kMenuItemCount; }
bool validTool(Tb b) { return idx(b) >= 0 && idx(b) < kToolButtonCount; }

void designState()
{
    for (int i = 0; i < kMenuItemCount; ++i) {
        g_menu[static_cast<std::size_t>(i)] = MenuState{QString::fromUtf8(kMenuDefs[i].designCaption), true, false};
    }
    // Disabled at design: the field-calibration menu; the save and PC print items until the
    // configuration editor opens.
    for (Mnu m : {M::mnuFieldCal, M::mnuFilSav, M::mnuFilSas, M::mnuPriPC, M::mnuPriLPC})
        g_menu[static_cast<std::size_t>(idx(m))].enabled = false;
    for (ToolState& t : g_tool)
        t = ToolState{};
    g_tool[static_cast<std::size_t>(idx(Tb::Cmd_Save))].enabled = false;
}

struct DesignStateInit {
    DesignStateInit() { designState(); }
} g_designStateInit;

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

static_assert(sizeof(kMenuDefs) / sizeof(kMenuDefs[0]) == kMenuItemCount);

std::int16_t ToolbarOff = 0;

// ---- menu model -------------------------------------------------------------------------------

const MenuItemDef& MenuDef(Mnu item)
{
    return kMenuDefs[validMenu(item) ? idx(item) : 0];
}

std::optional<Mnu> MenuByName(const QString& name)
{
    for (int i = 0; i < kMenuItemCount; ++i) {
        if (name == QLatin1String(kMenuDefs[i].name))
            return static_cast<Mnu>(i);
    }
    return std::nullopt;
}

std::optional<Mnu> LanguageMenuItem(int index)
{
    if (index < 0 || index > 12)
        return std::nullopt;
    return static_cast<Mnu>(idx(M::mnuOptLangLang0) + index);
}

std::optional<Mnu> SerialMenuItem(int port)
{
    if (port < 0 || port > 6)
        return std::nullopt;
    return static_cast<Mnu>(idx(M::mnuOptSerNon) + port);
}

QString Menu_Caption(Mnu item) { return validMenu(item) ? g_menu[static_cast<std::size_t>(idx(item))].caption : QString(); }
bool Menu_Enabled(Mnu item) { return validMenu(item) && g_menu[static_cast<std::size_t>(idx(item))].enabled; }
bool Menu_Checked(Mnu item) { return validMenu(item) && g_menu[static_cast<std::size_t>(idx(item))].checked; }

bool Menu_Displayed(Mnu item)
{
    if (!validMenu(item))
        return false;
    for (int guard = 0; guard < 4; ++guard) {
        const MenuItemDef& d = kMenuDefs[idx(item)];
        if (!d.shownAtDesign)
            return false;
        if (d.parent == item)
            return true;
        item = d.parent;
    }
    return true;
}

void Set_MenuCaption(Mnu item, const QString& caption)
{
    if (!validMenu(item))
        return;
    g_menu[static_cast<std::size_t>(idx(item))].caption = caption;
    if (g_window)
        g_window->RefreshMenu(item);
}

void Set_MenuEnabled(Mnu item, bool enabled)
{
    if (!validMenu(item))
        return;
    g_menu[static_cast<std::size_t>(idx(item))].enabled = enabled;
    if (g_window)
        g_window->RefreshMenu(item);
}

void Set_MenuChecked(Mnu item, bool checked)
{
    if (!validMenu(item))
        return;
    g_menu[static_cast<std::size_t>(idx(item))].checked = checked;
    if (g_window)
        g_window->RefreshMenu(item);
}

// ---- tool-bar model ---------------------------------------------------------------------------

const ToolButtonDef& ToolDef(Tb button) { return kToolDefs[validTool(button) ? idx(button) : 0]; }

std::optional<Tb> ToolByName(const QString& name)
{
    for (int i = 0; i < kToolButtonCount; ++i) {
        if (name == QLatin1String(kToolDefs[i].name))
            return static_cast<Tb>(i);
    }
    return std::nullopt;
}

bool Tool_Enabled(Tb button) { return validTool(button) && g_tool[static_cast<std::size_t>(idx(button))].enabled; }
QString Tool_ToolTip(Tb button) { return validTool(button) ? g_tool[static_cast<std::size_t>(idx(button))].toolTip : QString(); }

void Set_ToolEnabled(Tb button, bool enabled)
{
    if (!validTool(button))
        return;
    g_tool[static_cast<std::size_t>(idx(button))].enabled = enabled;
    ++g_toolChanges[static_cast<std::size_t>(idx(button))];
    if (g_window)
        g_window->RefreshTool(button);
}

unsigned Tool_EnabledChanges(Tb button)
{
    return validTool(button) ? g_toolChanges[static_cast<std::size_t>(idx(button))] : 0;
}

void Set_ToolTipText(Tb button, const QString& tip)
{
    if (!validTool(button))
        return;
    g_tool[static_cast<std::size_t>(idx(button))].toolTip = tip;
    if (g_window)
        g_window->RefreshTool(button);
}

// ---- tool-bar wait and pointer ----------------------------------------------------------------

namespace form_main {

std::int16_t WaitTicks = 0;

namespace {
bool g_timerMainRunning = false;
std::int64_t g_timerMainStart = 0;
} // namespace

void SetToolbarOff()
{
    ToolbarOff = -1;
    WaitTicks = 1;
    g_timerMainRunning = false;
}

void TimerMain_Timer()
{
    if (WaitTicks != 0) {
        --WaitTicks;
        if (WaitTicks == 0)
            g_timerMainRunning = false;
    }
}

void WaitToolbarOn()
{
    // TimerMain runs on the program's monotonic clock, so the wait follows the clock that
    // tests replace; between rounds of event processing the thread sleeps briefly.
    g_timerMainRunning = true;
    g_timerMainStart = platform::NowMs();
    std::int64_t ticksDone = 0;
    long passes = 0;
    while (WaitTicks != 0) {
        platform::DoEvents();
        ++passes;
        if (passes > 1'000'000) {
            WaitTicks = 0;
            g_timerMainRunning = false;
            break;
        }
        if (g_timerMainRunning) {
            const std::int64_t due = (platform::NowMs() - g_timerMainStart) / kTimerMainIntervalMs;
            while (ticksDone < due && g_timerMainRunning) {
                ++ticksDone;
                TimerMain_Timer();
            }
        }
        if (WaitTicks != 0)
            platform::SleepMs(1);
    }
    ToolbarOff = 0;
}

void SetMouseTo0()
{
    // The pointer may have been set busy more than once; a few rounds bring it back.
    for (int i = 0; i < 16 && platform::services().cursor->IsBusy(); ++i)
        platform::SetBusy(false);
}

void SetCaption(const QString& caption)
{
    g_caption = caption;
    if (g_window)
        g_window->setWindowTitle(caption);
}

QString Caption() { return g_caption; }

} // namespace form_main

void Reset_MainWindowState()
{
    designState();
    ToolbarOff = 0;
    form_main::WaitTicks = 0;
    form_main::g_timerMainRunning = false;
    g_caption.clear();
    if (g_window)
        g_window->RefreshAll();
}

// ---- the window -------------------------------------------------------------------------------

namespace {

// Captions, check marks and tool tips sent by the language loader go into the program-wide
// state, which the window mirrors.
class ModelTextSink final : public MenuTextSink, public ToolTipSink {
public:
    void SetMenuCaption(const QString& menuItem, const QString& caption) override
    {
        if (const auto m = MenuByName(menuItem))
            Set_MenuCaption(*m, caption);
    }
    void SetLanguageChecked(int index, bool checked) override
    {
        if (const auto m = LanguageMenuItem(index))
            Set_MenuChecked(*m, checked);
    }
    void SetToolTip(const QString& button, const QString& tip) override
    {
        if (const auto b = ToolByName(button))
            Set_ToolTipText(*b, tip);
    }
};

ModelTextSink g_textSink;

} // namespace

void Install_MainWindowSinks()
{
    Set_MenuTextSink(&g_textSink);
    Set_ToolTipSink(&g_textSink);
}

FormMain::FormMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form_main"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(mdi_);
    buildMenus();
    buildToolBar();
    g_window = this;
    Install_MainWindowSinks();
    RefreshAll();
    setWindowTitle(g_caption);
    resize(800, 600);
}

FormMain::~FormMain()
{
    if (g_window == this)
        g_window = nullptr;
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
        const MenuItemDef& d = kMenuDefs[i];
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
        button->setObjectName(QLatin1String(kToolDefs[i].name));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::TabFocus);
        button->setGeometry(Twips(kToolDefs[i].leftTwips), Twips(kToolButtonTopTwips), px, px);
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
    const MenuState& s = g_menu[static_cast<std::size_t>(idx(item))];
    a->setText(s.caption);
    a->setEnabled(s.enabled && form_main::Menu_CommandAvailable(item));
    a->setCheckable(s.checked);
    a->setChecked(s.checked);
}

void FormMain::RefreshTool(Tb button)
{
    QToolButton* w = ToolButton(button);
    if (!w)
        return;
    const ToolState& s = g_tool[static_cast<std::size_t>(idx(button))];
    w->setEnabled(s.enabled && ToolBar::Command_Available(button));
    // Tool tips come from language files: text that looks like markup is shown as written.
    w->setToolTip(Plain_ToolTip(s.toolTip));
}

void FormMain::RefreshAll()
{
    for (int i = 0; i < kMenuItemCount; ++i)
        RefreshMenu(static_cast<Mnu>(i));
    for (int i = 0; i < kToolButtonCount; ++i)
        RefreshTool(static_cast<Tb>(i));
    setWindowTitle(g_caption);
}

void FormMain::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program without a question (query-unload, unload).
    event->accept();
    if (!ProgramEnded)
        form_main::MDIForm_QueryUnload();
}

} // namespace calvex
