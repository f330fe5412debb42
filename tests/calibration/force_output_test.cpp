// Forced output against the simulated transmitters: the command's minutes dialog and its
// refusals (first generation), the offer to end a forcing that still runs, and form_ForceTorn
// (second generation): its load, the DAC counts of fixed values and patterns, the pattern
// ticks, the release when it closes and the refusal to force from counts it could not read.
#include "calibration/force_output.h"
#include "calib_test_support.h"
#include "core/command_state.h"
#include "core/password.h"
#include "gen1/ulvo_write.h"
#include "gen2/torn_const.h"
#include "link/exchange_guard.h"
#include "link/identify.h"
#include "shell/commands.h"
#include "views/view_commands.h"
#include "views/view_windows.h"
#include "support/waits.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace calvex;
using test::fakes;

namespace {

// Checks forced transmitter output against simulated transmitters, through the forcing command and
// through the form_ForceTorn window. Each test connects a first- or second-generation simulation,
// drives the command, the toolbar button or the window's controls, and compares the frames the
// simulation received and the texts the fake message box showed against exact lists. Window and
// Pattern put the window into a known state and clear earlier traffic, so later checks see only
// the test's own frames. ForceFrame rebuilds the expected force frame from a DAC count, and
// kRelease is the exact frame expected whenever a forcing ends.
constexpr char kRelease[] = ":N004500000000BB!";

class ForceOutputTest : public test::SimLineTest {
protected:
    // gtest runs this before every test body; the expectations compare against the LangMsg,
    // LangErr, LangText and LangCaption entries that these calls set.
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
    }
    // Keeps only frames with the ":N0045" prefix, which both the force frames and kRelease carry,
    // so a test can show that the release was the only forcing sent.
    QStringList Forced() const { return Received().filter(QStringLiteral(":N0045")); }
    // Texts of every message the fake message box has shown, in order.
    static QStringList Shown() { return fakes().messages.texts(); }

    // The window loaded against a second-generation transmitter, shown without a modal loop.
    FormForceTorn& Window()
    {
        // Model 101 is a second-generation simulation. The window is shown without exec so the
        // test keeps control, and the load's own frames are cleared so they never count against a
        // case.
        Connect(test::SimTransmitter::Gen2(101));
        FormForceTorn& w = form_ForceTorn();
        EXPECT_TRUE(w.Form_Load());
        w.show();
        sim.received.clear();
        return w;
    }
    // Force in pattern mode with these box texts.
    static void Pattern(FormForceTorn& w, const char* high, const char* mid, const char* low, const char* period)
    {
        // The pattern option is checked before the boxes are filled and Force is clicked, so the
        // click takes the pattern path rather than the fixed one.
        w.Opt_Pattern->setChecked(true);
        w.Txt_HighOut->setText(QString::fromLatin1(high));
        w.Txt_MidOut->setText(QString::fromLatin1(mid));
        w.Txt_LowOut->setText(QString::fromLatin1(low));
        w.Txt_Period->setText(QString::fromLatin1(period));
        w.Cmd_Force->click();
    }
    // Gives -1 while the indicator is hidden, so a hidden indicator can never match a twips
    // position.
    static int IndicatorTop(const FormForceTorn& w) { return w.Pnl_Indicator->isVisible() ? w.Pnl_Indicator->y() : -1; }
};

// The force frame of a count, as Torn_ForceOutput builds it.
QString ForceFrame(int count)
{
    // Data bytes are 1, the count's low byte, its high byte and 0. For example, 24000 is 0x5DC0,
    // which gives C0 then 5D, the same bytes as the literal frame in the fixed-value cases.
    return QString::fromLatin1(test::SimTransmitter::MakeFrame(
        'N', 0x45,
        {1, static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>((count >> 8) & 0xFF), 0}));
}

// n copies of text; n of zero or less gives an empty list.
QStringList Repeat(qsizetype n, const QString& text)
{
    QStringList out;
    for (qsizetype i = 0; i < n; ++i)
        out << text;
    return out;
}

} // namespace

// ---- the command, first generation ------------------------------------------------------------

TEST_F(ForceOutputTest, MinutesDialogForcesOrAsksAgain)
{
    // The confirmation names the time sent, whole quarter-minutes (halves to even).
    const QString confirm2 = LangMsg[36] + QStringLiteral("2.5") + LangErr[58];
    // One run of the minutes dialog: what the user types, the duration frame expected, the
    // messages shown and the ForceMinutes left afterwards.
    struct Case {
        QStringList typed;     // entries in order; then Cancel when the last one is refused
        QString frameL;        // the duration frame sent ("" none)
        QStringList messages;
        std::int16_t minutes;
    };
    // Worked values: 2.5 minutes is 10 quarters, and 0A is 10. 2.625 is 10.5 quarters, which
    // rounds to even 10, so it is confirmed as 2.5 but leaves ForceMinutes at 3. 30 is 120
    // quarters (0x78). 31 is refused and asked again. 0.1 is 0.4 quarters, so it sends zero and
    // shows LangErr[73] just as 0 does. -1, "x" and a blank are refused and then cancelled.
    const Case cases[] = {
        {{"2.5"}, ":L00000A000000F6!", {confirm2}, 2},
        {{"2.625"}, ":L00000A000000F6!", {confirm2}, 3},
        {{"0"}, ":L00000000000000!", {LangErr[73]}, 0},
        {{"0.1"}, ":L00000000000000!", {LangErr[73]}, 0}, // no quarter-minute sent: nothing forced
        {{"31", "30"}, ":L00007800000088!", {LangErr[59], LangMsg[36] + QStringLiteral("30") + LangErr[58]}, 30},
        {{"-1"}, "", {LangErr[59]}, 0},
        {{"x", " "}, "", {LangErr[60], LangErr[60]}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        // Fresh fakes and a zeroed ForceMinutes keep each case's messages, entries and result from
        // leaking into the next.
        test::InstallFreshFakes();
        ForceMinutes = 0;
        Connect(test::SimTransmitter::Gen1(1));
        {
            test::CalibUser user;
            for (const QString& t : c.typed)
                user.Type(t);
            // With no frame expected, the last entry is refused and the dialog asks again, so a
            // cancel is queued to end it.
            if (c.frameL.isEmpty())
                user.CancelEntry();
            form_main::mnuOptFor_Click();
            // Each typed entry is one prompt, plus one for the queued cancel. For {"x", " "} that
            // is 2 + 1 = 3 prompts, all with the same caption and the default text "0".
            const int asked = static_cast<int>(c.typed.size()) + (c.frameL.isEmpty() ? 1 : 0);
            EXPECT_EQ(user.captions, Repeat(asked, LangCaption[18]));
            EXPECT_EQ(user.texts, Repeat(asked, QStringLiteral("0")));
            // Only the first prompt's text is checked; value(0) gives an empty string if nothing
            // was asked, so the test fails instead of crashing.
            EXPECT_EQ(user.prompts.value(0), QStringLiteral(" ") + LangCtrlText[8] + QStringLiteral(":"));
        }
        EXPECT_EQ(Shown(), c.messages);
        const QStringList durations = Received().filter(QStringLiteral(":L"));
        EXPECT_EQ(durations, c.frameL.isEmpty() ? QStringList{} : QStringList{c.frameL});
        EXPECT_EQ(ForceMinutes, c.minutes);
        // The identification succeeded: the type stays first-generation and no communication error
        // is left behind.
        EXPECT_EQ(TransConf.TransType, 1);
        EXPECT_EQ(CommError, 0);
    }
}

TEST_F(ForceOutputTest, FailedForcingShowsOnlyTheCommunicationError)
{
    Connect(test::SimTransmitter::Gen1(1));
    // Identification (request, I, D read, J) goes through; the forcing's first frame does not.
    sim.SetFault(test::SimFault::Silence, -1, 4);
    test::CalibUser user;
    user.Type(QStringLiteral("5"));
    ToolBar::Click(Tb::Cmd_InstrCal);
    ASSERT_EQ(Shown().size(), 1);
    // The communication error is shown once and CommError is cleared afterwards. The toolbar
    // command must be enabled again so the user can retry.
    EXPECT_TRUE(Shown().front().startsWith(LangErr[80]));
    EXPECT_EQ(CommError, 0);
    EXPECT_TRUE(Tool_Enabled(Tb::Cmd_InstrCal));
}

TEST_F(ForceOutputTest, NoTransmitterShowsTheCommunicationErrorOnce)
{
    // Runs once per generation; below 100 is a first-generation model. TransType is preset to the
    // model so the check below proves the failed identification set it to 999.
    for (int model : {1, 101}) {
        test::InstallFreshFakes();
        Connect(model < 100 ? test::SimTransmitter::Gen1(model) : test::SimTransmitter::Gen2(model));
        TransConf.TransType = static_cast<std::int16_t>(model);
        sim.SetFault(test::SimFault::Silence, -1);
        form_main::mnuOptFor_Click();
        ASSERT_EQ(Shown().size(), 1) << model;
        EXPECT_TRUE(Shown().front().startsWith(LangErr[80]));
        EXPECT_EQ(TransConf.TransType, 999);
        // A failed identification never leaves the second-generation window loaded.
        EXPECT_FALSE(form_ForceTorn_Loaded());
    }
}

// A transmitter still forcing answers the identification with calibration mode and no model:
// the command offers to end that mode.
TEST_F(ForceOutputTest, ATransmitterStillForcingIsOfferedToQuit)
{
    // No first, then Yes. The queued answer replies to the question asked by LangMsg[37], which
    // must be a Yes/No question box.
    for (int answer : {platform::AnsNo, platform::AnsYes}) {
        SCOPED_TRACE(answer);
        test::InstallFreshFakes();
        Connect(test::SimTransmitter::Gen1(1));
        sim.calibrationMode = true;
        fakes().messages.Queue(answer);
        form_main::mnuOptFor_Click();
        const bool quit = answer == platform::AnsYes;
        EXPECT_EQ(Shown(), quit ? (QStringList{LangMsg[37], LangErr[73]}) : QStringList{LangMsg[37]});
        EXPECT_EQ(fakes().messages.shown.front().style, platform::YesNo | platform::Question);
        // Only a Yes sends the ":y" frame once and clears the simulation's calibration mode; Yes
        // also shows LangErr[73]. No duration frame is sent either way.
        EXPECT_EQ(Received().filter(QStringLiteral(":y")).size(), quit ? 1 : 0);
        EXPECT_EQ(sim.calibrationMode, !quit);
        EXPECT_TRUE(Received().filter(QStringLiteral(":L")).isEmpty());
    }
}

// The polling views close only once the password passed and a transmitter answered.
TEST_F(ForceOutputTest, PollingViewsCloseAfterThePasswordAndTheIdentification)
{
    Connect(test::SimTransmitter::Gen1(1));
    // The input view is turned on first so each of the three attempts below can show whether the
    // polling views were closed.
    Toggle_ViewInput();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieInp));
    // A stored digest makes the command ask for the password; typed starts empty, so the prompt
    // callback reports a cancel.
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("secret"), 1000);
    std::optional<QString> typed;
    Set_PasswordPrompt([&](const PasswordPromptRequest&) { return typed; });
    fakes().messages.shown.clear();
    form_main::mnuOptFor_Click(); // prompt cancelled
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieInp));
    EXPECT_TRUE(Shown().isEmpty());

    // The password now passes but the transmitter stays silent: the view must stay open and only
    // the communication error is shown.
    sim.SetFault(test::SimFault::Silence, -1);
    typed = QStringLiteral("secret");
    form_main::mnuOptFor_Click(); // no answer
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieInp));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().front().startsWith(LangErr[80]));

    sim.ClearFault();
    fakes().messages.shown.clear();
    // With a transmitter answering, the views close before the minutes dialog, which is then
    // cancelled and shows LangErr[90].
    test::CalibUser user;
    user.CancelEntry();
    form_main::mnuOptFor_Click();
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
    EXPECT_EQ(Shown(), QStringList{LangErr[90]});
    EXPECT_EQ(user.captions, QStringList{LangCaption[18]});
    // Puts the views back so the checked input view does not carry into other tests.
    Reset_ViewsState();
}

// ---- form_ForceTorn ---------------------------------------------------------------------------

TEST_F(ForceOutputTest, CommandOpensTheWindowAndItsCloseReleasesTheOutput)
{
    // The command and the toolbar button must be available before any transmitter is connected.
    ASSERT_TRUE(form_main::Menu_CommandAvailable(Mnu::mnuOptFor));
    ASSERT_TRUE(ToolBar::Command_Available(Tb::Cmd_InstrCal));
    Connect(test::SimTransmitter::Gen2(101));
    // Zeroed so the equality below proves the load read both counts from the transmitter.
    CalDac4 = 0;
    CalDac20 = 0;
    QString opened;
    QString caption;
    // The toolbar click blocks in the window's modal loop, so this timer finds the modal window,
    // stops itself so it acts only once, forces the default value and exits.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<FormForceTorn*>(QApplication::activeModalWidget())) {
            closer.stop();
            opened = w->objectName();
            caption = w->windowTitle();
            w->Cmd_Force->click(); // 12 mA
            w->Cmd_Exit->click();
        }
    });
    closer.start();
    ToolBar::Click(Tb::Cmd_InstrCal);
    EXPECT_EQ(opened, QStringLiteral("form_ForceTorn"));
    EXPECT_EQ(caption, LangCaption[18]);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(CalDac4, test::SimTransmitter::kGen2Cal.dac4);
    EXPECT_EQ(CalDac20, test::SimTransmitter::kGen2Cal.dac20);
    const QStringList frames = Received();
    // Between the ":G" and ":H" frames the load must read with ":D"; after ":H" comes only the one
    // force frame and then the release.
    const qsizetype g = frames.indexOf(QStringLiteral(":G00000000000000!"));
    const qsizetype h = frames.indexOf(QStringLiteral(":H00000000000000!"));
    ASSERT_GE(g, 0);
    ASSERT_GT(h, g);
    EXPECT_FALSE(frames.mid(g + 1, h - g - 1).filter(QStringLiteral(":D")).isEmpty());
    // (12 - 4) / 16 x (45000 - 9000) + 9000 = 27000; then the release, and nothing after it.
    EXPECT_EQ(frames.mid(h + 1), (QStringList{ForceFrame(27000), kRelease}));
    // A forcedCount of -1 in the simulation means its output is no longer forced.
    EXPECT_EQ(sim.forcedCount, -1);
    EXPECT_FALSE(form_ForceTorn_Loaded());
}

TEST_F(ForceOutputTest, FixedValueIsCheckedAndSentAsItsDacCount)
{
    // The window opens in fixed mode with the pattern indicator hidden.
    FormForceTorn& w = Window();
    EXPECT_TRUE(w.Opt_Fixed->isChecked());
    EXPECT_FALSE(w.Pnl_Indicator->isVisible());
    CalDac4 = 8000;
    CalDac20 = 40000;
    struct Case {
        const char* text;
        QString frame; // "" nothing sent
        QString message;
    };
    // With counts 8000 and 40000, the range is 32000 counts over 16 mA. 3.5 mA gives -0.5/16 x
    // 32000 + 8000 = 7000, and 22.8 gives 18.8/16 x 32000 + 8000 = 45600. Just outside that range
    // shows LangText[26]; a blank or non-numeric entry shows LangText[27]. Neither sends a frame.
    const Case cases[] = {
        {"12", QStringLiteral(":N004501C05D009D!"), {}},
        {"3.4", {}, LangText[26]},
        {"3.5", ForceFrame(7000), {}},
        {"22.8", ForceFrame(45600), {}},
        {"22.81", {}, LangText[26]},
        {"", {}, LangText[27]},
        {"12 mA", {}, LangText[27]},
        {"12.00003125", ForceFrame(24000), {}}, // 24000.0625 -> 24000
        {"4.0009765625", ForceFrame(8002), {}}, // 8001.953125 -> 8002
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fakes().messages.shown.clear();
        sim.received.clear();
        w.Txt_OutFixed->setText(QString::fromLatin1(c.text));
        w.Cmd_Force->click();
        EXPECT_EQ(Received(), c.frame.isEmpty() ? QStringList{} : QStringList{c.frame});
        EXPECT_EQ(Shown(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_FALSE(w.Pnl_Indicator->isVisible());
    }
}

TEST_F(ForceOutputTest, DacCountRoundsHalvesToEvenAndThePackerClamps)
{
    // The arguments are milliamps, then the counts at 4 and 20 mA, interpolated linearly between
    // them.
    EXPECT_EQ(Force_DacCount(12, 8000, 40000), 24000);
    EXPECT_EQ(Force_DacCount(4, 8000, 40000), 8000);
    EXPECT_EQ(Force_DacCount(20, 8000, 40000), 40000);
    EXPECT_EQ(Force_DacCount(4.5, 8001, 8002), 8001);   // 8001.03125
    EXPECT_EQ(Force_DacCount(12, 8001, 8002), 8002);    // 8001.5 -> even
    EXPECT_EQ(Force_DacCount(12, 8002, 8003), 8002);    // 8002.5 -> even
    // Counts beyond the two data bytes are held at their ends.
    FormForceTorn& w = Window();
    // 22.8 mA gives 18.8/16 x 5000 + 60000 = 65875, which is held at 65535. Below, 3.5 mA gives
    // -0.5/16 x 3100 - 3000 = -3096.875, which is held at 0.
    CalDac4 = 60000;
    CalDac20 = 65000;
    w.Txt_OutFixed->setText(QStringLiteral("22.8"));
    w.Cmd_Force->click();
    CalDac4 = -3000;
    CalDac20 = 100;
    w.Txt_OutFixed->setText(QStringLiteral("3.5"));
    w.Cmd_Force->click();
    EXPECT_EQ(Received(), (QStringList{ForceFrame(65535), ForceFrame(0)}));
}

TEST_F(ForceOutputTest, PatternStepsLowMiddleHighMiddleOnEachTick)
{
    FormForceTorn& w = Window();
    CalDac4 = 8000;
    CalDac20 = 40000;
    // A 60 s period ticks every quarter, 15000 ms. Step 0 sends the low level at once and puts the
    // indicator at its low position.
    Pattern(w, "20", "12", "4", "60");
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 15000);
    EXPECT_EQ(w.PatternStep, 0);
    EXPECT_EQ(IndicatorTop(w), Twips(kIndicatorLowTop));
    QStringList frames{ForceFrame(8000)};
    EXPECT_EQ(Received(), frames);
    const struct {
        int count;
        int top;
    } ticks[] = {{24000, kIndicatorMidTop}, {40000, kIndicatorHighTop}, {24000, kIndicatorMidTop},
                 {8000, kIndicatorLowTop},  {24000, kIndicatorMidTop},  {40000, kIndicatorHighTop}};
    for (const auto& t : ticks) {
        w.Timer1_Timer();
        frames << ForceFrame(t.count);
        EXPECT_EQ(IndicatorTop(w), Twips(t.top));
    }
    EXPECT_EQ(Received(), frames);
    // The simulation's memory bytes 44 and 45 hold its current output, low byte first; the last
    // tick forced the high level.
    EXPECT_EQ(sim.memC[44] + 256 * sim.memC[45], 40000); // the transmitter's output now

    // Levels need not ascend; the period sets a quarter of itself, rounded.
    sim.received.clear();
    // High 4, middle 3.5 and low 22.8 still step low first: 45600, then 7000, then 8000. 30.002 s
    // / 4 = 7500.5 ms, rounded to 7500.
    Pattern(w, "4", "3.5", "22.8", "30.002");
    EXPECT_EQ(w.Timer1->interval(), 7500);
    w.Timer1_Timer();
    w.Timer1_Timer();
    EXPECT_EQ(Received(), (QStringList{ForceFrame(45600), ForceFrame(7000), ForceFrame(8000)}));

    // A Force in fixed mode stops the pattern.
    w.Opt_Fixed->setChecked(true);
    w.Cmd_Force->click();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_FALSE(w.Pnl_Indicator->isVisible());
}

TEST_F(ForceOutputTest, InvalidPatternStopsTheTimerAndSendsNothing)
{
    FormForceTorn& w = Window();
    // Periods 29 and 1001 fall outside 30 to 1000 s and an empty period is refused. A high of 22.9
    // and a middle of 3.4 are out of range, and "x" is not a number.
    const char* const bad[][4] = {
        {"20", "12", "4", "29"},     {"20", "12", "4", "1001"}, {"20", "12", "4", ""},
        {"22.9", "12", "4", "60"},   {"20", "3.4", "4", "60"},  {"20", "12", "x", "60"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(std::string(b[0]) + "/" + b[1] + "/" + b[2] + "/" + b[3]);
        // A valid pattern is started first so each case proves that an invalid entry stops a
        // running timer, hides the indicator and sends nothing.
        Pattern(w, "20", "12", "4", "60");
        ASSERT_TRUE(w.Timer1->isActive());
        fakes().messages.shown.clear();
        sim.received.clear();
        Pattern(w, b[0], b[1], b[2], b[3]);
        EXPECT_EQ(Shown(), QStringList{LangText[28]});
        EXPECT_TRUE(Received().isEmpty());
        EXPECT_FALSE(w.Timer1->isActive());
        EXPECT_FALSE(w.Pnl_Indicator->isVisible());
    }
    // The bounds themselves are accepted.
    fakes().messages.shown.clear();
    // Both ends of the period range are accepted; the last one, 30 s, leaves 7500 ms.
    Pattern(w, "22.8", "12", "3.5", "1000");
    Pattern(w, "22.8", "12", "3.5", "30");
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(w.Timer1->interval(), 7500);
}

TEST_F(ForceOutputTest, TickWhileAFrameIsOnItsWayIsSkipped)
{
    FormForceTorn& w = Window();
    CalDac4 = 8000;
    CalDac20 = 40000;
    Pattern(w, "20", "12", "4", "60");
    sim.received.clear();
    {
        // Holding the guard makes the link look busy, so the tick sends nothing and neither
        // advances the step nor moves the indicator.
        const ExchangeGuard busy;
        ASSERT_TRUE(busy.Granted());
        w.Timer1_Timer();
        EXPECT_EQ(w.PatternStep, 0);
        EXPECT_EQ(IndicatorTop(w), Twips(kIndicatorLowTop));
        // A close meanwhile waits for the link before it releases the output.
        w.Cmd_Exit->click();
        EXPECT_FALSE(w.Unloaded());
    }
    EXPECT_TRUE(Received().isEmpty());
    // Once the guard is gone, the next tick sends the middle level, and the pending close then
    // completes without help, sending the release last.
    w.Timer1_Timer();
    EXPECT_EQ(Received(), QStringList{ForceFrame(24000)});
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.Unloaded(); }, test::kComesByItselfMs));
    EXPECT_EQ(Received().back(), QString::fromLatin1(kRelease));
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(ForceOutputTest, ClosingStopsThePatternAndReleasesTheOutput)
{
    FormForceTorn& w = Window();
    Pattern(w, "20", "12", "4", "60");
    sim.received.clear();
    // reject is the path taken by Esc and by the title bar's close; it must unload at once, stop
    // the timer and send only the release.
    w.reject(); // Esc or the title bar's close
    EXPECT_TRUE(w.Unloaded());
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_EQ(Received(), QStringList{kRelease});
    EXPECT_EQ(sim.forcedCount, -1);
    // The timer is already stopped, but a tick that was queued before the close must not force
    // again.
    w.Timer1_Timer(); // a tick already queued sends nothing
    EXPECT_EQ(Received(), QStringList{kRelease});
}

TEST_F(ForceOutputTest, FailedLoadReadShowsTheErrorAndForcesNothing)
{
    Connect(test::SimTransmitter::Gen2(101));
    // Counts of an earlier transmitter are in memory; the read of the new ones fails.
    CalDac4 = 8000;
    CalDac20 = 40000;
    sim.SetFault(test::SimFault::Silence, 2, 1); // ":G" answered, the first read silent
    QTimer watcher;
    bool shownModal = false;
    watcher.setInterval(1);
    // Closes any modal window that appears, so shownModal staying false proves the window was
    // never shown.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (qobject_cast<FormForceTorn*>(QApplication::activeModalWidget())) {
            shownModal = true;
            QApplication::activeModalWidget()->close();
        }
    });
    watcher.start();
    Show_ForceTorn();
    EXPECT_FALSE(shownModal);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().front().startsWith(LangErr[80]));
    // The only forcing frame sent is the release, and it is the last frame of all.
    EXPECT_EQ(Forced(), QStringList{kRelease});
    EXPECT_EQ(Received().back(), QString::fromLatin1(kRelease));
    EXPECT_FALSE(form_ForceTorn_Loaded());
    EXPECT_EQ(sim.forcedCount, -1);
}

TEST_F(ForceOutputTest, EntryBoxesSelectTheirTextOnFocus)
{
    FormForceTorn& w = Window();
    // Focus events need an active window, so the test waits until the window is active.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, test::kComesByItselfMs));
    for (QLineEdit* e : {w.Txt_OutFixed, w.Txt_HighOut, w.Txt_MidOut, w.Txt_LowOut, w.Txt_Period}) {
        e->deselect();
        e->setFocus();
        // Each box must select its whole text after it gains focus; waiting allows for selection
        // that happens after the focus event returns.
        EXPECT_TRUE(QTest::qWaitFor([e] { return e->selectedText() == e->text(); }, test::kComesByItselfMs)) << e->objectName().toStdString();
    }
}
