/*
 * Drives the connected transmitter's output to chosen currents. Run_ForceOutput checks the link,
 * the password and the identification, then branches by generation. A first-generation transmitter
 * gets a minutes dialog and one force command. A second-generation one gets form_ForceTorn. Its
 * Form_Load reads the output's calibration counts between the ":G" and ":H" frames, and every
 * force turns a current into a DAC count with Force_DacCount and sends it through ValWord and
 * Torn_ForceOutput. The pattern mode lets Timer1 step the levels. Form_Load must succeed before
 * the window is shown, and every close passes through done, which stops the timer and releases the
 * output.
 */
#include "calibration/force_output.h"

#include "core/command_state.h"
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/password.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/input_dialog.h"
#include "dialogs/window_holder.h"
#include "gen1/ulvo_write.h"
#include "gen2/torn_const.h"
#include "gen2/torn_force.h"
#include "gen2/torn_progress.h"
#include "gen2/torn_read.h"
#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "link/frames.h"
#include "link/identify.h"
#include "platform/platform.h"
#include "views/view_commands.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace calvex {

// Set by the minutes dialog and cleared only by Reset_ForceOutputState.
std::int16_t ForceMinutes = 0;

namespace {

// Window size in twips; Twips() turns it into pixels, as it does for every geometry below.
constexpr int kWidthTwips = 6060;
constexpr int kHeightTwips = 5190;

// Pattern levels and the period the window accepts (bounds included).
constexpr double kMinMilliAmps = 3.5;
constexpr double kMaxMilliAmps = 22.8;
constexpr double kMinPeriodSec = 30;
constexpr double kMaxPeriodSec = 1000;

// Where the pattern drawing sits (twips): the four quarters of one period from left to right,
// and the heights of the three levels, level with their boxes and the indicator.
constexpr int kDrawLeft = 2520;
constexpr int kDrawRight = 5760;
// A level's y is the middle of the 480-twip indicator placed at that level's top, so the drawn
// line, its box and the arrow share one height; low, for example, is 3930 + 240 = 4170.
constexpr int kHighY = kIndicatorHighTop + 240;
constexpr int kMidY = kIndicatorMidTop + 240;
constexpr int kLowY = kIndicatorLowTop + 240;
constexpr int kPeriodArrowY = 2910;

// A close that comes while a frame is on its way is tried again after this many milliseconds.
constexpr int kCloseRetryMs = 50;

QFont systemFont()
{
    QFont f(QStringLiteral("System"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

// The fixed drawing beside the pattern boxes: one period of the pattern (low, middle, high,
// middle) with dotted guides from the boxes, and the period's span under its box.
class PatternDrawing final : public QWidget {
public:
    // The drawing only paints, so clicks on its area go to whatever lies beneath it.
    explicit PatternDrawing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Pattern_Drawing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The lambdas convert window twips into the widget's own pixels by subtracting the
        // top-left corner that setGeometry gives it in the constructor, so both places must keep
        // the same origin.
        const auto x = [](int twips) { return Twips(twips) - Twips(kDrawLeft - 360); };
        const auto y = [](int twips) { return Twips(twips) - Twips(kPeriodArrowY - 120); };
        // One quarter of the period is (5760 - 2520) / 4 = 810 twips wide.
        const int quarter = (kDrawRight - kDrawLeft) / 4;
        QPen guide(palette().color(QPalette::Mid), 1, Qt::DotLine);
        p.setPen(guide);
        // A short dotted guide at each level runs from the widget's left edge (2160 twips) to
        // where the pattern starts.
        for (int level : {kHighY, kMidY, kLowY})
            p.drawLine(x(kDrawLeft - 360), y(level), x(kDrawLeft), y(level));
        QPen wave(palette().color(QPalette::WindowText), 2);
        p.setPen(wave);
        // The same order that Timer1_Timer steps through (0 low, 1 middle, 2 high, 3 middle).
        const int levels[] = {kLowY, kMidY, kHighY, kMidY};
        for (int k = 0; k < 4; ++k) {
            const int x0 = kDrawLeft + k * quarter;
            p.drawLine(x(x0), y(levels[k]), x(x0 + quarter), y(levels[k]));
            // Each quarter after the first also gets a vertical step from the previous level at
            // its start, so the four segments join into one waveform.
            if (k > 0)
                p.drawLine(x(x0), y(levels[k - 1]), x(x0), y(levels[k]));
        }
        // The span of one period, with end marks and arrow heads.
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        const int ay = y(kPeriodArrowY);
        const int l = x(kDrawLeft);
        const int r = x(kDrawRight);
        p.drawLine(l, ay, r, ay);
        p.drawLine(l, ay - 6, l, ay + 6);
        p.drawLine(r, ay - 6, r, ay + 6);
        p.drawLine(l, ay, l + 6, ay - 4);
        p.drawLine(l, ay, l + 6, ay + 4);
        p.drawLine(r, ay, r - 6, ay - 4);
        p.drawLine(r, ay, r - 6, ay + 4);
    }
};

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    // Plain text, so language strings are never read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(Twips(left), Twips(top), Twips(width), Twips(300));
    return l;
}

QLineEdit* makeBox(QWidget* parent, const char* name, const char* text, int left, int top, int width)
{
    auto* e = new QLineEdit(QString::fromLatin1(text), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(Twips(left), Twips(top), Twips(width), Twips(345));
    return e;
}

// The two lines of an etched pair: a dark one and a light one under it.
QFrame* makeLine(QWidget* parent, const char* name, int top, QPalette::ColorRole role)
{
    // The two lines of a pair sit 15 twips apart and span the window's width; Form_Load resizes
    // them again to the actual width.
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    f->setLineWidth(1);
    f->setForegroundRole(role);
    f->setGeometry(0, Twips(top), Twips(kWidthTwips), 1);
    return f;
}

WindowHolder<FormForceTorn>& Holder()
{
    // A single function-level static, so every caller shares one window; Reset_ForceOutputState
    // destroys it.
    static WindowHolder<FormForceTorn> holder;
    return holder;
}

// The first-generation dialog: asks for the minutes until a valid entry or Cancel, then has the
// transmitter force its output and confirms.
void askMinutesAndForce()
{
    // The dialog opens again, with "0" as its default, after every rejected entry; only Cancel
    // (InputCancelled -1) or a sent command leaves the loop.
    for (;;) {
        Show_Input({LangCaption[18], QStringLiteral(" ") + LangCtrlText[8] + QStringLiteral(":"), QStringLiteral("0"),
                    QString(), 6, 0});
        if (InputCancelled == -1)
            return;
        const ForceMinutesEntry entry = Parse_ForceMinutes(InputRawText);
        if (!entry.ok) {
            platform::MsgBox(entry.message, platform::Exclamation);
            continue;
        }
        ForceMinutesValue = entry.minutes;
        // For example, a typed 12.5 keeps 12.5 in ForceMinutesValue and gives 12 in ForceMinutes.
        ForceMinutes = num::ToInt16(entry.minutes);
        // The busy cursor covers the exchange, and SetMouseTo0 clears it whether the command
        // worked or not.
        platform::SetBusy(true);
        Ulvo_ForceOutput();
        form_main::SetMouseTo0();
        // The message comes from the final check in Run_ForceOutput, which holds because this path
        // runs only for types before the second generation.
        if (CommError == -1)
            return; // reported once, after the command
        // The confirmation names the time sent, in quarter-minutes; none sent forces nothing.
        const std::int32_t quarters = Ulvo_ForceQuarterMinutes();
        if (quarters != 0)
            platform::MsgBox(LangMsg[36] + NumText(quarters / 4.0) + LangErr[58], platform::Exclamation);
        else
            platform::MsgBox(LangErr[73], platform::Exclamation);
        return;
    }
}

// A transmitter that answers the identification with calibration mode is forcing its output
// (a first-generation forcing still running): the user may end it here.
void offerQuitInstrumentCal()
{
    // Any answer other than Yes leaves the mode running.
    if (platform::MsgBox(LangMsg[37], platform::YesNo | platform::Question) != platform::AnsYes)
        return;
    Quit_InstrumentCal();
    if (CommError == -1)
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    else
        platform::MsgBox(LangErr[73], platform::Exclamation);
}

} // namespace

// The value is first narrowed to float and then checked against 0..30, both bounds included. The
// check is written as a negation, so a NaN, which fails both comparisons, is rejected too. For
// example, "30" is accepted, "30.5" gives LangErr[59] and "abc" gives LangErr[60].
ForceMinutesEntry Parse_ForceMinutes(const QString& rawText)
{
    ForceMinutesEntry e;
    const std::optional<double> v = Parse_Number(rawText);
    if (!v) {
        e.message = LangErr[60];
        return e;
    }
    const float minutes = static_cast<float>(*v);
    if (!(minutes >= 0.0f && minutes <= 30.0f)) {
        e.message = LangErr[59];
        return e;
    }
    e.ok = true;
    e.minutes = minutes;
    return e;
}

std::int32_t Force_DacCount(double milliAmps, std::int32_t dac4, std::int32_t dac20)
{
    // Linear interpolation between the two counts. dac20 is widened before the subtraction so the
    // difference cannot overflow int32. With 8215 and 41075, 12 mA gives 8 / 16 x 32860 + 8215 =
    // 24645, and 3.5 mA gives 7188.125, rounded to 7188.
    return num::ToInt32((milliAmps - 4.0) / 16.0 * (static_cast<double>(dac20) - dac4) + dac4);
}

void Run_ForceOutput()
{
    // A busy link returns at once and skips the error report and CommError reset below as well.
    if (!Check_LinkIdle())
        return;
    if (Check_Password()) {
        // Identify_Transmitter leaves ConnectedTransType, CalModeActive and CommError, which every
        // branch below reads.
        Identify_Transmitter();
        // Copied so that the check after the branches judges by the generation just identified. A
        // wrong password leaves the previous type in place.
        TransConf.TransType = ConnectedTransType;
        const int model = ConnectedTransType;
        if (model != TransTypeCode::None && CalModeActive == 0 && CommError == 0) {
            Close_LiveViewsForCalibration();
            if (TransTypeCode::IsGen2(model))
                Show_ForceTorn();
            else if (TransTypeCode::IsBeforeGen2(model))
                askMinutesAndForce();
        } else if (CalModeActive == -1 && CommError == 0) {
            offerQuitInstrumentCal();
        } else if (model == TransTypeCode::None) {
            platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
        }
    }
    // Only first-generation failures are reported here; a second-generation window reports its own
    // read failure in Form_Load.
    if (TransTypeCode::IsBeforeGen2(TransConf.TransType) && CommError == -1)
        platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    // Cleared so the next command starts without a stale error.
    CommError = 0;
    form_main::SetMouseTo0();
}

// ---- form_ForceTorn -----------------------------------------------------------------------------

FormForceTorn::FormForceTorn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_ForceTorn"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));
    setFont(systemFont());

    Cmd_Force = Picture_Button(this, "Cmd_Force", QStyle::SP_MediaPlay);
    Cmd_Force->move(Twips(105), Twips(60));
    Cmd_Exit = Picture_Button(this, "Cmd_Exit", QStyle::SP_DialogCloseButton);
    Cmd_Exit->move(Twips(735), Twips(60));
    connect(Cmd_Force, &QToolButton::clicked, this, &FormForceTorn::Cmd_Force_Click);
    connect(Cmd_Exit, &QToolButton::clicked, this, &FormForceTorn::Cmd_Exit_Click);

    // Each dark/light pair 15 twips apart makes an etched separator: one under the buttons and one
    // between the fixed and pattern sections.
    Line1 = makeLine(this, "Line1", 570, QPalette::Dark);
    Line2 = makeLine(this, "Line2", 585, QPalette::Light);
    Line3 = makeLine(this, "Line3", 1395, QPalette::Dark);
    Line4 = makeLine(this, "Line4", 1410, QPalette::Light);

    Opt_Fixed = new QRadioButton(this);
    Opt_Fixed->setObjectName(QStringLiteral("Opt_Fixed"));
    Opt_Fixed->setGeometry(Twips(240), Twips(780), Twips(2535), Twips(375));
    // Fixed is the default mode. Both radio buttons share this parent, so Qt keeps exactly one of
    // them checked.
    Opt_Fixed->setChecked(true);
    Txt_OutFixed = makeBox(this, "Txt_OutFixed", "12", 2880, 795, 975);
    makeLabel(this, QStringLiteral("mA"), 3960, 825, 600);

    Opt_Pattern = new QRadioButton(this);
    Opt_Pattern->setObjectName(QStringLiteral("Opt_Pattern"));
    Opt_Pattern->setGeometry(Twips(240), Twips(1590), Twips(2535), Twips(375));

    auto* drawing = new PatternDrawing(this);
    // The widget spans from 360 twips left of the pattern (room for the guides) to 120 past its
    // right end. Vertically it runs from 120 above the arrow (2790) to 120 below the low level
    // (4290).
    drawing->setGeometry(Twips(kDrawLeft - 360), Twips(kPeriodArrowY - 120), Twips(kDrawRight - kDrawLeft + 480),
                         Twips(kLowY - kPeriodArrowY + 240));
    Txt_Period = makeBox(this, "Txt_Period", "60", 3480, 2430, 735);
    Lbl_Sec = makeLabel(this, QString(), 4320, 2460, 1560);
    Lbl_Sec->setObjectName(QStringLiteral("Lbl_Sec"));
    const struct {
        QLineEdit** box;
        const char* name;
        const char* text;
        int levelY;
    } levels[] = {{&Txt_HighOut, "Txt_HighOut", "20", kHighY},
                  {&Txt_MidOut, "Txt_MidOut", "12", kMidY},
                  {&Txt_LowOut, "Txt_LowOut", "4", kLowY}};
    for (const auto& l : levels) {
        *l.box = makeBox(this, l.name, l.text, 900, l.levelY - 172, 975);
        makeLabel(this, QStringLiteral("mA"), 1950, l.levelY - 150, 450);
    }

    Pnl_Indicator = new QLabel(this);
    Pnl_Indicator->setObjectName(QStringLiteral("Pnl_Indicator"));
    Pnl_Indicator->setAlignment(Qt::AlignCenter);
    // The indicator starts at the low level and stays hidden until a pattern is forced.
    Pnl_Indicator->setGeometry(Twips(315), Twips(kIndicatorLowTop), Twips(480), Twips(480));
    Pnl_Indicator->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(Twips(480) - 4, Twips(480) - 4));
    Pnl_Indicator->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &FormForceTorn::Timer1_Timer);

    // Routes focus-in events to the GotFocus handlers through eventFilter.
    for (QLineEdit* e : {Txt_OutFixed, Txt_HighOut, Txt_MidOut, Txt_LowOut, Txt_Period})
        e->installEventFilter(this);
}

bool FormForceTorn::Form_Load()
{
    for (QFrame* line : {Line1, Line2, Line3, Line4})
        line->resize(width(), line->height());
    Place_AboveCentre(this, 500);
    Pnl_Indicator->hide();
    Cmd_Force->setToolTip(Plain_ToolTip(LangText[130]));
    Cmd_Exit->setToolTip(Plain_ToolTip(LangText[131]));
    Opt_Fixed->setText(LangText[23]);
    Opt_Pattern->setText(LangText[24]);
    Lbl_Sec->setText(LangText[25]);
    setWindowTitle(LangCaption[18]);

    platform::SetBusy(true);
    // ":G" and ":H" bracket the read of the calibration counts. ":H" is sent even when ":G" or the
    // read failed, and the read is skipped when ":G" failed.
    Send_FixedFrame(":G00000000000000!");
    bool read = CommError == 0;
    if (read) {
        Torn_ReadCalConst();
        read = CommError == 0;
    }
    Send_FixedFrame(":H00000000000000!");
    form_main::SetMouseTo0();
    if (read)
        return true;
    // Counts that were not read now (an earlier transmitter's, or none) would force a wrong
    // current: the window does not open.
    platform::MsgBox(Comm_ErrorText(), platform::Exclamation);
    // Sends the release frame and marks the window unloaded before Show_ForceTorn unloads it
    // without showing it.
    Form_Unload();
    return false;
}

void FormForceTorn::Cmd_Force_Click()
{
    // After unloading nothing more is forced. While the link is busy, a click is dropped without a
    // message.
    if (unloaded_ || !Check_LinkIdle())
        return;
    Pnl_Indicator->hide();
    if (Opt_Fixed->isChecked()) {
        // The timer stops first, so a running pattern ends even when the fixed value is then
        // rejected.
        Timer1->stop();
        const std::optional<double> v = Parse_Number(Txt_OutFixed->text());
        if (!v) {
            platform::MsgBox(LangText[27], platform::Exclamation);
            return;
        }
        const float mA = static_cast<float>(*v);
        // Both bounds are inclusive; a rejected value sends nothing.
        if (mA < kMinMilliAmps || mA > kMaxMilliAmps) {
            platform::MsgBox(LangText[26], platform::Exclamation);
            return;
        }
        // Torn_ForceOutput sends whatever ValWord holds, so ValWord must be set right before the
        // call.
        ValWord = Force_DacCount(mA, CalDac4, CalDac20);
        Torn_ForceOutput();
        return;
    }
    const std::optional<double> high = Parse_Number(Txt_HighOut->text());
    const std::optional<double> mid = Parse_Number(Txt_MidOut->text());
    const std::optional<double> low = Parse_Number(Txt_LowOut->text());
    const std::optional<double> period = Parse_Number(Txt_Period->text());
    const auto level = [](const std::optional<double>& mA) {
        return mA && *mA >= kMinMilliAmps && *mA <= kMaxMilliAmps;
    };
    // All four fields are checked before any count is computed. The period must lie in 30..1000
    // seconds, both inclusive.
    if (!level(high) || !level(mid) || !level(low) || !period || *period < kMinPeriodSec || *period > kMaxPeriodSec) {
        // Stopped before the message: nothing more is sent while it is shown.
        Timer1->stop();
        platform::MsgBox(LangText[28], platform::Exclamation);
        return;
    }
    PatternLowDac = Force_DacCount(*low, CalDac4, CalDac20);
    PatternMidDac = Force_DacCount(*mid, CalDac4, CalDac20);
    PatternHighDac = Force_DacCount(*high, CalDac4, CalDac20);
    // The pattern starts at once on the low level, matching step 0.
    ValWord = PatternLowDac;
    showLevel(kIndicatorLowTop);
    Torn_ForceOutput();
    PatternStep = 0;
    // Each of the four steps lasts a quarter period: 60 s gives 15000 ms, and the largest, 1000 s,
    // gives 250000 ms.
    Timer1->setInterval(num::ToInt32(*period * 250));
    Timer1->start();
}

void FormForceTorn::Cmd_Exit_Click() { done(QDialog::Accepted); }

void FormForceTorn::Timer1_Timer()
{
    // A frame of this window (or any other work) is on its way: this turn is skipped and the
    // level in force lasts one turn longer.
    if (unloaded_ || ExchangeRunning())
        return;
    // The step cycles 0, 1, 2, 3, 0. Steps 1 and 3 fall to the default case, the middle level.
    PatternStep = static_cast<std::int16_t>(PatternStep >= 3 ? 0 : PatternStep + 1);
    switch (PatternStep) {
    case 0:
        ValWord = PatternLowDac;
        showLevel(kIndicatorLowTop);
        break;
    case 2:
        ValWord = PatternHighDac;
        showLevel(kIndicatorHighTop);
        break;
    default:
        ValWord = PatternMidDac;
        showLevel(kIndicatorMidTop);
        break;
    }
    Torn_ForceOutput();
}

void FormForceTorn::showLevel(int top)
{
    Pnl_Indicator->move(Twips(315), Twips(top));
    Pnl_Indicator->show();
}

void FormForceTorn::selectAllOnFocus(QLineEdit* box)
{
    // Focus changes while the window is still hidden (during setup) leave the text as it is.
    if (!isVisible())
        return;
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
}

void FormForceTorn::Txt_OutFixed_GotFocus() { selectAllOnFocus(Txt_OutFixed); }
void FormForceTorn::Txt_HighOut_GotFocus() { selectAllOnFocus(Txt_HighOut); }
void FormForceTorn::Txt_MidOut_GotFocus() { selectAllOnFocus(Txt_MidOut); }
void FormForceTorn::Txt_LowOut_GotFocus() { selectAllOnFocus(Txt_LowOut); }
void FormForceTorn::Txt_Period_GotFocus() { selectAllOnFocus(Txt_Period); }

bool FormForceTorn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == Txt_OutFixed)
            Txt_OutFixed_GotFocus();
        else if (watched == Txt_HighOut)
            Txt_HighOut_GotFocus();
        else if (watched == Txt_MidOut)
            Txt_MidOut_GotFocus();
        else if (watched == Txt_LowOut)
            Txt_LowOut_GotFocus();
        else if (watched == Txt_Period)
            Txt_Period_GotFocus();
    }
    // The event is never consumed, so the boxes still take focus normally.
    return QDialog::eventFilter(watched, event);
}

void FormForceTorn::Form_Unload()
{
    // Set first, so a timer tick or click that is already queued does nothing. It also lets done
    // run this release only once.
    unloaded_ = true;
    Timer1->stop();
    Torn_ReleaseOutput();
}

void FormForceTorn::done(int result)
{
    if (!unloaded_) {
        // The close is retried every 50 ms with the same result until the running exchange ends.
        if (ExchangeRunning()) {
            QTimer::singleShot(kCloseRetryMs, this, [this, result] { done(result); });
            return;
        }
        Form_Unload();
    }
    QDialog::done(result);
}

FormForceTorn& form_ForceTorn() { return Holder().Get(); }
bool form_ForceTorn_Loaded() { return Holder().Loaded(); }

void Show_ForceTorn()
{
    FormForceTorn& w = Holder().Get();
    // exec runs only after a successful load; the window is unloaded in either case.
    if (w.Form_Load())
        w.exec();
    Holder().Unload();
}

void Reset_ForceOutputState()
{
    ForceMinutes = 0;
    Holder().Destroy();
}

} // namespace calvex
