/*
 * Builds the windows of the input, input-and-output and sensor-status views and of the read-only
 * configuration view, and keeps one holder for each. Each panel is a framed plain-text label
 * placed in twips by Panel. A value panel is a child of its caption panel, so its place is
 * measured from the caption's corner. The live views override the LiveViewWindow hooks: SetUpRead
 * and TickRead run the view's setUp and tick reads, UnitTexts and CaptionRoutine set the unit
 * texts and the title, and DrawValues writes the computed texts into the panels. The configuration
 * view keeps its labels in Rows under the caption panel's name and fills them, by that name, from
 * Build_ViewConfigRows.
 */
#include "views/view_windows.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "link/live_values.h"
#include "platform/platform.h"
#include "views/live_reads.h"
#include "views/live_view_logic.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>

namespace calvex {

namespace {

// A raised frame marks a caption and a sunken frame marks a value. When the parent is another
// panel, left and top are measured from that panel's corner, not from the window's.
QLabel* Panel(QWidget* parent, const char* name, int left, int top, int width, int height, bool sunken)
{
    auto* p = new QLabel(parent);
    p->setObjectName(QLatin1String(name));
    p->setTextFormat(Qt::PlainText);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(sunken ? QFrame::Sunken : QFrame::Raised);
    // Panels hold texts: their places across the window are stretched for the wider fonts.
    p->setGeometry(TwipsWide(left), Twips(top), TwipsWide(width), Twips(height));
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return p;
}

// The window's own font in bold at 9.75 points; the three panel windows set it before they create
// their panels, so the panels take it on.
QFont SystemBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPointSizeF(9.75);
    return f;
}

// A point size the font can take: at least 1.
double FontPoints(double computed) { return computed < 1 ? 1 : computed; }

} // namespace

// ---- input view -------------------------------------------------------------------------------

FormViewInput::FormViewInput(QWidget* parent) : LiveViewWindow(parent, Mnu::mnuVieInp, Tb::Cmd_VieInp)
{
    setObjectName(QStringLiteral("form_ViewInput"));
    setMinimumSize(Twips(kInputViewMinWidth), Twips(kInputViewMinHeight));
    lbl_InputValue = new QLabel(this);
    lbl_InputValue->setObjectName(QStringLiteral("lbl_InputValue"));
    lbl_InputValue->setTextFormat(Qt::PlainText);
    lbl_InputValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFocusPolicy(Qt::StrongFocus);
}

void FormViewInput::PlaceWindow() { PlaceCentred(kInputViewMinWidth, kInputViewMinHeight, 500); }
void FormViewInput::SetUpRead() { Run_LiveRead(LiveReads().input.setUp); }
void FormViewInput::TickRead() { Run_LiveRead(LiveReads().input.tick); }

// Get_TransInpUnit runs once before and once after UnitModel is set from the transmitter type.
// UnitText copies InpUnitStr as the second call leaves it.
void FormViewInput::UnitTexts()
{
    Get_TransInpUnit();
    UnitModel = TransConf.TransType;
    Get_TransInpUnit();
    UnitText = InpUnitStr;
    Get_TransEngUnit(TransConf.EngUnit);
}

void FormViewInput::CaptionRoutine() { setWindowTitle(InputView_Caption(UnitText)); }

void FormViewInput::resizeEvent(QResizeEvent* event)
{
    LiveViewWindow::resizeEvent(event);
    // Text1 is moved 1000 twips past the right edge, out of sight; FocusAfterInterval still gives
    // it the focus.
    Text1->move(width() + Twips(1000), 0);
    // The status panel keeps its height and its top, and stays 200 twips in from the right edge as
    // the window's width changes.
    SSPanel1->move(width() - SSPanel1->width() - Twips(200), SSPanel1->y());
    // The label fills the window below the tool strip: what lies beyond the window's edges
    // would be cut.
    lbl_InputValue->setGeometry(Twips(kInputValueLeft), Twips(525), width() - Twips(kInputValueLeft),
                                height() - Twips(525));
    // The label's size has changed, so the font is fitted again to the new room.
    ApplyFonts();
}

namespace {

// The largest point size up to `points` at which the label shows its whole text: a value on one
// line, an alarm broken into lines at its blanks.
double FittingPoints(QLabel* label, QFont font, double points)
{
    // The size drops by 1 point above 12 and by 0.5 at or below 12. Starting from 14 it tries 14,
    // 13, 12, 11.5 and so on down to 1.5, then falls back to 1. A start of 1 or less returns 1
    // without measuring.
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    for (double p = points; p > 1; p -= p > 12 ? 1 : 0.5) {
        font.setPointSizeF(p);
        const QFontMetrics fm(font);
        const QRect needs = fm.boundingRect(room, flags, label->text());
        bool wordsFit = true;
        // Word wrap cannot break a single word, so each word wider than the room rules this size
        // out on its own.
        for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            wordsFit = wordsFit && fm.horizontalAdvance(word) <= room.width();
        if (wordsFit && needs.width() <= room.width() && needs.height() <= room.height())
            return p;
    }
    return 1;
}

} // namespace

void FormViewInput::ApplyFonts()
{
    // The font formulas get the pixel size times 15. For example, a 400 by 200 window passes 6000
    // and 3000.
    const int w = width() * 15;
    const int h = height() * 15;
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    double points = 0;
    // With an alarm, its text replaces the label's text. Without one, the label keeps whatever
    // text DrawValues or an earlier call left in it.
    if (const std::optional<QString> alarm = LiveView_AlarmText()) {
        // An alarm text takes two lines where one is too short for it.
        lbl_InputValue->setWordWrap(true);
        lbl_InputValue->setText(*alarm);
        points = FontPoints(InputView_AlarmFont(w, h));
    } else {
        lbl_InputValue->setWordWrap(false);
        points = FontPoints(InputView_ValueFont(w, h));
    }
    // The computed size, or the largest below it at which the text is seen whole.
    f.setPointSizeF(FittingPoints(lbl_InputValue, f, points));
    lbl_InputValue->setFont(f);
}

void FormViewInput::DrawValues()
{
    // The value is written first; ApplyFonts then puts the alarm text over it when there is an
    // alarm.
    lbl_InputValue->setText(InputView_ValueText());
    ApplyFonts();
}

void FormViewInput::FocusAfterInterval() { Text1->setFocus(); }

// ---- input-and-output view --------------------------------------------------------------------

FormViewInpOut::FormViewInpOut(QWidget* parent) : LiveViewWindow(parent, Mnu::mnuVieOut, Tb::Cmd_VieInOut)
{
    setObjectName(QStringLiteral("form_ViewInpOut"));
    setFont(SystemBold(this));
    setFixedSize(TwipsWide(5500), Twips(2595));
    SSPanel1->setGeometry(TwipsWide(3675), Twips(105), TwipsWide(1485), SSPanel1->height());
    Pnl_Inp = Panel(this, "Pnl_Inp", 360, 615, 4815, 480, false);
    // The value panel starts 2280 twips into its caption panel and is 2475 wide, so it ends at
    // 4755, inside the caption's 4815.
    Pnl_Inp2 = Panel(Pnl_Inp, "Pnl_Inp2", 2280, 60, 2475, 375, true);
    Pnl_out = Panel(this, "Pnl_out", 360, 1095, 4815, 480, false);
    Pnl_Out2 = Panel(Pnl_out, "Pnl_Out2", 2280, 60, 2475, 375, true);
    Pnl_Temp = Panel(this, "Pnl_Temp", 360, 1575, 4815, 480, false);
    Pnl_Temp2 = Panel(Pnl_Temp, "Pnl_Temp2", 2280, 60, 2475, 375, true);
    Pnl_Inp->setText(QStringLiteral("Input:"));
    Pnl_out->setText(QStringLiteral("Output:"));
    Pnl_Temp->setText(QStringLiteral("Terminal temperature:"));
}

void FormViewInpOut::PlaceWindow()
{
    setWindowTitle(LangCtrlText[85]);
    PlaceCentred(5500 * 6 / 5, 2595, 0);
}

void FormViewInpOut::SetUpRead()
{
    Run_LiveRead(LiveReads().inpOut.setUp);
}
void FormViewInpOut::TickRead() { Run_LiveRead(LiveReads().inpOut.tick); }

void FormViewInpOut::CaptionRoutine()
{
    Get_TransOutUnit();
    setWindowTitle(LangCtrlText[85] + QStringLiteral("  ") + LangCtrlText[3] + QStringLiteral(": ") +
                   TransConf.TagNo.shown());
}

void FormViewInpOut::UnitTexts()
{
    Get_TransInpUnit();
    InpUnitText = InpUnitStr;
    UnitModel = TransConf.TransType;
    Get_TransEngUnit(TransConf.EngUnit);
    // The caption changes only when InpOut_InputLabel returns a label. Otherwise it keeps its
    // earlier text, which is "Input:" from the constructor on first use.
    if (const std::optional<QString> label = InpOut_InputLabel(InpUnitText))
        Pnl_Inp->setText(*label);
}

void FormViewInpOut::RereadTick()
{
    // The setUp read and the clearing of both flags happen even for a closing window. Only the
    // unit texts and the redraw are skipped for it.
    Timer2->start();
    SetUpRead();
    ViewsFrozen = 0;
    ViewsReread = 0;
    if (IsClosing())
        return;
    UnitTexts();
    ShowRoutine();
}

void FormViewInpOut::DrawValues()
{
    Pnl_Inp2->setText(InpOut_InputValue());
    Pnl_out->setText(InpOut_OutputLabel());
    Pnl_Out2->setText(InpOut_OutputValue(LiveValues.LiveOutputValue));
    const TerminalRow terminal = InpOut_TerminalRow();
    // The terminal caption changes only when a label comes back; the value text is always written.
    if (terminal.label)
        Pnl_Temp->setText(*terminal.label);
    Pnl_Temp2->setText(terminal.value);
    // An alarm replaces the input value, with a leading blank like the other panel texts.
    if (const std::optional<QString> alarm = LiveView_AlarmText())
        Pnl_Inp2->setText(QStringLiteral(" ") + *alarm);
}

// ---- sensor-status view -----------------------------------------------------------------------

FormViewStatus::FormViewStatus(QWidget* parent) : LiveViewWindow(parent, Mnu::mnuVieSen, Tb::Cmd_VieSenS)
{
    setObjectName(QStringLiteral("form_ViewStatus"));
    setFont(SystemBold(this));
    SSPanel1->setGeometry(TwipsWide(2835), Twips(105), TwipsWide(1485), SSPanel1->height());
    Pnl_Sen = Panel(this, "Pnl_Sen", 120, 645, 4155, 480, false);
    Pnl_Sen2 = Panel(Pnl_Sen, "Pnl_Sen2", 2280, 60, 1800, 375, true);
    Pnl_Low = Panel(this, "Pnl_Low", 120, 1125, 4155, 480, false);
    Pnl_Low2 = Panel(Pnl_Low, "Pnl_Low2", 2280, 60, 1800, 375, true);
    // The spinner runs from the window's creation.
    Timer2->start();
}

void FormViewStatus::PlaceWindow()
{
    setWindowTitle(LangCtrlText[66]);
    // The window goes 4500 twips right of and below the main window's top-left corner, or below
    // the screen origin when there is no main window.
    QWidget* main = MainWindowWidget();
    const QPoint origin = main ? main->geometry().topLeft() : QPoint(0, 0);
    move(origin.x() + Twips(4500), origin.y() + Twips(4500));
    setFixedSize(TwipsWide(4500), Twips(1600));
    Pnl_Sen->setText(QStringLiteral(" ") + LangCtrlText[67] + QStringLiteral(":"));
    Pnl_Sen2->setText(QStringLiteral(" ") + LangCtrlText[68]);
}

void FormViewStatus::SetUpRead() { Run_LiveRead(LiveReads().status.setUp); }
void FormViewStatus::TickRead() { Run_LiveRead(LiveReads().status.tick); }

void FormViewStatus::CaptionRoutine()
{
    setWindowTitle(LangCtrlText[66] + QStringLiteral("  ") + LangCtrlText[3] + QStringLiteral(": ") +
                   TransConf.TagNo.shown());
}

void FormViewStatus::RereadTick()
{
    Timer2->start();
    SetUpRead();
    ViewsFrozen = 0;
    ViewsReread = 0;
    ShowRoutine();
}

void FormViewStatus::DrawValues()
{
    const StatusViewTexts t = StatusView_Texts();
    Pnl_Sen2->setText(t.sensor);
    // Each draw keeps the width and sets the height from StatusView_Texts.
    setFixedSize(width(), Twips(t.heightTwips));
    Pnl_Low->setText(t.isolationLabel);
    Pnl_Low2->setText(t.isolation);
    Pnl_Low->setEnabled(t.isolationShown);
    Pnl_Low2->setEnabled(t.isolationShown);
    // Pnl_Low2 is a child of Pnl_Low, so hiding the caption also hides the value panel.
    Pnl_Low->setVisible(t.isolationShown);
}

// ---- configuration view -----------------------------------------------------------------------

namespace {

// The place of one caption and value pair. Both kinds of value panel end 4080 twips into the
// caption panel (3000 + 1080 = 2160 + 1920), inside its 4155 width.
struct RowPlace {
    const char* caption;
    const char* value;
    bool right;  // right column
    int top;
    int height;   // 375, or 750 for the second line of a two-line row
    bool number;  // value panel 1080 wide at 3000, else 1920 at 2160
};
// Thirteen rows on the left and ten on the right, 375 twips apart from 705. The right column's
// last row starts at 4080, so the transmitter text panel takes the next slot at 4455.
constexpr RowPlace kRows[] = {
    {"Pnl_Tra", "Pnl_Tra2", false, 705, 375, false},
    {"Pnl_Inp", "Pnl_Inp2", false, 1080, 375, false},
    {"Pnl_InpMin", "Pnl_InpMin2", false, 1455, 375, false},
    {"Pnl_AdjMin", "Pnl_AdjMin2", false, 1830, 375, true},
    {"Pnl_InpMax", "Pnl_InpMax2", false, 2205, 375, false},
    {"Pnl_AdjMax", "Pnl_AdjMax2", false, 2580, 375, true},
    {"Pnl_Con", "Pnl_Con2", false, 2955, 375, false},
    {"Pnl_ExtRefTemp", "Pnl_ExtRefTemp2", false, 3330, 375, true},
    {"Pnl_Eng", "Pnl_Eng2", false, 3705, 375, true},
    {"Pnl_EngMin", "Pnl_EngMin2", false, 4080, 375, true},
    {"Pnl_EngMax", "Pnl_EngMax2", false, 4455, 375, true},
    {"Pnl_LowLimit", "Pnl_LowLimit2", false, 4830, 375, true},
    {"Pnl_HighLimit", "Pnl_HighLimit2", false, 5205, 375, true},
    {"Pnl_Rot", "Pnl_Rot2", true, 705, 375, false},
    {"Pnl_Tag", "Pnl_Tag2", true, 1080, 375, false},
    {"Pnl_Out", "Pnl_Out2", true, 1455, 375, false},
    {"Pnl_OutMin", "Pnl_OutMin2", true, 1830, 375, true},
    {"Pnl_OutMax", "Pnl_OutMax2", true, 2205, 375, true},
    {"Pnl_Lin", "Pnl_Lin2", true, 2580, 375, false},
    {"Pnl_Fil", "Pnl_Fil2", true, 2955, 375, false},
    {"Pnl_Sen", "Pnl_Sen2", true, 3330, 375, false},
    {"Pnl_Iso", "Pnl_Iso2", true, 3705, 375, false},
    {"Pnl_Res", "Pnl_Res2", true, 4080, 375, true},
};

} // namespace

FormViewConfig::FormViewConfig(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("form_ViewConfig"));
    Keep_NormalState(this);
    setFont(SystemBold(this));
    auto* exit = Picture_Button(this, "Cmd_Exit", QStyle::SP_DialogCloseButton);
    exit->move(Twips(105), Twips(60));
    connect(exit, &QToolButton::clicked, this, &QWidget::close);
    exit->setToolTip(Plain_ToolTip(LangText[15]));
    QFrame* line = Etched_Line(this);
    line->setGeometry(0, Twips(525), TwipsWide(8800), 2);
    for (const RowPlace& r : kRows) {
        // The right column starts at 4410 twips, the left one at 120.
        const int left = r.right ? 4410 : 120;
        QLabel* caption = Panel(this, r.caption, left, r.top, 4155, r.height, false);
        QLabel* value = r.number ? Panel(caption, r.value, 3000, 0, 1080, r.height, true)
                                 : Panel(caption, r.value, 2160, 0, 1920, r.height, true);
        // The key is the caption panel's name, the same name Build_ViewConfigRows uses for the
        // row.
        Rows[QLatin1String(r.caption)] = {caption, value};
    }
    // The transmitter text: a heading and a text panel of four lines, as many as the text may
    // hold.
    QLabel* text = Panel(this, "Pnl_TraText", 4410, 4455, 4155, 1500, false);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text panel sits 300 twips below the heading's top, which leaves room for the heading's
    // own text above it.
    QLabel* body = Panel(text, "Pnl_TraText2", 180, 300, 3795, 1140, true);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Rows[QStringLiteral("Pnl_TraText")] = {text, body};
}

FormViewConfig::~FormViewConfig() = default;

void FormViewConfig::Form_Load()
{
    // The menu entry stays disabled while the window is open; closeEvent enables it again.
    Set_MenuEnabled(Mnu::mnuConVie, false);
    Show_ViewConfiguration();
    setWindowTitle(LangCtrlText[65]);
    setFixedSize(TwipsWide(8800), Twips(6100));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // The window is centred on the primary screen's free area, then raised by 500 twips.
        // Without a primary screen it stays where it was.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - Twips(500));
    }
    platform::SetBusy(false);
    form_main::SetMouseTo0();
}

void FormViewConfig::Show_ViewConfiguration()
{
    const ViewConfigRows rows = Build_ViewConfigRows();
    for (auto& [name, panels] : Rows) {
        const auto it = rows.find(name);
        // A panel with no row in the model keeps its earlier texts and visibility.
        if (it == rows.end())
            continue;
        panels.first->setText(it->second.caption);
        panels.second->setText(it->second.value);
        // Only the caption panel's visibility is set; the value panel is its child and is hidden
        // along with it.
        panels.first->setVisible(it->second.visible);
    }
}

void FormViewConfig::closeEvent(QCloseEvent* event)
{
    // The menu entry is enabled again and unchecked before the close is accepted. The holder then
    // unloads the window.
    Set_MenuEnabled(Mnu::mnuConVie, true);
    Set_MenuChecked(Mnu::mnuConVie, false);
    event->accept();
    ViewConfigWindow().Unload();
}

// ---- the windows ------------------------------------------------------------------------------

WindowHolder<FormViewInput>& ViewInputWindow()
{
    // A function-local static, created on the first call; each later call returns the same holder.
    static WindowHolder<FormViewInput> holder;
    return holder;
}
WindowHolder<FormViewInpOut>& ViewInpOutWindow()
{
    static WindowHolder<FormViewInpOut> holder;
    return holder;
}
WindowHolder<FormViewStatus>& ViewStatusWindow()
{
    static WindowHolder<FormViewStatus> holder;
    return holder;
}
WindowHolder<FormViewConfig>& ViewConfigWindow()
{
    static WindowHolder<FormViewConfig> holder;
    return holder;
}

} // namespace calvex
