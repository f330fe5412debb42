// The View commands and the live-view cycle against the simulated transmitter, with the views'
// reads replaced by counting fakes where a test is about the cycle itself.
#include "link/exchange_guard.h"
#include "core/command_state.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "gen2/torn_write.h"
#include "link/frames.h"
#include "link/live_values.h"
#include "sim/sim_line.h"
#include "support/fakes.h"
#include "views/bar_gauge_logic.h"
#include "views/chart_windows.h"
#include "views/bar_gauge_windows.h"
#include "views/live_reads.h"
#include "views/live_view_logic.h"
#include "views/view_commands.h"
#include "views/view_windows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace calvex;
using test::fakes;

namespace {

int g_setUps = 0;
int g_ticks = 0;
bool g_failNextTick = false;

void FakeSetUp()
{
    ++g_setUps;
    CommError = 0;
    TransConf.InpType = 9;
    TransConf.TagNo = QStringLiteral("TAG-7");
    LiveValues.LiveInputValue = 21.5;
}
void FakeTick()
{
    ++g_ticks;
    CommError = g_failNextTick ? -1 : 0;
    g_failNextTick = false;
    LiveValues.LiveInputValue = 42.678;
}

class LiveViews : public testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        AppSettings.TemperatureUnit = 1;
        LiveValues = LiveValuesRec{};
        g_setUps = g_ticks = 0;
        g_failNextTick = false;
        for (LiveReadSet* s : {&LiveReads().input, &LiveReads().inpOut, &LiveReads().status})
            *s = LiveReadSet{{&FakeSetUp, &FakeSetUp}, {&FakeTick, &FakeTick}};
        sim = test::SimTransmitter::Gen2(101);
    }
    void TearDown() override { Reset_ViewsState(); }

    static bool othersLocked(Mnu own)
    {
        for (Mnu m : kViewItems) {
            if (m != own && Menu_Enabled(m))
                return false;
        }
        return true;
    }

    // Opens the chart recorder through its settings dialog, its log file in `dir`.
    static FormViewLineprinter* openChart(const QTemporaryDir& dir)
    {
        Toggle_ViewLineprinter();
        FormLogInpConf* settings = LogInpConfWindow().Ptr();
        if (!settings)
            return nullptr;
        settings->Txt_FileName->setText(dir.filePath(QStringLiteral("chart.log")));
        settings->Cmd_OK_Click();
        return ViewLineprinterWindow().Ptr();
    }

    test::SimTransmitter sim;
    test::ScopedSimSerial line{sim};
};

} // namespace

TEST_F(LiveViews, OpeningLocksTheOtherViewsAndPollsClosingGivesThemBack)
{
    Toggle_ViewInput();
    ASSERT_TRUE(ViewInputWindow().Loaded());
    EXPECT_TRUE(fakes().messages.shown.empty()) << fakes().messages.texts().join("|").toStdString();
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieInp));
    EXPECT_TRUE(othersLocked(Mnu::mnuVieInp));
    EXPECT_TRUE(Tool_Enabled(Tb::Cmd_VieInp));
    EXPECT_FALSE(Tool_Enabled(Tb::Cmd_VieGau));
    EXPECT_FALSE(Menu_Enabled(Mnu::mnuOpt));
    EXPECT_EQ(LiveViewOpen, -1);
    FormViewInput& w = *ViewInputWindow().Ptr();
    EXPECT_EQ(g_setUps, 1);
    EXPECT_EQ(w.lbl_InputValue->text(), "21.5");
    EXPECT_TRUE(w.windowTitle().contains("TAG-7"));
    EXPECT_EQ(w.Timer1->interval(), 5000);
    EXPECT_TRUE(w.Timer1->isActive());

    {
        // A tick while another piece of work holds the link skips its turn.
        const ExchangeGuard transfer;
        ASSERT_TRUE(transfer.Granted());
        w.Timer1_Timer();
        EXPECT_EQ(g_ticks, 0);
    }
    w.Timer1_Timer();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_EQ(w.lbl_InputValue->text(), "42.68");

    // The second click of the command closes the view and lifts the lock.
    Toggle_ViewInput();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
    for (Mnu m : kViewItems)
        EXPECT_TRUE(Menu_Enabled(m));
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuOpt));
    EXPECT_EQ(LiveViewOpen, 0);
}

TEST_F(LiveViews, FreezeHandshakeStandsStillThenRereadsOnce)
{
    // Flags left by a transfer before the view opened: the first tick re-reads.
    ViewsFrozen = -1;
    ViewsReread = -1;
    Toggle_ViewInpOut();
    FormViewInpOut& w = *ViewInpOutWindow().Ptr();
    EXPECT_EQ(g_setUps, 1);
    w.Timer1_Timer();
    EXPECT_EQ(g_setUps, 2);
    EXPECT_EQ(g_ticks, 0);
    EXPECT_EQ(ViewsFrozen, 0);
    EXPECT_EQ(ViewsReread, 0);
    w.Timer1_Timer();
    EXPECT_EQ(g_ticks, 1);

    // Frozen: no read, "Frozen", spinner stopped; waiting: nothing, spinner turns.
    ViewsFrozen = -1;
    w.Timer1_Timer();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_EQ(w.SSPanel1->text(), LangText[115]);
    EXPECT_FALSE(w.Timer2->isActive());
    ViewsReread = -1;
    w.Timer1_Timer();
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(g_setUps, 3);
    ViewsFrozen = 0;
    ViewsReread = -1;
    w.Timer1_Timer();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_EQ(g_setUps, 3);
}

TEST_F(LiveViews, ATickAfterAConfigurationWriteRereadsThenGoesOnPolling)
{
    // The drivers' own reads on the simulated Pt100 0..100 degC.
    Reset_LiveReads();
    AppSettings.TemperatureStandard = 1;
    Toggle_ViewInpOut();
    ASSERT_TRUE(ViewInpOutWindow().Loaded());
    FormViewInpOut& w = *ViewInpOutWindow().Ptr();
    EXPECT_EQ(LiveValues.LiveInputMax, 100.0);
    EXPECT_NEAR(LiveValues.LiveInputValue, 50.0, 1e-3);

    // The editor's transfer: the view stands still while the range 0..150 is written.
    ViewsFrozen = -1;
    sim.received.clear();
    w.Timer1_Timer();
    EXPECT_TRUE(sim.received.empty());
    EXPECT_EQ(w.SSPanel1->text(), LangText[115]);
    TransConfRecord& c = CurConf;
    c.TransType = 101;
    c.InpType = 0;
    c.InpMax = 150;
    c.Connection = 4;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensBreakOut = 22.8f;
    c.LowIsoOut = 3.5f;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.EngMax = 150;
    c.IsoResLimit = 100;
    c.Filter = TaggedValue::integer(0);
    Torn_WriteConfig();
    ASSERT_EQ(CommError, 0);
    ViewsReread = -1;

    // The next tick reads the new configuration back, and the view polls again after it.
    w.Timer1_Timer();
    EXPECT_EQ(ViewsFrozen, 0);
    EXPECT_EQ(ViewsReread, 0);
    EXPECT_EQ(LiveValues.LiveInputMax, 150.0);
    EXPECT_NEAR(LiveValues.LiveInputValue, 75.0, 1e-3);
    EXPECT_TRUE(w.Pnl_Inp2->text().contains(QStringLiteral("75")));
    sim.SetInputCount((test::SimTransmitter::kGen2Cal.dac20 - test::SimTransmitter::kGen2Cal.dac4) / 5);
    sim.received.clear();
    w.Timer1_Timer();
    EXPECT_FALSE(sim.received.empty());
    EXPECT_NEAR(LiveValues.LiveInputValue, 30.0, 1e-3);
    EXPECT_TRUE(w.Pnl_Inp2->text().contains(QStringLiteral("30")));
    EXPECT_TRUE(fakes().messages.shown.empty()) << fakes().messages.texts().join("|").toStdString();
}

TEST_F(LiveViews, ALostReplyGivesOneMessageAndClosesTheView)
{
    Toggle_ViewInput();
    FormViewInput& w = *ViewInputWindow().Ptr();
    g_failNextTick = true;
    w.Timer1_Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes().messages.texts(), QStringList{LangErr[80]});
    EXPECT_EQ(CommError, 0);
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
    for (Mnu m : kViewItems)
        EXPECT_TRUE(Menu_Enabled(m));
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuOpt));
}

TEST_F(LiveViews, RefusalsByIdentification)
{
    // Nothing answers: the communication error (with the unplugged line's reason) once, nothing opens.
    sim.unplugged = true;
    Toggle_ViewInput();
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
    EXPECT_EQ(fakes().messages.texts(), QStringList{Comm_ErrorText()});

    // In calibration: LangErr[80], then LangErr[81].
    fakes().messages.shown.clear();
    sim.unplugged = false;
    sim.calibrationMode = true;
    Toggle_ViewInput();
    EXPECT_EQ(fakes().messages.texts(), (QStringList{LangErr[80], LangErr[81]}));

    // An open sensor-status view stays open on a refusal; another view closes.
    sim.calibrationMode = false;
    Toggle_ViewStatus();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieSen));
    fakes().messages.shown.clear();
    sim.unplugged = true;
    Toggle_ViewStatus();
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieSen));
    EXPECT_EQ(fakes().messages.texts(), QStringList{Comm_ErrorText()});
}

// View > Configuration shows the transmitter's record only after a read that went through. After
// a read that failed part way (the transmitter falls silent) the communication message comes, the
// record of the earlier read stays as it was, no window opens, and one left open closes.
TEST_F(LiveViews, TheConfigurationWindowShowsOnlyARecordReadInFull)
{
    struct Case {
        int model;
        int silentFrom; // requests answered before the transmitter falls silent
    };
    for (const Case c : {Case{1, 10}, Case{101, 30}}) {
        SCOPED_TRACE(c.model);
        sim = c.model == 1 ? test::SimTransmitter::Gen1(1) : test::SimTransmitter::Gen2(101);
        TransConf = TransConfRecord{};
        TransConf.TagNo = QStringLiteral("EARLIER READ");
        const auto failedRead = [&] {
            fakes().messages.shown.clear();
            sim.SetFault(test::SimFault::Silence, -1, c.silentFrom);
            Toggle_ViewConfig();
            sim.ClearFault();
            EXPECT_EQ(fakes().messages.texts(), QStringList{LangErr[80]});
            EXPECT_FALSE(ViewConfigWindow().Loaded());
        };

        failedRead();
        EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("EARLIER READ"));

        fakes().messages.shown.clear();
        Toggle_ViewConfig();
        EXPECT_TRUE(fakes().messages.shown.empty()) << fakes().messages.texts().join("|").toStdString();
        ASSERT_TRUE(ViewConfigWindow().Loaded());
        EXPECT_TRUE(ViewConfigWindow().Ptr()->isVisible());
        const QString read = TransConf.TagNo.str();
        EXPECT_NE(read.trimmed(), QStringLiteral("EARLIER READ"));

        failedRead(); // the tool-bar button while the window is open
        EXPECT_EQ(TransConf.TagNo.str(), read);
        EXPECT_TRUE(Menu_Enabled(Mnu::mnuConVie));
    }
}

// View Configuration with the window open reads the transmitter again, and the window shows what
// was just read, in the place the technician left it. When no transmitter answers, or it is in
// instrument calibration, the window closes rather than pass the earlier record for the
// transmitter's.
TEST_F(LiveViews, AnOpenConfigurationWindowShowsTheRecordJustRead)
{
    const auto inputMax = [] { return ViewConfigWindow().Ptr()->Rows.at(QStringLiteral("Pnl_InpMax")).second->text(); };
    Toggle_ViewConfig();
    ASSERT_TRUE(ViewConfigWindow().Loaded());
    FormViewConfig& w = *ViewConfigWindow().Ptr();
    EXPECT_EQ(inputMax().trimmed(), QStringLiteral("100"));
    const QPoint moved = w.pos() + QPoint(40, 30);
    w.move(moved);

    CurConf = TransConf;
    CurConf.InpMax = 150;
    CurConf.EngMax = 150;
    Torn_WriteConfig();
    ASSERT_EQ(CommError, 0);
    fakes().messages.shown.clear();
    Toggle_ViewConfig();
    EXPECT_TRUE(fakes().messages.shown.empty()) << fakes().messages.texts().join("|").toStdString();
    ASSERT_EQ(ViewConfigWindow().Ptr(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(inputMax().trimmed(), QStringLiteral("150"));
    EXPECT_EQ(w.pos(), moved);
    EXPECT_FALSE(Menu_Enabled(Mnu::mnuConVie));

    struct Case {
        const char* name;
        bool unplugged;
        bool calibrationMode;
        QStringList (*messages)(); // taken after the command: the link's text says what failed
    };
    for (const Case& c : {Case{"unplugged", true, false, [] { return QStringList{Comm_ErrorText()}; }},
                          Case{"instrument calibration", false, true,
                               [] { return QStringList{LangErr[80], LangErr[81]}; }}}) {
        SCOPED_TRACE(c.name);
        sim.unplugged = false;
        sim.calibrationMode = false;
        Toggle_ViewConfig();
        ASSERT_TRUE(ViewConfigWindow().Loaded());
        fakes().messages.shown.clear();
        sim.unplugged = c.unplugged;
        sim.calibrationMode = c.calibrationMode;
        Toggle_ViewConfig();
        QCoreApplication::processEvents();
        EXPECT_EQ(fakes().messages.texts().join("|").toStdString(), c.messages().join("|").toStdString());
        EXPECT_FALSE(ViewConfigWindow().Loaded());
        EXPECT_TRUE(Menu_Enabled(Mnu::mnuConVie));
    }
}

TEST_F(LiveViews, FirstGenerationFormatCheck)
{
    sim = test::SimTransmitter::Gen1(0);
    // Format code 255 on model 0 counts as 20 and opens.
    sim.PokeD(176, {255});
    Toggle_ViewInput();
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieInp)) << fakes().messages.texts().join("|").toStdString();
    Toggle_ViewInput();
    QCoreApplication::processEvents();
    // Another code: LangMsg[39], nothing locked, no check mark.
    sim.PokeD(176, {7});
    fakes().messages.shown.clear();
    Toggle_ViewInput();
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
    EXPECT_EQ(fakes().messages.texts(), QStringList{LangMsg[39]});
    for (Mnu m : kViewItems)
        EXPECT_TRUE(Menu_Enabled(m));
    // The sensor-status view opens whatever the code.
    Toggle_ViewStatus();
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieSen));
}

TEST_F(LiveViews, SampleIntervalDialogSetsTheTimer)
{
    Toggle_ViewInput();
    FormViewInput& w = *ViewInputWindow().Ptr();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FormSampInterval*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), "5");
        d->Text1->setText("4.2");
        d->Cmd_OK_Click();
    });
    w.Cmd_Conf_Click();
    EXPECT_EQ(w.Timer1->interval(), 4200);
    EXPECT_TRUE(w.Timer1->isActive());
    // Closing without OK keeps the interval.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    w.Cmd_Conf_Click();
    EXPECT_EQ(w.Timer1->interval(), 4200);
}

TEST_F(LiveViews, SampleIntervalDialogTakesTheKeysAtOnce)
{
    Toggle_ViewInput();
    FormViewInput& w = *ViewInputWindow().Ptr();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FormSampInterval*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QCoreApplication::processEvents();
        // Typed keys replace the whole entry and Enter accepts it, without a click first.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, d->Text1);
        EXPECT_EQ(d->Text1->selectedText(), "5");
        if (focus != d->Text1) {
            d->reject();
            return;
        }
        QTest::keyClicks(focus, "7");
        QTest::keyClick(focus, Qt::Key_Return);
    });
    w.Cmd_Conf_Click();
    EXPECT_EQ(w.Timer1->interval(), 7000);
}

TEST_F(LiveViews, ViewsHaveNoMinimisedOrMaximisedState)
{
    // A window manager may draw the buttons the views do not ask for; the view stays as it is.
    Toggle_ViewInput();
    FormViewInput& w = *ViewInputWindow().Ptr();
    w.show();
    const QSize size = w.size();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        w.setWindowState(state);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.windowState(), Qt::WindowNoState) << state;
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.size(), size);
    }
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_F(LiveViews, GaugeTurnsGreyOnASensorBreakAndKeepsTickingWhateverTheMenus)
{
    Toggle_ViewGauge();
    ASSERT_TRUE(ViewGaugeWindow().Loaded());
    FormViewGauge& w = *ViewGaugeWindow().Ptr();
    EXPECT_FALSE(w.Cmd_Exit->isEnabled());
    EXPECT_EQ(w.Mh3dGauge1->Colour(), kLiveColour);
    // The editor closing enables the Miscellaneous menu: the gauge goes on.
    Set_MenuEnabled(Mnu::mnuOpt, true);
    LiveValues.SensorBroken = -1;
    w.Timer1_Timer();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_TRUE(w.Cmd_Exit->isEnabled());
    EXPECT_EQ(w.Mh3dGauge1->Colour(), kFaultColour);
    EXPECT_EQ(w.Mh3dGauge1->Value(), 0.0f);
    EXPECT_EQ(w.Label1->text(), " " + LangCtrlText[69]);
    EXPECT_EQ(LiveValues.InputInvalid, -1);
    LiveValues.SensorBroken = 0;
    LiveValues.InputInvalid = 0;
    w.Timer1_Timer();
    EXPECT_EQ(w.Mh3dGauge1->Colour(), kLiveColour);
}

TEST_F(LiveViews, BargraphOpensWithItsScalesAndHeldHeight)
{
    LiveValues.LiveInputMin = -200;
    LiveValues.LiveInputMax = 850;
    TransConf.OutMin = 4;
    TransConf.OutMax = 20;
    Toggle_ViewBargraph();
    ASSERT_TRUE(ViewBargraphWindow().Loaded());
    FormViewBargraph& w = *ViewBargraphWindow().Ptr();
    EXPECT_EQ(w.Lbl_InMin->text(), "-200");
    EXPECT_EQ(w.Lbl_InMax->text(), "850");
    EXPECT_EQ(w.Lbl_OutMin->text(), "4.0");
    EXPECT_EQ(w.Lbl_OutMax->text(), "20.0");
    w.resize(Twips(12000), Twips(5000));
    EXPECT_EQ(w.height(), Twips(3015));
    EXPECT_EQ(w.Pic_Input->width(), Twips(9490));
}

// The texts the bar graph and the gauge draw stay whole: the spinner inside its panel, whatever
// the window's width and the language; no end mark or tick runs through a scale number.
TEST_F(LiveViews, BargraphSpinnerAndScaleNumbersAreNotCutOrCrossed)
{
    LiveValues.LiveInputMin = -200;
    LiveValues.LiveInputMax = 850;
    TransConf.OutMin = 4;
    TransConf.OutMax = 20;
    Toggle_ViewBargraph();
    ASSERT_TRUE(ViewBargraphWindow().Loaded());
    FormViewBargraph& w = *ViewBargraphWindow().Ptr();
    QLabel* panel = w.SSPanel1;
    const auto spinnerFits = [&](const char* when) {
        SCOPED_TRACE(when);
        QStringList texts{Spinner_OpeningText(), LangText[115]};
        int step = 0;
        for (int i = 0; i < 4; ++i)
            texts << Spinner_Tick(step);
        for (const QString& t : texts) {
            panel->setText(t);
            EXPECT_LE(panel->sizeHint().width(), panel->width()) << t.toStdString();
        }
        EXPECT_LE(panel->geometry().right(), w.width() - 1);
        EXPECT_GE(panel->x(), w.Cmd_Exit->geometry().right());
    };
    spinnerFits("opened");
    w.resize(Twips(kBargraphMinWidth), w.height());
    spinnerFits("narrowest");
    LangText[114] = QStringLiteral("Verbindung wird gelesen");
    w.resize(Twips(9000), w.height());
    spinnerFits("a longer language text");

    int marks = 0;
    for (const QFrame* mark : w.findChildren<QFrame*>()) {
        if (mark->frameShape() != QFrame::VLine)
            continue;
        ++marks;
        for (const QLabel* number : {w.Lbl_InMin, w.Lbl_InMax, w.Lbl_OutMin, w.Lbl_OutMax})
            EXPECT_FALSE(mark->geometry().intersects(number->geometry())) << number->objectName().toStdString();
    }
    EXPECT_EQ(marks, 4);
}

TEST_F(LiveViews, GaugeTicksStayClearOfTheScaleNumbers)
{
    LiveValues.LiveInputMin = -200;
    LiveValues.LiveInputMax = 850;
    TransConf.OutMin = 4;
    TransConf.OutMax = 20;
    Toggle_ViewGauge();
    ASSERT_TRUE(ViewGaugeWindow().Loaded());
    FormViewGauge& w = *ViewGaugeWindow().Ptr();
    EXPECT_EQ(w.Lbl_Input[4]->text(), "850");
    EXPECT_EQ(w.Lbl_Output[0]->text(), "4.0");
    for (auto [dial, labels] : {std::pair{w.Mh3dGauge1, w.Lbl_Input}, std::pair{w.Mh3dGauge2, w.Lbl_Output}}) {
        const DialGeometry g = Dial_Geometry(dial->width(), dial->height());
        for (const QLabel* l : labels) {
            SCOPED_TRACE(l->objectName().toStdString());
            const QRect box = l->geometry();
            EXPECT_TRUE(dial->rect().contains(box));
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), box.width());
            for (int v = 0; v <= 100; v += 5) {
                const QLineF tick = Dial_Tick(g, v);
                for (int i = 0; i <= 20; ++i)
                    EXPECT_FALSE(QRectF(box).contains(tick.pointAt(i / 20.0))) << "tick " << v;
            }
        }
    }
}

TEST_F(LiveViews, FirstGenerationInputViewReadsTheSimulatedTransmitter)
{
    Reset_LiveReads(); // the drivers' own reads
    sim = test::SimTransmitter::Gen1(1);
    Toggle_ViewInpOut();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieOut)) << fakes().messages.texts().join("|").toStdString();
    FormViewInpOut& w = *ViewInpOutWindow().Ptr();
    EXPECT_TRUE(fakes().messages.shown.empty()) << fakes().messages.texts().join("|").toStdString();
    EXPECT_GT(sim.CountOf('C') + sim.CountOf('D'), 0);
    const int before = static_cast<int>(sim.received.size());
    w.Timer1_Timer();
    EXPECT_GT(static_cast<int>(sim.received.size()), before);
    EXPECT_FALSE(w.Pnl_Out2->text().isEmpty());
    // An unplugged line: one message, the view closes.
    sim.unplugged = true;
    w.Timer1_Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes().messages.texts(), QStringList{Comm_ErrorText()});
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieOut));
}

TEST_F(LiveViews, ChartRereadsOnceAfterATransferAndClosesOnALostReply)
{
    QTemporaryDir dir;
    FormViewLineprinter* chart = openChart(dir);
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(Menu_Checked(Mnu::mnuVieLin));
    const int setUps = g_setUps;

    // A transfer ran meanwhile: the next tick sets the reading up again instead of sampling.
    ViewsFrozen = -1;
    ViewsReread = -1;
    chart->Timer1_Timer();
    EXPECT_EQ(g_setUps, setUps + 1);
    EXPECT_EQ(g_ticks, 0);
    EXPECT_EQ(ViewsFrozen, 0);
    EXPECT_EQ(ViewsReread, 0);
    const std::int32_t segments = chart->Model.SegCount;
    chart->Timer1_Timer();
    EXPECT_EQ(g_ticks, 1);
    EXPECT_EQ(chart->Model.SegCount, segments + chart->Model.NoOfSegPerSamp);

    // A lost reply: one message, the chart closes and the View items are usable again.
    g_failNextTick = true;
    chart->Timer1_Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes().messages.texts(), QStringList{LangErr[80]});
    EXPECT_EQ(CommError, 0);
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieLin));
    EXPECT_EQ(LiveViewOpen, 0);
    for (Mnu m : kViewItems)
        EXPECT_TRUE(Menu_Enabled(m));
}

// Measured with the labels' own font: whatever the month and the hour, the six time labels under
// the chart show their texts whole and no two texts touch.
TEST_F(LiveViews, ChartTimeLabelsNeverOverlap)
{
    QTemporaryDir dir;
    FormViewLineprinter* chart = openChart(dir);
    ASSERT_NE(chart, nullptr);
    // The time of day without the time zone, over the short date.
    const QLocale locale;
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
    for (int month = 1; month <= 12; ++month) {
        for (const QTime time : {QTime(11, 58, 58), QTime(23, 58, 58)}) {
            const QStringList lines{locale.toString(time, timeFormat),
                                    locale.toString(QDate(2026, month, 28), QLocale::ShortFormat)};
            SCOPED_TRACE(lines.join(QLatin1Char(' ')).toStdString());
            // Where each label inks its text in the window, by its alignment.
            std::array<QRect, 6> ink;
            for (std::size_t k = 0; k < 6; ++k) {
                QLabel* l = chart->Lbl_XAxis[k];
                l->setText(lines.join(QStringLiteral("\r\n")));
                const QFontMetrics fm(l->font());
                const int width = std::max(fm.horizontalAdvance(lines[0]), fm.horizontalAdvance(lines[1]));
                const QRect r = l->geometry();
                int left = r.left();
                if (l->alignment() & Qt::AlignRight)
                    left = r.right() + 1 - width;
                else if (l->alignment() & Qt::AlignHCenter)
                    left = r.left() + (r.width() - width) / 2;
                ink[k] = QRect(left, r.top(), width, 2 * fm.lineSpacing());
                EXPECT_TRUE(r.contains(QRect(left, r.top(), width, r.height()))) << "label " << k << " cuts its text";
                EXPECT_TRUE(l->font().bold());
            }
            for (std::size_t k = 0; k + 1 < 6; ++k)
                EXPECT_LT(ink[k + 1].right(), ink[k].left() - 2) << "labels " << k << " and " << k + 1;
        }
    }
    chart->Cmd_Exit_Click();
    QCoreApplication::processEvents();
}

TEST_F(LiveViews, SecondGenerationViewsReadTheSimulatedTransmitter)
{
    Reset_LiveReads(); // the drivers' own reads
    // A type K input 0..1000 degC: input count at half the span, output at 12 mA, terminal at the
    // calibration temperature.
    sim.memD[288] = 9;
    sim.PokeFloatD(292, 1000);
    Toggle_ViewInpOut();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieOut)) << fakes().messages.texts().join("|").toStdString();
    FormViewInpOut& w = *ViewInpOutWindow().Ptr();
    EXPECT_TRUE(fakes().messages.shown.empty()) << fakes().messages.texts().join("|").toStdString();
    EXPECT_EQ(w.Pnl_Inp2->text(), " 500");
    EXPECT_EQ(w.Pnl_Out2->text(), " 12.00");
    EXPECT_NEAR(w.Pnl_Temp2->text().toDouble(), test::SimTransmitter::kGen2Cal.calTemp, 0.11);
    // The tick reads the input again, without the set-up frames.
    const auto span = test::SimTransmitter::kGen2Cal.dac20 - test::SimTransmitter::kGen2Cal.dac4;
    sim.SetInputCount(span * 3 / 4);
    sim.received.clear();
    w.Timer1_Timer();
    EXPECT_EQ(w.Pnl_Inp2->text(), " 750");
    EXPECT_EQ(sim.CountOf('G') + sim.CountOf('H'), 0);
    // Beyond the 1 % band the input counts as invalid.
    sim.SetInputCount(span * 102 / 100);
    w.Timer1_Timer();
    EXPECT_EQ(w.Pnl_Inp2->text(), " " + LangCtrlText[119]);
    EXPECT_EQ(w.Pnl_Temp2->text(), " N/A");
    Toggle_ViewInpOut();
    QCoreApplication::processEvents();

    // The sensor-status view: the status register and the isolation monitoring flag.
    sim.SetStatus(4 + 32);
    sim.memD[72] |= 4;
    Toggle_ViewStatus();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieSen)) << fakes().messages.texts().join("|").toStdString();
    FormViewStatus& s = *ViewStatusWindow().Ptr();
    EXPECT_EQ(s.Pnl_Sen2->text(), " " + LangCtrlText[69]);
    EXPECT_EQ(s.Pnl_Low2->text(), " " + LangCtrlText[78]);
    sim.SetStatus(0);
    s.Timer1_Timer();
    EXPECT_EQ(s.Pnl_Sen2->text(), " " + LangCtrlText[68]);
    EXPECT_EQ(s.Pnl_Low2->text(), " " + LangCtrlText[68]);
    Toggle_ViewStatus();
    QCoreApplication::processEvents();

    // The input view, and a lost reply closing it with one message.
    Toggle_ViewInput();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieInp)) << fakes().messages.texts().join("|").toStdString();
    FormViewInput& in = *ViewInputWindow().Ptr();
    sim.SetInputCount(span / 4);
    in.Timer1_Timer();
    EXPECT_EQ(in.lbl_InputValue->text(), "250");
    sim.unplugged = true;
    in.Timer1_Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(fakes().messages.texts(), QStringList{Comm_ErrorText()});
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
}
