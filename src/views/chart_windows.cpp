/*
 * Runs the chart recorder's windows: a settings dialog that stores the log and chart settings and
 * opens the chart, a chart window that samples the transmitter on a timer, and a modal dialog that
 * changes a running chart's paper speed, interval and input range. Each sample goes into
 * ChartModel, whose result drives the scroll bar, the redraw of the 100-segment window through
 * Chart_Frame and ChartWidget, one log line and the last-values panel. Toggle_ViewLineprinter
 * starts the sequence: it locks the other view commands and shows the settings dialog. The
 * dialog's OK hands the lock to the chart through LiveViewOpen and calls Form_Load, and the lock
 * is released by either window's Form_Unload. The unloaded_ flags make each Form_Unload run once,
 * and ChartStopped makes sample updates do nothing once the chart has closed.
 */
#include "views/chart_windows.h"
#include "link/exchange_guard.h"

#include "core/command_locks.h"
#include "core/command_state.h"
#include "core/display_format.h"
#include "core/settings.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/live_values.h"
#include "platform/platform.h"
#include "views/live_reads.h"
#include "views/live_view.h"
#include "views/live_view_logic.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

namespace calvex {

namespace {

// Builds a plain-text label placed in twips; plain text keeps unit and time strings from being
// read as rich text.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(align);
    l->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return l;
}

// Sizes a window in twips and centres it on the primary screen, raised by 500 twips; without a
// primary screen it keeps only the size.
void PlaceAboveCentre(QWidget* w, int widthTwips, int heightTwips)
{
    w->resize(Twips(widthTwips), Twips(heightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        w->move(r.x() + (r.width() - w->width()) / 2, r.y() + (r.height() - w->height()) / 2 - Twips(500));
    }
}

// Time of day and date as the system writes them.
QString TimeOfDay(const QDateTime& now)
{
    // The locale's long time format with every 't' (the time-zone field) removed, the double space
    // this can leave collapsed, and the ends trimmed, so the text ends at the seconds.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t')).replace(QStringLiteral("  "), QStringLiteral(" "));
    return QLocale().toString(now.time(), format.trimmed());
}

// The time labels under the chart, in twips: the newest (label 0) ends at the chart's right
// edge, labels 1 to 4 stand centred under their grid lines, the oldest (label 5) starts at the
// window's left edge.
constexpr int kTimeTop = 4935, kTimeHeight = 435;
// The right end of label 0, in twips, and the centres of labels 1 to 4. The distances are 8415 -
// 6675 = 1740 to the first centre, then 1680, 1575 and 1680 between centres, and 1740 from the
// last centre to the left edge.
constexpr int kTimeRight = 8415;
constexpr int kTimeCentres[4] = {6675, 4995, 3420, 1740};
// Pixels kept free between the texts of two neighbouring labels.
constexpr int kTimeGap = 6;

// The widest text a time label gives one of its lines: whatever the month, morning or afternoon.
int WidestTimeStamp(const QFontMetrics& fm)
{
    // Measures the time and short-date lines for every month at 11:58:58 and 23:58:58, so a long
    // month name or a 12-hour clock's morning or afternoon text is covered. The 28th exists in
    // every month.
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (const QTime time : {QTime(11, 58, 58), QTime(23, 58, 58)}) {
            const QString stamp = Chart_TimeStamp(QDateTime(QDate(2028, month, 28), time));
            for (const QString& line : stamp.split(QStringLiteral("\r\n")))
                widest = std::max(widest, fm.horizontalAdvance(line));
        }
    }
    return widest;
}

} // namespace

// Two lines joined by CR LF: the time of day from TimeOfDay, then the locale's short date.
// WidestTimeStamp measures this same text, so the label font fits whatever this returns.
QString Chart_TimeStamp(const QDateTime& now)
{
    return TimeOfDay(now) + QStringLiteral("\r\n") + QLocale().toString(now.date(), QLocale::ShortFormat);
}

int Chart_TimeLabelRoom()
{
    // Label 0 is right-aligned, label 5 left-aligned and the others centred: between an end label
    // and its neighbour a text and a half must fit, between two centred labels one text.
    const int right = Twips(kTimeRight);
    // The end labels are aligned to one side, so half of the neighbouring centred text reaches
    // towards them; a text and a half must fit in the gap, hence two thirds. In twips that is
    // about 2/3 × 1740 = 1160 at both ends, less than the narrowest centre gap of 1575, so the end
    // gaps usually decide the room. The kTimeGap pixels come off each gap before the division.
    int room = (right - Twips(kTimeCentres[0]) - kTimeGap) * 2 / 3;
    room = std::min(room, (Twips(kTimeCentres[3]) - kTimeGap) * 2 / 3);
    for (int k = 0; k < 3; ++k)
        room = std::min(room, Twips(kTimeCentres[k]) - Twips(kTimeCentres[k + 1]) - kTimeGap);
    return room;
}

QRect Chart_TimeLabelRect(int k)
{
    // Every label gets the same width. Label 0 ends at kTimeRight, labels 1 to 4 are centred on
    // their grid line, and label 5 keeps left = 0. Any other k also gets left = 0.
    const int room = Chart_TimeLabelRoom();
    int left = 0;
    if (k == 0)
        left = Twips(kTimeRight) - room;
    else if (k >= 1 && k <= 4)
        left = Twips(kTimeCentres[k - 1]) - room / 2;
    return {left, Twips(kTimeTop), room, Twips(kTimeHeight)};
}

QFont Chart_TimeLabelFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setBold(true);
    // 8.25 point where the widest time and date fit their room, else the largest size that does
    // (the font standing in for the design's is often wider).
    const int room = Chart_TimeLabelRoom();
    // Tries 8.25 pt downwards in quarter points until the widest stamp fits. If nothing fits, the
    // loop sets 6.0, fails and stops, so the font stays at 6.0 pt.
    for (double size = 8.25; size >= 6.0; size -= 0.25) {
        font.setPointSizeF(size);
        if (WidestTimeStamp(QFontMetrics(font)) <= room)
            break;
    }
    return font;
}

// ---- chart area -------------------------------------------------------------------------------

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Pnl_Chart"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// Keeps a copy of the frame and schedules a repaint; paintEvent draws from this copy only.
void ChartWidget::SetFrame(const ChartFrame& frame)
{
    frame_ = frame;
    update();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Clips to the widget, so segment ends and border pens drawn beyond the design rectangle do
    // not spill onto neighbouring widgets.
    p.setClipRect(rect());
    // Everything is laid out on the design grid of 8205 x 4215 twips.
    p.scale(width() / kChartWidth, height() / kChartHeight);
    QPen grid(QColor(128, 128, 128), 0);
    p.setPen(grid);
    // Vertical grid lines at each fifth of the 8205 width (8205 / 5 = 1641), drawn in a cosmetic
    // pen of width 0, so they stay one pixel wide whatever the scale.
    for (double x : {1641.0, 3282.0, 4923.0, 6564.0})
        p.drawLine(QLineF(x, 0, x, 4425));
    // Short ticks halfway between the fifth lines, at the top and the bottom edge.
    for (double x : {840.0, 2461.0, 4102.0, 5745.0, 7350.0}) {
        p.drawLine(QLineF(x, 0, x, 125));
        p.drawLine(QLineF(x, 4100, x, 4500));
    }
    // Nine horizontal lines at tenths of the 4215 height (about 421.5 apart), matching the 11 axis
    // labels beside the chart.
    for (double y : {422.0, 843.0, 1265.0, 1686.0, 2108.0, 2529.0, 2950.0, 3372.0, 3794.0})
        p.drawLine(QLineF(0, y, kChartWidth, y));
    QPen border(Qt::black, 30);
    p.setPen(border);
    p.drawLine(QLineF(10, 0, 10, kChartHeight));
    p.drawLine(QLineF(8180, 0, 8180, kChartHeight));
    // Antialiasing is switched on only after the grid and border have been drawn, so those lines
    // stay crisp while the sloped segments are smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    QPen in(QColor(0, 0, 255), 30);
    QPen out(QColor(255, 0, 0), 30);
    // Input segments are drawn first in blue and output segments over them in red, the same
    // colours as their axis labels. Segments not marked visible are skipped.
    for (const ChartSegment& s : frame_.in) {
        if (s.visible) {
            p.setPen(in);
            p.drawLine(s.line);
        }
    }
    for (const ChartSegment& s : frame_.out) {
        if (s.visible) {
            p.setPen(out);
            p.drawLine(s.line);
        }
    }
}

// ---- the chart recorder -----------------------------------------------------------------------

FormViewLineprinter::FormViewLineprinter(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("form_ViewLineprinter"));
    Keep_NormalState(this);
    // Cmd_Pause and Cmd_Play share one position, and Form_Load and the two click handlers keep
    // exactly one of them shown.
    Cmd_Graph = Picture_Button(this, "Cmd_Graph", QStyle::SP_FileDialogDetailedView);
    Cmd_Graph->move(Twips(105), Twips(60));
    Cmd_Pause = Picture_Button(this, "Cmd_Pause", QStyle::SP_MediaPause);
    Cmd_Pause->move(Twips(630), Twips(60));
    Cmd_Play = Picture_Button(this, "Cmd_Play", QStyle::SP_MediaPlay);
    Cmd_Play->move(Twips(630), Twips(60));
    Cmd_Exit = Picture_Button(this, "Cmd_Exit", QStyle::SP_DialogCloseButton);
    Cmd_Exit->move(Twips(1155), Twips(60));
    Lbl_Info = MakeLabel(this, "Lbl_Info", 1890, 0, 3165, 540);
    Pnl_LastInp = MakeLabel(this, "Pnl_LastInp", 4935, 0, 3060, 540);
    Pnl_LastInp->setFrameShape(QFrame::Panel);
    Pnl_LastInp->setFrameShadow(QFrame::Sunken);
    Pnl_Chart = new ChartWidget(this);
    Pnl_Chart->setGeometry(Twips(105), Twips(630), Twips(8205), Twips(4215));
    // Tops of the 11 axis labels from the bottom value (k = 0) up to the top value; the bottom
    // label is shorter so that it ends near the chart's lower edge.
    const int tops[11] = {4725, 4200, 3780, 3360, 2940, 2520, 2100, 1680, 1260, 840, 435};
    for (int k = 0; k <= 10; ++k) {
        const int h = k == 0 ? 240 : 420;
        Lbl_YAxis[static_cast<std::size_t>(k)] = MakeLabel(this, "Lbl_YAxis", 8325, tops[k], 480, h, Qt::AlignLeft | Qt::AlignTop);
        Lbl_Output[static_cast<std::size_t>(k)] = MakeLabel(this, "Lbl_Output", 8820, tops[k], 540, h, Qt::AlignLeft | Qt::AlignTop);
    }
    // Index 11 of each array is the unit label above its axis; UpdateYAxis fills it with ChartUnit
    // and OutUnitStr.
    Lbl_YAxis[11] = MakeLabel(this, "Lbl_YAxis", 7980, 105, 810, 420);
    Lbl_Output[11] = MakeLabel(this, "Lbl_Output", 8820, 105, 540, 420);
    for (std::size_t k = 0; k < 12; ++k) {
        Lbl_YAxis[k]->setObjectName(QStringLiteral("Lbl_YAxis(%1)").arg(k));
        Lbl_Output[k]->setObjectName(QStringLiteral("Lbl_Output(%1)").arg(k));
        Lbl_YAxis[k]->setStyleSheet(QStringLiteral("color: #0000ff"));
        Lbl_Output[k]->setStyleSheet(QStringLiteral("color: #ff0000"));
    }
    // Each time label is as wide as a text may be without reaching its neighbour's, so they
    // never overlap; the font is chosen so that every time and date fits that width.
    const QFont timeFont = Chart_TimeLabelFont();
    for (int k = 0; k < 6; ++k) {
        const Qt::Alignment a = k == 0 ? Qt::AlignRight : (k == 5 ? Qt::AlignLeft : Qt::AlignHCenter);
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Lbl_XAxis(%1)").arg(k));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(a | Qt::AlignTop);
        l->setGeometry(Chart_TimeLabelRect(k));
        l->setFont(timeFont);
        Lbl_XAxis[static_cast<std::size_t>(k)] = l;
    }
    // The range starts at 0 to 32767 with the thumb at the right end, the same values a default
    // ChartScroll carries, until SyncScroll copies the model's state.
    Scroll1 = new QScrollBar(Qt::Horizontal, this);
    Scroll1->setObjectName(QStringLiteral("Scroll1"));
    Scroll1->setGeometry(Twips(205), Twips(5415), Twips(8100), Twips(225));
    Scroll1->setRange(0, 32767);
    Scroll1->setValue(32767);
    Cmd_Left = Picture_Button(this, "Cmd_Left", QStyle::SP_MediaSkipBackward);
    Cmd_Left->setGeometry(0, Twips(5415), Twips(225), Twips(225));
    Cmd_Right = Picture_Button(this, "Cmd_Right", QStyle::SP_MediaSkipForward);
    Cmd_Right->setGeometry(Twips(8295), Twips(5415), Twips(225), Twips(225));
    // A focus holder placed at 10500 twips, beyond the 9550-twip width that PlaceAboveCentre gives
    // the window. The Pause, Play and Graph handlers move focus here after a click.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips(10500), Twips(210), Twips(150), Twips(240));
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &FormViewLineprinter::Timer1_Timer);
    // Ignores changes made by SyncScroll itself. A user move tells the model and redraws the
    // window ending at that entry; entries are numbered from 1, so 0 draws entry 1.
    connect(Scroll1, &QScrollBar::valueChanged, this, [this](int v) {
        if (syncing_)
            return;
        Model.ScrollTo(v);
        PrintGraph(v < 1 ? 1 : v);
    });
    connect(Cmd_Left, &QToolButton::clicked, this, &FormViewLineprinter::Cmd_Left_Click);
    connect(Cmd_Right, &QToolButton::clicked, this, &FormViewLineprinter::Cmd_Right_Click);
    connect(Cmd_Pause, &QToolButton::clicked, this, &FormViewLineprinter::Cmd_Pause_Click);
    connect(Cmd_Play, &QToolButton::clicked, this, &FormViewLineprinter::Cmd_Play_Click);
    connect(Cmd_Graph, &QToolButton::clicked, this, &FormViewLineprinter::Cmd_Graph_Click);
    connect(Cmd_Exit, &QToolButton::clicked, this, &FormViewLineprinter::Cmd_Exit_Click);
}

// Form_Unload returns at once when closeEvent has already run it, so this only releases the locks
// when the window is destroyed without being closed.
FormViewLineprinter::~FormViewLineprinter() { Form_Unload(); }

void FormViewLineprinter::SetUpRead() { Run_LiveRead(LiveReads().inpOut.setUp); }

void FormViewLineprinter::UnitRule()
{
    // Overrides ChartUnit for some input and linearisation types. When no branch assigns (an RTD
    // curve with another lin value, or an electrical input without lin 3 and EngUnit <= 17), the
    // InpUnitStr that callers set just before stays.
    const int inp = TransConf.InpType;
    const int lin = TransConf.LinType;
    const QString degree = DegreeText();
    if (InpTypeCode::IsRtdCurve(inp)) {
        if (lin == 1)
            Model.ChartUnit = QStringLiteral("mV");
        else if (lin == 2)
            Model.ChartUnit = QStringLiteral("Ohm");
        else if (lin == 0)
            Model.ChartUnit = degree;
    } else if (InpTypeCode::IsElectrical(inp)) {
        if (lin == 3 && TransConf.EngUnit <= 17)
            Model.ChartUnit = EngUnitStr;
    } else {
        Model.ChartUnit = degree;
    }
}

void FormViewLineprinter::WriteLog(const QString& text)
{
    // After the first failure logWorking_ stays false, so the user sees one message and later
    // samples write nothing.
    if (!logWorking_)
        return;
    if (const std::optional<QString> error = ChartLog_Append(LogFileName, text)) {
        // One message; the chart goes on without its log.
        logWorking_ = false;
        platform::MsgBox(LangText[167] + QStringLiteral("\n") + QDir::toNativeSeparators(LogFileName) +
                             QStringLiteral("\n") + *error,
                         platform::Exclamation);
    }
}

void FormViewLineprinter::ShowInfo(const QString& separator)
{
    // Shows the interval from the running timer (milliseconds / 1000, rounded for display) and the
    // speed name from the segment count, so changes made in the graph dialog appear here. The
    // caller chooses the separator after the speed caption.
    Lbl_Info->setText(LangText[85] + QStringLiteral(" (s): ") + NumText(Round_Display(Timer1->interval() / 1000.0)) +
                      QStringLiteral("\r\n") + LangText[86] + separator + PaperSpeedName(Model.NoOfSegPerSamp));
}

void FormViewLineprinter::Form_Load()
{
    // Marks the chart as open; Form_Unload sets it back to 0.
    ChartActive = -1;
    LiveViewOpen = 0; // the settings dialog's hold on the lock passes to the chart
    // Cleared so that a chart window that was closed before can be loaded again.
    unloaded_ = false;
    PlaceAboveCentre(this, 9550, 6075);
    setFixedSize(size());
    platform::SetBusy(true);
    Update_CommandLocks();
    Timer1->stop();
    Cmd_Play->hide();
    Cmd_Pause->show();
    Cmd_Pause->setToolTip(Plain_ToolTip(LangText[181]));
    Cmd_Play->setToolTip(Plain_ToolTip(LangText[182]));
    Cmd_Graph->setToolTip(Plain_ToolTip(LangText[16]));
    Cmd_Exit->setToolTip(Plain_ToolTip(LangText[15]));
    // Starts with an empty chart and only label 0 showing; scrolling stays off until the model
    // enables it.
    Pnl_Chart->SetFrame(ChartFrame{});
    for (std::size_t k = 1; k < 6; ++k)
        Lbl_XAxis[k]->hide();
    Scroll1->setEnabled(false);
    Cmd_Left->setEnabled(false);
    Cmd_Right->setEnabled(false);

    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;
    Read_Gen1FormatCode();
    ChartStopped = 0;
    SetUpRead();
    setWindowTitle(LangText[8] + QStringLiteral("  ") + LangCtrlText[3] + QStringLiteral(": ") + TransConf.TagNo.shown());
    // The set-up reading becomes the chart's starting point, before units and axis range are read.
    Model.Start(LiveValues.LiveInputValue, LiveValues.LiveOutputValue);
    UnitModel = TransConf.TransType;
    Get_TransInpUnit();
    Get_TransOutUnit();
    Model.ChartUnit = InpUnitStr;
    Get_TransEngUnit(TransConf.EngUnit);
    UnitRule();
    // LogInterval is whole seconds (at most 3600 after the dialog's check), so 3600 × 1000 still
    // fits an int.
    Timer1->setInterval(LogInterval * 1000);
    Model.NoOfSegPerSamp = SegmentsPerSample(PaperSpeed);
    Model.YMax = static_cast<float>(LiveValues.LiveInputMax);
    Model.YMin = static_cast<float>(LiveValues.LiveInputMin);
    // Overwrite empties the file once, here, before the header is written, so the new log starts
    // with its header. Append leaves the file as it is and adds a header.
    if (LogAppend == 0) {
        if (const std::optional<QString> error = ChartLog_Truncate(LogFileName)) {
            logWorking_ = false;
            platform::MsgBox(LangText[167] + QStringLiteral("\n") + QDir::toNativeSeparators(LogFileName) +
                                 QStringLiteral("\n") + *error,
                             platform::Exclamation);
        }
    }
    WriteLog(ChartLog_Header(LogInput, LogOutput));
    // Clamps the first reading into the axis range, with min and max in either order; std::clamp
    // needs the lower bound first.
    LiveValues.LiveInputValue = std::clamp(LiveValues.LiveInputValue, std::min(LiveValues.LiveInputMin, LiveValues.LiveInputMax),
                                           std::max(LiveValues.LiveInputMin, LiveValues.LiveInputMax));
    // The first sample can close the window on a link error, which runs Form_Unload; the steps
    // after it are then skipped.
    ViewLin_UpDateScreen();
    if (unloaded_)
        return;
    UpdateYAxis();
    platform::SetBusy(false);
    form_main::SetMouseTo0();
    ShowInfo(QStringLiteral(": "));
    // Sampling starts only after the first sample and the axis labels, so the first tick never
    // comes before the chart is set up.
    Timer1->start();
    Set_ToolEnabled(Tb::Cmd_VieLinp, true);
}

void FormViewLineprinter::SyncScroll()
{
    // Setting range and value emits valueChanged. The flag makes the scroll-bar handler ignore
    // these changes so they do not call ScrollTo or PrintGraph again.
    syncing_ = true;
    const ChartScroll& s = Model.Scroll;
    Scroll1->setEnabled(s.enabled);
    Cmd_Left->setEnabled(s.enabled);
    Cmd_Right->setEnabled(s.enabled);
    Scroll1->setRange(0, s.maximum);
    Scroll1->setPageStep(s.largeChange);
    Scroll1->setValue(s.value);
    syncing_ = false;
}

void FormViewLineprinter::ViewLin_UpDateScreen()
{
    // Nothing happens once the chart's menu item is no longer checked.
    if (!Menu_Checked(Mnu::mnuVieLin))
        return;
    // A link error stops sampling, reports once, clears CommError so later users of the link see
    // no stale error, and closes the chart.
    if (CommError != 0) {
        Timer1->stop();
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
        CommError = 0;
        close();
        return;
    }
    // Samples that arrive after the chart has closed are dropped.
    if (ChartStopped != 0)
        return;
    const QDateTime now = platform::LocalNow();
    ChartReading reading;
    reading.input = LiveValues.LiveInputValue;
    reading.output = LiveValues.LiveOutputValue;
    reading.sensorBroken = LiveValues.SensorBroken != 0;
    reading.lowIsolation = LiveValues.LowIsoMonitor != 0 && LiveValues.LowIsoAlarm != 0;
    reading.timeStamp = Chart_TimeStamp(now);
    // Sample may zero or clamp reading.input; the result is written back to LiveValues so other
    // readers see the value the chart plotted.
    const ChartModel::SampleResult r = Model.Sample(reading);
    LiveValues.LiveInputValue = reading.input;
    // The scroll bar is brought up to date before redrawing. The redraw list is empty while the
    // user is looking at older entries, so the view stays where the user scrolled it.
    SyncScroll();
    for (const std::int32_t index : r.redraw)
        PrintGraph(index);
    // The log line takes only the time of day; the chart's time stamp also carries the date.
    WriteLog(ChartLog_Line(TimeOfDay(now), reading, LogInput, LogOutput));
    Pnl_LastInp->setText(Chart_LastValuesText(r, reading, Model.ChartUnit, OutUnitStr, LogInput, LogOutput));
}

void FormViewLineprinter::PrintGraph(std::int32_t index)
{
    // The labels' current texts go into Chart_Frame, so a label whose segment is not in the new
    // window keeps its old text.
    std::array<QString, 6> previous;
    for (std::size_t k = 0; k < 6; ++k)
        previous[k] = Lbl_XAxis[k]->text();
    const ChartFrame f = Chart_Frame(Model, index, TransConf.OutMin, TransConf.OutMax, LogInput, LogOutput,
                                     kChartWidth, kChartHeight, previous);
    for (std::size_t k = 0; k < 6; ++k) {
        Lbl_XAxis[k]->setText(f.timeLabels[k]);
        Lbl_XAxis[k]->setVisible(f.timeVisible[k]);
    }
    Pnl_Chart->SetFrame(f);
}

void FormViewLineprinter::UpdateYAxis()
{
    const QStringList in = Chart_InputAxisLabels(Model.YMin, Model.YMax);
    const QStringList out = Chart_OutputAxisLabels(TransConf.OutMin, TransConf.OutMax);
    for (std::size_t k = 0; k < 12; ++k) {
        // The unit labels (index 11) are shown and hidden with their axis, but only 0 to 10 get
        // values from the label lists.
        Lbl_YAxis[k]->setVisible(LogInput);
        Lbl_Output[k]->setVisible(LogOutput);
        if (k <= 10) {
            Lbl_YAxis[k]->setText(in[static_cast<int>(k)]);
            Lbl_Output[k]->setText(out[static_cast<int>(k)]);
        }
    }
    // Brings the live value into a changed axis range using the model's float bounds. For example,
    // after the range is narrowed to 0 to 50, a live 80 becomes 50.
    const float v = static_cast<float>(LiveValues.LiveInputValue);
    if (v > Model.YMax)
        LiveValues.LiveInputValue = Model.YMax;
    else if (v < Model.YMin)
        LiveValues.LiveInputValue = Model.YMin;
    Lbl_YAxis[11]->setText(Model.ChartUnit);
    Lbl_Output[11]->setText(OutUnitStr);
}

void FormViewLineprinter::Timer1_Timer()
{
    // inTick_ keeps a tick from starting while another is still running, and nothing is done after
    // unload.
    if (inTick_ || unloaded_)
        return;
    // Another piece of work holds the link (a transfer, an identification): skip this turn.
    if (ExchangeRunning())
        return;
    inTick_ = true;
    // Polling reads and plots one sample; Waiting and Frozen skip the turn.
    switch (Tick_State(ViewsFrozen, ViewsReread)) {
    case TickState::Polling:
        Run_LiveRead(LiveReads().inpOut.tick);
        ViewLin_UpDateScreen();
        break;
    case TickState::Waiting:
    case TickState::Frozen:
        break;
    // After a reread the transmitter's setup may have changed, so the units and input range are
    // taken again. The freeze flags are cleared, and the axis is redrawn unless the sample closed
    // the window.
    case TickState::Reread:
        SetUpRead();
        ViewsFrozen = 0;
        ViewsReread = 0;
        Get_TransInpUnit();
        Model.ChartUnit = InpUnitStr;
        Get_TransEngUnit(TransConf.EngUnit);
        UnitRule();
        Model.YMax = static_cast<float>(LiveValues.LiveInputMax);
        Model.YMin = static_cast<float>(LiveValues.LiveInputMin);
        ViewLin_UpDateScreen();
        if (!unloaded_)
            UpdateYAxis();
        break;
    }
    inTick_ = false;
}

void FormViewLineprinter::Cmd_Left_Click()
{
    // Draws the oldest window before moving the model and the scroll bar to entry 1.
    PrintGraph(1);
    Model.ScrollTo(1);
    SyncScroll();
}

void FormViewLineprinter::Cmd_Right_Click()
{
    // Draws the window ending at the newest entry, at the scroll maximum, then moves the model and
    // the bar there.
    PrintGraph(Model.Scroll.maximum);
    Model.ScrollTo(Model.Scroll.maximum);
    SyncScroll();
}

void FormViewLineprinter::Cmd_Pause_Click()
{
    // Stops sampling without unloading. Focus moves to Text1 because the clicked button is now
    // hidden.
    Cmd_Play->show();
    Cmd_Pause->hide();
    Timer1->stop();
    Text1->setFocus();
}

void FormViewLineprinter::Cmd_Play_Click()
{
    Cmd_Pause->show();
    Cmd_Play->hide();
    Timer1->start();
    Text1->setFocus();
}

void FormViewLineprinter::Cmd_Graph_Click()
{
    {
        // The dialog is modal and scoped, so it is destroyed before the chart goes on. It writes
        // to the model and the timer directly.
        FormLineprinterConfig dialog(this, *this);
        dialog.exec();
    }
    // The chart may have been unloaded while the dialog was open; nothing more is shown then.
    if (unloaded_)
        return;
    ShowInfo(QStringLiteral(":   "));
    Text1->setFocus();
    // Redraws the window ending at the newest entry, so a new axis range takes effect at once; no
    // redraw while no segment exists.
    if (Model.SegCount > 0)
        PrintGraph(Model.SegCount);
}

void FormViewLineprinter::Cmd_Exit_Click() { close(); }

void FormViewLineprinter::closeEvent(QCloseEvent* event)
{
    // Releases the chart's locks before the holder drops the window.
    Form_Unload();
    event->accept();
    ViewLineprinterWindow().Unload();
}

void FormViewLineprinter::Form_Unload()
{
    if (unloaded_)
        return;
    // Set first so that a second call from the destructor or from close does nothing.
    unloaded_ = true;
    Timer1->stop();
    ChartActive = 0;
    // -1 makes ViewLin_UpDateScreen drop any later sample and tells other code the chart is
    // closed.
    ChartStopped = -1;
    Unlock_ViewCommands(Mnu::mnuVieLin);
    Update_CommandLocks();
}

// ---- settings dialog --------------------------------------------------------------------------

FormLogInpConf::FormLogInpConf(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("form_LogInpConf"));
    // Non-modal: the dialog stays open while the rest of the program runs, and closing it goes
    // through Form_Unload.
    setModal(false);
    PlaceAboveCentre(this, 5010, 3555);
    setFixedSize(size());
    setWindowTitle(LangText[180]);
    Cmd_OK = Picture_Button(this, "Cmd_OK", QStyle::SP_DialogOkButton);
    Cmd_OK->move(Twips(105), Twips(60));
    Cmd_Cancel = Picture_Button(this, "Cmd_Cancel", QStyle::SP_DialogCancelButton);
    Cmd_Cancel->move(Twips(630), Twips(60));
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangText[15]));
    Etched_Line(this)->setGeometry(0, Twips(525), width(), 2);
    QLabel* fileStrip = MakeLabel(this, "Lbl_FileName", 0, 735, 4950, 435);
    fileStrip->setFrameShape(QFrame::Panel);
    fileStrip->setFrameShadow(QFrame::Raised);
    fileStrip->setText(QStringLiteral(" ") + LangText[78]);
    Txt_FileName = new QLineEdit(fileStrip);
    Txt_FileName->setObjectName(QStringLiteral("Txt_FileName"));
    Txt_FileName->setGeometry(Twips(1470), Twips(75), Twips(2955), Twips(285));
    Cmd_ChoseFile = Picture_Button(fileStrip, "Cmd_ChoseFile", QStyle::SP_DirOpenIcon);
    Cmd_ChoseFile->setGeometry(Twips(4515), Twips(75), Twips(330), Twips(330));
    Cmd_ChoseFile->setToolTip(Plain_ToolTip(LangText[179]));
    auto frame = [this](const char* name, const QString& title, int left, int top) {
        auto* g = new QGroupBox(title, this);
        g->setObjectName(QLatin1String(name));
        g->setGeometry(Twips(left), Twips(top), Twips(2430), Twips(1065));
        return g;
    };
    QGroupBox* signals_ = frame("Frm_Signals", LangText[79], 0, 1260);
    Chk_InputSignal = new QCheckBox(LangText[80], signals_);
    Chk_InputSignal->setObjectName(QStringLiteral("Chk_InputSignal"));
    Chk_InputSignal->move(Twips(210), Twips(315));
    // Defaults: both signals logged, append mode, 5 s interval and the middle paper speed (index
    // 1, which Cmd_OK stores as "1").
    Chk_InputSignal->setChecked(true);
    Chk_OutputSignal = new QCheckBox(LangText[81], signals_);
    Chk_OutputSignal->setObjectName(QStringLiteral("Chk_OutputSignal"));
    Chk_OutputSignal->move(Twips(210), Twips(630));
    Chk_OutputSignal->setChecked(true);
    QGroupBox* mode = frame("Frm_WriteMode", LangText[82], 2520, 1260);
    Opt_Append = new QRadioButton(LangText[83], mode);
    Opt_Append->setObjectName(QStringLiteral("Opt_Append"));
    Opt_Append->move(Twips(210), Twips(315));
    Opt_Append->setChecked(true);
    Opt_Over = new QRadioButton(LangText[84], mode);
    Opt_Over->setObjectName(QStringLiteral("Opt_Over"));
    Opt_Over->move(Twips(210), Twips(630));
    QGroupBox* interval = frame("Frm_SampleInterval", LangText[85], 0, 2415);
    // Two lines where the caption does not fit beside the box.
    QLabel* intervalLabel = MakeLabel(interval, "Pnl_SamleInterval", 105, 285, 1620, 660);
    intervalLabel->setWordWrap(true);
    intervalLabel->setText(LangText[85] + QStringLiteral(" (s):"));
    Txt_SampInt = new QLineEdit(QStringLiteral("5"), interval);
    Txt_SampInt->setObjectName(QStringLiteral("Txt_SampInt"));
    Txt_SampInt->setGeometry(Twips(1785), Twips(450), Twips(540), Twips(285));
    QGroupBox* speed = frame("Frm_PaperSpeed", LangText[86], 2520, 2415);
    Cmb_PaperSpeed = new QComboBox(speed);
    Cmb_PaperSpeed->setObjectName(QStringLiteral("Cmb_PaperSpeed"));
    Cmb_PaperSpeed->setGeometry(Twips(315), Twips(420), Twips(1800), Twips(315));
    Cmb_PaperSpeed->addItems({LangText[87], LangText[88], LangText[89]});
    Cmb_PaperSpeed->setCurrentIndex(1);
    // The user's saving folder: the program's data folder need not be writable.
    Txt_FileName->setText(ChartLog_DefaultName(Save_Folder(), platform::LocalNow()));
    Txt_FileName->installEventFilter(this);
    Txt_SampInt->installEventFilter(this);
    connect(Cmd_OK, &QToolButton::clicked, this, &FormLogInpConf::Cmd_OK_Click);
    connect(Cmd_Cancel, &QToolButton::clicked, this, &QDialog::close);
    connect(Cmd_ChoseFile, &QToolButton::clicked, this, &FormLogInpConf::Cmd_ChoseFile_Click);
    connect(Chk_InputSignal, &QCheckBox::clicked, this, &FormLogInpConf::Chk_InputSignal_Click);
    connect(Chk_OutputSignal, &QCheckBox::clicked, this, &FormLogInpConf::Chk_OutputSignal_Click);
}

bool FormLogInpConf::eventFilter(QObject* watched, QEvent* event)
{
    // Selects a box's whole text when it gains focus while the dialog is shown. The selection is
    // deferred to the next turn of the event loop, so it runs after the focus change has been
    // handled.
    if (event->type() == QEvent::FocusIn && isVisible()) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void FormLogInpConf::Chk_InputSignal_Click()
{
    // At least one signal stays logged: unchecking the last checked box checks the other again.
    if (!Chk_InputSignal->isChecked() && !Chk_OutputSignal->isChecked())
        Chk_OutputSignal->setChecked(true);
}

void FormLogInpConf::Chk_OutputSignal_Click()
{
    if (!Chk_OutputSignal->isChecked() && !Chk_InputSignal->isChecked())
        Chk_InputSignal->setChecked(true);
}

void FormLogInpConf::Cmd_ChoseFile_Click()
{
    platform::FileDialogRequest req;
    req.filter = LangText[90] + QStringLiteral(" (*.log)");
    req.initialName = Txt_FileName->text();
    // The file dialog opens in the folder of the current name; if the user cancels, the name stays
    // unchanged.
    req.initialDir = QFileInfo(Txt_FileName->text()).absolutePath();
    const std::optional<QString> chosen = platform::services().files->Open(req);
    if (!chosen)
        return;
    Txt_FileName->setText(ChartLog_WithExtension(*chosen));
}

void FormLogInpConf::Cmd_OK_Click()
{
    // The interval is checked before any setting is stored, and focus goes back to the interval
    // box when it fails.
    const IntervalCheck check = Check_LogInterval(Txt_SampInt->text());
    if (!check.ok) {
        platform::MsgBox(check.message, platform::Information);
        Txt_SampInt->setFocus();
        return;
    }
    // Rounded half to even into whole seconds: 2.5 becomes 2 and 3.5 becomes 4.
    LogInterval = static_cast<std::int16_t>(num::RoundHalfEven(check.seconds));
    LogInput = Chk_InputSignal->isChecked();
    LogOutput = Chk_OutputSignal->isChecked();
    // The combo index is stored as the speed string "0", "1" or "2" that SegmentsPerSample reads.
    PaperSpeed = QString::number(Cmb_PaperSpeed->currentIndex());
    LogAppend = Opt_Append->isChecked() ? -1 : 0;
    LogFileName = Txt_FileName->text().trimmed();
    if (LogFileName.isEmpty()) {
        platform::MsgBox(LangText[165], platform::Exclamation);
        return;
    }
    // Accepted makes Form_Unload keep the view lock, which Form_Load then takes over from
    // LiveViewOpen.
    Accepted = true;
    close();
    FormViewLineprinter& chart = ViewLineprinterWindow().Get();
    chart.show();
    chart.Form_Load();
}

void FormLogInpConf::done(int result)
{
    // Runs the release of locks when the dialog ends through done, for example on Escape, as well
    // as through closeEvent.
    Form_Unload();
    QDialog::done(result);
}

void FormLogInpConf::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    LogInpConfWindow().Unload();
}

void FormLogInpConf::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // An accepted dialog leaves the locks to the chart that Cmd_OK has opened.
    if (Accepted)
        return;
    // Given up: the chart command's locks go.
    LiveViewOpen = 0;
    Unlock_ViewCommands(Mnu::mnuVieLin);
    Update_CommandLocks();
}

// ---- graph properties dialog ------------------------------------------------------------------

FormLineprinterConfig::FormLineprinterConfig(QWidget* parent, FormViewLineprinter& chart)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), chart_(chart)
{
    setObjectName(QStringLiteral("form_LineprinterConfig"));
    PlaceAboveCentre(this, 4995, 2940);
    setFixedSize(size());
    setWindowTitle(LangText[16]);
    SSCommand2 = Picture_Button(this, "SSCommand2", QStyle::SP_DialogOkButton);
    SSCommand2->move(Twips(105), Twips(60));
    Cmd_Cancel = Picture_Button(this, "Cmd_Cancel", QStyle::SP_DialogCancelButton);
    Cmd_Cancel->move(Twips(735), Twips(60));
    Cmd_Cancel->setToolTip(Plain_ToolTip(LangCtrlText[1]));
    Etched_Line(this)->setGeometry(0, Twips(525), width(), 2);
    // Builds a raised caption panel. When `box` is given, a bold edit box of the given width is
    // created inside it, at the same spot the speed combo uses.
    auto panel = [this](const char* name, const QString& caption, int top, QLineEdit** box, int boxWidth) {
        QLabel* p = MakeLabel(this, name, 330, top, 4320, 540);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setText(caption);
        if (box) {
            *box = new QLineEdit(p);
            (*box)->setGeometry(Twips(2625), Twips(105), Twips(boxWidth), Twips(360));
            QFont f = (*box)->font();
            f.setBold(true);
            (*box)->setFont(f);
        }
        return p;
    };
    QLabel* speed = panel("SSPanel2", QStringLiteral(" ") + LangText[86] + QStringLiteral(":"), 630, nullptr, 0);
    Cmb_PaperSpeed = new QComboBox(speed);
    Cmb_PaperSpeed->setObjectName(QStringLiteral("Cmb_PaperSpeed"));
    Cmb_PaperSpeed->setGeometry(Twips(2625), Twips(105), Twips(1590), Twips(360));
    panel("SSPanel3", QStringLiteral(" ") + LangText[85] + QStringLiteral(" (s):"), 1170, &Text3, 1590);
    // The range boxes sit inside the dialog, below the other two.
    panel("SSPanel4", QStringLiteral(" ") + LangCtrlText[2] + QStringLiteral(" (") + chart.Model.ChartUnit + QStringLiteral(") :"),
          1710, &Text4, 1350);
    panel("SSPanel5", QStringLiteral(" ") + LangCtrlText[0] + QStringLiteral(" (") + chart.Model.ChartUnit + QStringLiteral(") :"),
          2250, &Text5, 1350);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text4->setObjectName(QStringLiteral("Text4"));
    Text5->setObjectName(QStringLiteral("Text5"));
    Cmb_PaperSpeed->addItems({LangText[87], LangText[88], LangText[89]});
    const int n = chart.Model.NoOfSegPerSamp;
    // Maps segments per sample back to a combo index: 1 → 0, 10 → 2, anything else → 1.
    Cmb_PaperSpeed->setCurrentIndex(n == 1 ? 0 : (n == 10 ? 2 : 1));
    Text3->setText(NumText(chart.Timer1->interval() / 1000.0));
    Text4->setText(SingleText(chart.Model.YMax));
    Text5->setText(SingleText(chart.Model.YMin));
    for (QLineEdit* box : {Text3, Text4, Text5})
        box->installEventFilter(this);
    connect(Cmb_PaperSpeed, &QComboBox::activated, this, &FormLineprinterConfig::Cmb_PaperSpeed_Click);
    connect(SSCommand2, &QToolButton::clicked, this, &FormLineprinterConfig::SSCommand2_Click);
    connect(Cmd_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    // Enter moves from the maximum to the minimum, and from the minimum to the OK button.
    connect(Text4, &QLineEdit::returnPressed, Text5, qOverload<>(&QWidget::setFocus));
    connect(Text5, &QLineEdit::returnPressed, SSCommand2, qOverload<>(&QWidget::setFocus));
}

bool FormLineprinterConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && isVisible()) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    // Enter in the interval box has no meaning (it must not press a default button).
    if (watched == Text3 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FormLineprinterConfig::Cmb_PaperSpeed_Click(int index)
{
    // Takes effect on the running chart as soon as an entry is chosen; Cancel does not undo it.
    // Index 0 gives 1 segment per sample, 2 gives 10, and any other index gives 5.
    chart_.Model.NoOfSegPerSamp = index == 0 ? 1 : (index == 2 ? 10 : 5);
}

void FormLineprinterConfig::SSCommand2_Click()
{
    const std::optional<double> max = Parse_Number(Text4->text());
    if (!max) {
        platform::MsgBox(LangText[22], platform::Information);
        Text4->setFocus();
        return;
    }
    const std::optional<double> min = Parse_Number(Text5->text());
    if (!min) {
        platform::MsgBox(LangText[22], platform::Information);
        Text5->setFocus();
        return;
    }
    // Compared as floats, the type the model stores. Values that are equal after rounding to
    // float, or a maximum below the minimum, are refused.
    if (!(static_cast<float>(*max) > static_cast<float>(*min))) {
        platform::MsgBox(LangCtrlText[2] + QStringLiteral(" ") + LangText[195] + QStringLiteral(" ") + LangText[172] +
                             LangCtrlText[0],
                         platform::Information);
        Text5->setFocus();
        return;
    }
    // The range is stored before the interval is checked, so it stays in the model even when the
    // interval check then refuses.
    chart_.Model.YMin = static_cast<float>(*min);
    chart_.Model.YMax = static_cast<float>(*max);
    const IntervalCheck check = Check_LogInterval(Text3->text());
    if (!check.ok) {
        platform::MsgBox(check.message, platform::Information);
        // Focus returns to the interval box only when the message is the same one shown for an
        // unreadable number.
        if (check.message == LangText[22])
            Text3->setFocus();
        return;
    }
    // Milliseconds rounded half to even; for example, 2.5 s gives 2500 ms. The timer keeps
    // running, and the next tick uses the new interval.
    chart_.Timer1->setInterval(static_cast<int>(num::RoundHalfEven(check.seconds * 1000.0)));
    chart_.UpdateYAxis();
    accept();
}

// ---- the command ------------------------------------------------------------------------------

WindowHolder<FormViewLineprinter>& ViewLineprinterWindow()
{
    // Created on first use and kept for the whole program; the holder creates and drops the chart
    // window.
    static WindowHolder<FormViewLineprinter> holder;
    return holder;
}

WindowHolder<FormLogInpConf>& LogInpConfWindow()
{
    static WindowHolder<FormLogInpConf> holder;
    return holder;
}

void Show_LogInpConf()
{
    // Shows the one settings dialog, creating it if needed, and raises it when it is already open.
    FormLogInpConf& d = LogInpConfWindow().Get();
    d.show();
    d.raise();
}

void Toggle_ViewLineprinter()
{
    platform::SetBusy(true);
    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;
    // The chart is refused while the transmitter type is 999 after identification, a link error is
    // pending or calibration mode is on.
    const bool refused = ConnectedTransType == 999 || CommError != 0 || CalModeActive != 0;
    if (refused) {
        // A refused toggle while the chart is on closes both windows and unlocks the view
        // commands.
        if (Menu_Checked(Mnu::mnuVieLin)) {
            if (FormViewLineprinter* chart = ViewLineprinterWindow().Ptr())
                chart->close();
            if (FormLogInpConf* d = LogInpConfWindow().Ptr())
                d->close();
            Unlock_ViewCommands(Mnu::mnuVieLin);
        }
        // The 999 message is given here only without a link error; a link error is reported once
        // at the end.
        if (ConnectedTransType == 999 && CommError == 0)
            platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    } else if (!Menu_Checked(Mnu::mnuVieLin)) {
        Set_MenuChecked(Mnu::mnuVieLin, true);
        // Every other view item and button is disabled while the chart recorder is in use.
        for (Mnu m : kViewItems) {
            if (m != Mnu::mnuVieLin)
                Set_MenuEnabled(m, false);
        }
        for (Tb b : kViewButtons)
            Set_ToolEnabled(b, false);
        // The settings dialog holds the view lock until the chart opens or it is given up.
        LiveViewOpen = -1;
        Update_CommandLocks();
        bool show = true;
        if (TransTypeCode::IsBeforeGen2(ConnectedTransType)) {
            Read_Gen1FormatCode();
            const int code = TransConf.FormatCode;
            // Older transmitters are charted only with format codes 20, 30 or 31. Other codes get
            // a message unless the read itself failed.
            show = code == 20 || code == 30 || code == 31;
            if (!show && CommError == 0)
                platform::MsgBox(LangMsg[39], platform::Exclamation);
        } else if (ConnectedTransType >= 200) {
            // Types from 200 up are not charted, and no message is shown.
            show = false;
        }
        if (show) {
            Show_LogInpConf();
        } else {
            LiveViewOpen = 0;
            Unlock_ViewCommands(Mnu::mnuVieLin);
            Update_CommandLocks();
        }
    }
    // The calibration message is given only without a link error; a pending link error is reported
    // instead.
    if (CalModeActive != 0 && CommError == 0)
        platform::MsgBox(LangErr[81], platform::Exclamation);
    else if (CommError != 0)
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    platform::SetBusy(false);
    form_main::SetMouseTo0();
}

} // namespace calvex
