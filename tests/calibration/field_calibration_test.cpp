// Field calibration: the point checks and temperature texts, the wizard under the offscreen
// platform with a simulated transmitter, the menu command's refusals, and the write-back per
// generation with its refusals and its single retry.
#include "calibration/error_correction_window.h"
#include "calibration/field_calibration.h"
#include "calib_test_support.h"
#include "core/default_texts.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "gen1/ulvo_write.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "shell/commands.h"
#include "sim/sim_gen1.h"
#include "sim/sim_line.h"
#include "sim/sim_transmitter.h"
#include "support/fakes.h"
#include "core/conf_fields.h"
#include "support/conf_fields_walk.h"
#include "support/hook_guard.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

// Sets only the input range; the rest of CurConf stays as earlier tests left it.
void SetRange(float lo, float hi)
{
    CurConf.InpMin = lo;
    CurConf.InpMax = hi;
}

// The fake message box's record of every message, in the order shown. InstallFreshFakes empties it
// between loop rows.
const std::vector<test::ShownMessage>& Shown() { return test::fakes().messages.shown; }

// Connect, sim and line come from SimLineTest. Unit 0 shows Fahrenheit, as the unit test below
// proves. Unit 1 shows degrees unconverted.
class FieldCalTest : public test::SimLineTest {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        AppSettings.TemperatureUnit = 1;
        AppSettings.TemperatureStandard = 1;
    }
    // The wizard as the command loads it, shown without a modal loop of its own.
    FormErrorCorrection& Wizard()
    {
        // Form_Load is called by hand, and show() is used in place of a modal run, so the test can
        // click through the wizard directly. Assigning a new wizard destroys the previous one.
        wizard = std::make_unique<FormErrorCorrection>();
        wizard->Form_Load();
        wizard->show();
        return *wizard;
    }
    // Next on a simulated first-generation Pt100 0..100 degC, 4-20 mA transmitter.
    FormErrorCorrection& AtFirstPoint(QRadioButton* FormErrorCorrection::*option = nullptr)
    {
        // The option is a member pointer, so a table row can pick a radio button before Next. A
        // null pointer keeps the default two-point system correction.
        Connect(test::SimTransmitter::Gen1(1));
        FormErrorCorrection& w = Wizard();
        if (option)
            (w.*option)->click();
        // Next: the wizard reads the connected transmitter before it offers the first point.
        w.Command1->click();
        return w;
    }
    std::unique_ptr<FormErrorCorrection> wizard;
};

} // namespace

TEST_F(FieldCalTest, PointChecksAcceptTheirRangeEndsAndRefuseJustBeyond)
{
    SetRange(0, 100);
    struct Row {
        const char* name;
        bool onePoint;
        float x1;
        int expected;
    };
    // With one point, any temperature from the minimum to the maximum is accepted. With two
    // points, the first may go no higher than the middle of the range. Each refusal returns the
    // index of its LangErrCorr message, as the wizard test below shows for 17.
    const Row first[] = {
        {"one point at the minimum", true, 0, 0},       {"one point at the maximum", true, 100, 0},
        {"one point below", true, -0.01f, 16},          {"one point above", true, 100.01f, 16},
        {"two points at the middle", false, 50, 0},     {"two points a little above", false, 50.01f, 17},
        {"two points below the minimum", false, -1, 17},
    };
    for (const Row& r : first) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FieldCal_CheckFirstPoint(r.onePoint, r.x1), r.expected);
    }
    // The second point must lie at least half the span above the first and no higher than the
    // maximum. On 0 to 100 with the first point at 20, 70 and 100 pass, while 69.99 and 100.01 are
    // refused.
    EXPECT_EQ(FieldCal_CheckSecondPoint(20, 70), 0);
    EXPECT_EQ(FieldCal_CheckSecondPoint(20, 100), 0);
    EXPECT_EQ(FieldCal_CheckSecondPoint(20, 69.99f), 18);
    EXPECT_EQ(FieldCal_CheckSecondPoint(20, 100.01f), 18);
}

TEST_F(FieldCalTest, FahrenheitIsShownInWholeDegreesAndTypedBackToCelsius)
{
    AppSettings.TemperatureUnit = 0;
    EXPECT_EQ(FieldCal_ShownTemperature(0), QStringLiteral("32"));
    EXPECT_EQ(FieldCal_ShownTemperature(100), QStringLiteral("212"));
    // 20.3 degC is 68.54 degF, shown rounded to 69.
    EXPECT_EQ(FieldCal_ShownTemperature(20.3f), QStringLiteral("69"));
    // A typed 212 degF is stored as 100 degC. Under unit 1, the typed value is kept unconverted.
    EXPECT_FLOAT_EQ(FieldCal_TypedTemperature(212), 100.0f);
    AppSettings.TemperatureUnit = 1;
    EXPECT_EQ(FieldCal_ShownTemperature(20.25f), QStringLiteral("20.25"));
    EXPECT_FLOAT_EQ(FieldCal_TypedTemperature(212), 212.0f);
}

TEST_F(FieldCalTest, WizardStartsAsTwoPointSystemCorrectionAndOnlyItsButtonsChangeTheTab)
{
    FormErrorCorrection& w = Wizard();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Error Correction"));
    EXPECT_TRUE(w.Option6->isChecked());
    EXPECT_EQ(w.OnePoint, 0);
    EXPECT_EQ(w.SensorMode, 0);
    EXPECT_EQ(w.CurStep, 0);
    EXPECT_FALSE(w.SSPanel5->isVisible());
    for (QLineEdit* e : {w.Text1, w.Text2, w.Text3, w.Text4})
        EXPECT_EQ(e->text(), QStringLiteral("10"));
    EXPECT_EQ(w.Option1->text(), QStringLiteral("1-point Sensor Error Correction"));
    EXPECT_EQ(w.Option6->text(), QStringLiteral("2-point System Error Correction"));
    EXPECT_EQ(w.SSTab1->tabText(2), QStringLiteral("Second Point"));

    QTabBar* bar = w.SSTab1->tabBar();
    // A mouse click on the second tab is ignored: the tab stays on the first page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    struct Row {
        QRadioButton* option;
        std::int16_t onePoint, sensorMode;
    };
    // OnePoint and SensorMode are -1 for the one-point and sensor options and 0 otherwise. Each
    // button sets both flags.
    for (const Row& r : {Row{w.Option1, -1, -1}, Row{w.Option2, 0, -1}, Row{w.Option5, -1, 0}, Row{w.Option6, 0, 0}}) {
        r.option->click();
        EXPECT_EQ(w.OnePoint, r.onePoint);
        EXPECT_EQ(w.SensorMode, r.sensorMode);
    }
}

TEST_F(FieldCalTest, NextReadsTheTransmitterAndOffersItsRangeAsTheFirstPoint)
{
    // Emptied so that the range checked below can only have come from the transmitter's read.
    CurConf = TransConfRecord{};
    FormErrorCorrection& w = AtFirstPoint();
    ASSERT_TRUE(Shown().empty()) << Shown().front().text.toStdString();
    EXPECT_EQ(w.CurStep, 1);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(CurConf.InpMax, 100.0f);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("0"));
    // The first point offered is the range minimum, together with the 4 mA output that stands for
    // it.
    EXPECT_EQ(w.Text2->text(), QStringLiteral("4"));
    EXPECT_EQ(w.Label3->text(), QStringLiteral("mA"));
    EXPECT_EQ(w.Label2->text(), InpUnitStr);
    EXPECT_EQ(w.Command2->text(), LangErrCorr[7]);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("2-point System Error Correction"));
    EXPECT_EQ(w.SSPanel1->text(), QStringLiteral(" ") + LangErrCorr[9]);
    EXPECT_FALSE(w.SSPanel5->isVisible());
    EXPECT_EQ(w.SSPanel5->text(), LangText[77]);

    // The first point of two may reach the middle of the range, not beyond.
    w.Text1->setText(QStringLiteral("50.01"));
    w.Command2->click();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, LangErrCorr[17]);
    EXPECT_EQ(w.CurStep, 1);
    w.Text1->setText(QStringLiteral("50"));
    w.Text2->setText(QStringLiteral("12")); // the output that goes with it
    w.Command2->click();
    EXPECT_EQ(w.CurStep, 2);
    // The second point offered is the range maximum, together with its 20 mA.
    EXPECT_EQ(w.Text3->text(), QStringLiteral("100"));
    EXPECT_EQ(w.Text4->text(), QStringLiteral("20"));
    EXPECT_EQ(w.Command3->text(), LangErrCorr[8]);

    // 99.99 lies 49.99 above the first point at 50, which is less than half the span. It is
    // refused with message 18 and the wizard stays at the second point.
    w.Text3->setText(QStringLiteral("99.99"));
    w.Command3->click();
    EXPECT_EQ(Shown().back().text, LangErrCorr[18]);
    EXPECT_EQ(w.CurStep, 2);
}

TEST_F(FieldCalTest, EnterMovesThroughTheBoxesWithoutPressingTheButtons)
{
    FormErrorCorrection& w = AtFirstPoint();
    QApplication::setActiveWindow(&w);
    w.Text1->setFocus();
    // Return and Enter only move the focus, from Text1 to Text2 and then to the button. Neither
    // clicks it, so the step stays at the first point.
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    QTest::keyClick(w.Text2, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), w.Command2);
    EXPECT_EQ(w.CurStep, 1);
    EXPECT_TRUE(Shown().empty());

    // A box that is no number: the message, the focus on it, the tab stays.
    w.Text2->setText(QStringLiteral("4,x"));
    w.Command2->click();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, LangText[22]);
    EXPECT_EQ(QApplication::focusWidget(), w.Text2);
    EXPECT_EQ(w.CurStep, 1);
}

TEST_F(FieldCalTest, SensorCorrectionUnderFahrenheitShowsWholeDegrees)
{
    AppSettings.TemperatureUnit = 0;
    // A sensor correction asks for temperatures in both boxes, so both show the range minimum: 0
    // degC, displayed as 32 degF.
    FormErrorCorrection& w = AtFirstPoint(&FormErrorCorrection::Option2);
    EXPECT_EQ(w.Text1->text(), QStringLiteral("32"));
    EXPECT_EQ(w.Text2->text(), QStringLiteral("32"));
    EXPECT_EQ(w.SSPanel2->text(), QStringLiteral(" ") + LangErrCorr[12]);
    w.Command2->click();
    EXPECT_EQ(w.Text3->text(), QStringLiteral("212"));
    EXPECT_EQ(w.Text4->text(), QStringLiteral("212"));
    // The 32 degF accepted from the box is kept as 0 degC.
    EXPECT_FLOAT_EQ(w.PointY1, 0.0f);
}

TEST_F(FieldCalTest, AResistanceInputIsReadThenRefused)
{
    std::optional<test::HookGuard<std::function<bool()>>> reader;
    // The hook stands in for the first-generation configuration read. It reports a resistance
    // input with a maximum of 400 and returns success.
    reader.emplace(ConfReadHooks.Ulvo_ReadConfig, [] {
        TransConf.InpType = InpTypeCode::Resistance;
        TransConf.InpMax = 400;
        return true;
    });
    CurConf = TransConfRecord{};
    CurConf.InpType = 9;
    CurConf.TagNo = QStringLiteral("EDITED");
    FormErrorCorrection& w = AtFirstPoint();
    // Released right after Next, so the guard puts the real read back before the checks.
    reader.reset();
    ASSERT_EQ(Shown().size(), 1u);
    // The input is refused after the read, with an OK-only message, and the wizard closes.
    EXPECT_EQ(Shown()[0].text, LangText[232]);
    EXPECT_EQ(Shown()[0].style, platform::OkOnly);
    EXPECT_FALSE(w.isVisible());
    // Nothing was corrected: the edited configuration is back.
    EXPECT_EQ(CurConf.InpType, 9);
    EXPECT_EQ(CurConf.TagNo.str().trimmed(), QStringLiteral("EDITED"));
}

// The wizard works on the transmitter's configuration; a wizard closed without a correction, at
// any page and by any way out, gives the edited configuration back exactly (every field, the file
// name and whether it was saved) and sends nothing after Next's read.
TEST_F(FieldCalTest, ClosingWithoutACorrectionLeavesTheEditedConfigurationAsItWas)
{
    // The three ways out of the wizard: its Cancel button, the window's close, and the Escape key.
    const auto cancel = [](FormErrorCorrection& w) { w.Cmd_Cancel->click(); };
    const auto closeBox = [](FormErrorCorrection& w) { w.close(); };
    const auto escape = [](FormErrorCorrection& w) { QTest::keyClick(&w, Qt::Key_Escape); };
    struct Row {
        const char* name;
        int page; // 0 before Next, 1 first point, 2 second point
        std::function<void(FormErrorCorrection&)> close;
        bool saved; // the edited configuration as last saved, or changed since
    };
    const Row rows[] = {
        {"Cancel on the first page", 0, cancel, false},
        {"Cancel at the first point", 1, cancel, false},
        {"Cancel at the first point, saved", 1, cancel, true},
        {"Cancel at the second point", 2, cancel, false},
        {"close box at the first point", 1, closeBox, true},
        {"Escape at the second point", 2, escape, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        test::InstallFreshFakes();
        // A record whose fields all hold distinct values, so a field that changes is caught.
        // DefConf is either the same record or a different one; Test_ConfUnchanged must report
        // that same saved state afterwards.
        const TransConfRecord edited = test::DistinctRecord(1000);
        CurConf = edited;
        DefConf = r.saved ? edited : test::DistinctRecord(6000);
        Connect(test::SimTransmitter::Gen1(1));
        FormErrorCorrection& w = Wizard();
        QApplication::setActiveWindow(&w);
        if (r.page >= 1) {
            w.Command1->click();
            ASSERT_EQ(w.CurStep, 1);
            ASSERT_EQ(CurConf.InpMax, 100.0f); // the transmitter's, for the points
        }
        if (r.page == 2) {
            w.Text1->setText(QStringLiteral("50"));
            w.Text2->setText(QStringLiteral("12"));
            w.Command2->click();
            ASSERT_EQ(w.CurStep, 2);
        }
        // Counted after Next's read, so closing the wizard must add no frame at all.
        const std::size_t framesBefore = sim.received.size();
        r.close(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(sim.received.size(), framesBefore);
        QStringList changed;
        // Every configuration field is compared, and the names of any that changed go into the
        // failure message.
        ForEachConfField([&](const ConfField& f, auto member) {
            if (!(CurConf.*member == edited.*member))
                changed << QLatin1String(f.name);
        });
        EXPECT_TRUE(changed.isEmpty()) << changed.join(", ").toStdString();
        EXPECT_EQ(Test_ConfUnchanged(), r.saved);
        // Destroyed before the next row builds its own wizard.
        wizard.reset();
    }
}

// The same through the menu command and the modal wizard: Next, then Cancel.
TEST_F(FieldCalTest, CancelAfterNextInTheModalWizardKeepsTheEditedConfiguration)
{
    Connect(test::SimTransmitter::Gen2(101));
    const TransConfRecord edited = test::DistinctRecord(1000);
    CurConf = edited;
    DefConf = edited;
    int step = 0;
    QTimer user;
    user.setInterval(5);
    // The timer plays the user inside the modal wizard's loop. Ticks with no wizard active do
    // nothing. The first tick that finds one clicks Next; the next clicks Cancel and stops the
    // timer.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* w = qobject_cast<FormErrorCorrection*>(QApplication::activeModalWidget());
        if (!w)
            return;
        if (step == 0) {
            ++step;
            w->Command1->click();
            EXPECT_EQ(w->CurStep, 1);
        } else if (step == 1) {
            ++step;
            w->Cmd_Cancel->click();
            user.stop();
        }
    });
    user.start();
    form_main::mnuFieldCalTwo_Click();
    // mnuFieldCalTwo_Click returns only after the wizard closes. A count of 2 shows that both
    // clicks happened.
    EXPECT_EQ(step, 2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(CurConf.FileName, edited.FileName);
    EXPECT_EQ(CurConf.CustX, edited.CustX);
    EXPECT_EQ(CurConf.TagNo, edited.TagNo);
    EXPECT_TRUE(Test_ConfUnchanged());
}

TEST_F(FieldCalTest, AReadFailingMidwayLeavesTheConfigurationAsItWas)
{
    CurConf = TransConfRecord{};
    CurConf.InpMax = 555;
    Connect(test::SimTransmitter::Gen1(1));
    // The simulator falls silent partway through the configuration read that Next starts.
    sim.SetFault(test::SimFault::Silence, -1, 8);
    FormErrorCorrection& w = Wizard();
    w.Command1->click();
    // Two messages appear: the one at LangMsg index 39, then the communication error. The
    // configuration keeps its earlier input maximum.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, LangMsg[39]);
    EXPECT_TRUE(Shown()[1].text.startsWith(LangErr[80]));
    EXPECT_EQ(CurConf.InpMax, 555.0f);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FieldCalTest, FinishAddsTheCorrectionAndARefusedSecondPointKeepsTheWizardOpen)
{
    FormErrorCorrection& w = AtFirstPoint(&FormErrorCorrection::Option6);
    w.Text1->setText(QStringLiteral("25"));
    w.Text2->setText(QStringLiteral("8.08"));
    w.Command2->click();
    w.Text3->setText(QStringLiteral("75"));
    w.Text4->setText(QStringLiteral("8.08")); // the same output at both points
    const TransConfRecord before = CurConf;
    // Equal outputs at both points leave no divisor. The message appears, the wizard stays open
    // and the sums are untouched.
    w.Command3->click();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, LangText[236]);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(CurConf.SensorErrorMin, before.SensorErrorMin);

    test::fakes().messages.Queue(platform::AnsNo); // the save offer
    test::fakes().messages.Queue(platform::AnsNo); // the write question: the corrections stay
    // On 0 to 100 degC at 4 to 20 mA, one degree is 0.16 mA. 8.08 mA at 25 and 16.08 mA at 75 are
    // each 0.5 degC high, so both range ends get a correction of 0.5.
    w.Text4->setText(QStringLiteral("16.08"));
    w.Command3->click();
    ASSERT_EQ(Shown().size(), 3u);
    // The save offer comes first, then the write question. After both, the wizard closes with the
    // corrections added.
    EXPECT_EQ(Shown()[1].text, LangErr[69]);
    EXPECT_EQ(Shown()[2].text, LangMsg[38]);
    EXPECT_NEAR(CurConf.SensorErrorMin, before.SensorErrorMin + 0.5f, 1e-4);
    EXPECT_NEAR(CurConf.SensorErrorMax, before.SensorErrorMax + 0.5f, 1e-4);
    EXPECT_FALSE(w.isVisible());
}

// Saving the corrected configuration in a fresh session asks for a name: no untitled file is
// written into the saving folder behind the user's back.
TEST_F(FieldCalTest, SavingTheCorrectionsInAFreshSessionAsksForAName)
{
    QTemporaryDir saveDir;
    ASSERT_TRUE(saveDir.isValid());
    // A fresh empty folder as the saving folder, so that any file written there would show.
    AppSettings.SaveDir = saveDir.path() + QStringLiteral("/");
    FormErrorCorrection& w = AtFirstPoint(&FormErrorCorrection::Option6);
    w.Text1->setText(QStringLiteral("25"));
    w.Text2->setText(QStringLiteral("8.08"));
    w.Command2->click();
    w.Text3->setText(QStringLiteral("75"));
    w.Text4->setText(QStringLiteral("16.08"));
    test::fakes().messages.Queue(platform::AnsYes); // the save offer
    test::fakes().messages.Queue(platform::AnsNo);  // the write question
    w.Command3->click();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, LangErr[69]);
    // The fake file dialog records one request and returns no name, so nothing is saved.
    EXPECT_EQ(test::fakes().files.requests.size(), 1u); // the Save As dialog, cancelled
    EXPECT_TRUE(QDir(saveDir.path()).entryList(QDir::Files).isEmpty());
}

// An observed value from which no correction can follow (not a number within single precision,
// or more than a tenth of the span away from the actual temperature) gets its message on its own
// tab, with the focus in its box; nothing is computed or sent until a usable value comes.
TEST_F(FieldCalTest, AnObservedValueThatGivesNoCorrectionIsAskedAgain)
{
    struct Row {
        const char* name;
        QRadioButton* FormErrorCorrection::*option;
        const char* typed;
        bool secondPoint;
    };
    // On 4 to 20 mA over 0 to 100 degC, 50 degC is 12 mA and a tenth of the span is 1.6 mA. 13.61
    // mA stands for about 60.06 degC and is refused; 13.59 mA stands for about 59.94 degC and
    // passes.
    const Row rows[] = {
        {"one-point sensor, 1e30", &FormErrorCorrection::Option1, "1e30", false},
        {"one-point sensor, -1e30", &FormErrorCorrection::Option1, "-1e30", false},
        {"one-point sensor, beyond single precision", &FormErrorCorrection::Option1, "1e39", false},
        {"one-point sensor, just past a tenth of the span", &FormErrorCorrection::Option1, "60.01", false},
        {"two-point system, first point", &FormErrorCorrection::Option6, "1e30", false},
        {"two-point system, first point just past", &FormErrorCorrection::Option6, "13.61", false},
        {"two-point system, second point", &FormErrorCorrection::Option6, "-1e30", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        test::InstallFreshFakes();
        FormErrorCorrection& w = AtFirstPoint(r.option);
        QApplication::setActiveWindow(&w);
        const std::size_t framesBefore = sim.received.size();
        const TransConfRecord before = CurConf;
        w.Text1->setText(QStringLiteral("50"));
        w.Text2->setText(QStringLiteral("12"));
        QLineEdit* box = w.Text2;
        QPushButton* button = w.Command2;
        // For the second-point row, the valid first point at 50 and 12 is accepted first, so the
        // value under test goes into the second tab's box.
        if (r.secondPoint) {
            w.Command2->click();
            ASSERT_EQ(w.CurStep, 2);
            box = w.Text4;
            button = w.Command3;
        }
        box->setText(QString::fromLatin1(r.typed));
        button->click();
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].text, LangText[236]);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(w.CurStep, r.secondPoint ? 2 : 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(CurConf.SensorErrorMin, before.SensorErrorMin);
        EXPECT_EQ(CurConf.SensorErrorMax, before.SensorErrorMax);
        EXPECT_EQ(sim.received.size(), framesBefore);
        // Just inside: the wizard goes on (the first of two points to its second tab).
        if (!r.secondPoint && r.option == &FormErrorCorrection::Option6) {
            box->setText(QStringLiteral("13.59"));
            button->click();
            EXPECT_EQ(w.CurStep, 2);
            EXPECT_EQ(Shown().size(), 1u);
        }
        wizard.reset();
    }
}

// ---- the write-back -----------------------------------------------------------------------------

TEST_F(FieldCalTest, RotarySwitchOutOfZeroStopsTheWriteOfModelZero)
{
    Connect(test::SimTransmitter::Gen1(0));
    // The rotary switch is set away from zero before identification, so the read sees it.
    test::Gen1_SetRotarySwitch(sim, 3);
    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;
    ASSERT_TRUE(Read_ConfigToCurrent(ConnectedTransType));
    CurConf.SensorErrorMin += 0.5f; // unsaved: a save question would come if the write went on
    Write_ErrorCorrection();
    ASSERT_EQ(Shown().size(), 1u); // neither the save offer nor the write question
    // The write is refused before any question is asked, and no B frame reaches the transmitter.
    EXPECT_EQ(Shown()[0].text, LangErr[89]);
    EXPECT_EQ(sim.CountOf('B'), 0);
}

TEST_F(FieldCalTest, AFirstGenerationWriteFailingTwiceIsRetriedOnceAndReportedOnce)
{
    // First generation: every memory write goes unanswered.
    Connect(test::SimTransmitter::Gen1(1));
    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;
    ASSERT_TRUE(Read_ConfigToCurrent(ConnectedTransType));
    DefConf = CurConf;
    TransConf.TagNo = QStringLiteral("kept");
    const TransConfRecord kept = TransConf;
    // A handler that returns no reply leaves every B frame unanswered.
    sim.SetHandler('B', [](test::SimTransmitter&, const test::SimFrame&) { return std::optional<QByteArray>(); });
    // The count of x frames is taken after the identification above. Only the write's own
    // identifications are counted.
    const int identified = sim.CountOf('x');
    // Yes to the write question. The failure that follows is shown once, though the write runs
    // twice.
    test::fakes().messages.Queue(platform::AnsYes);
    Write_ErrorCorrection();
    EXPECT_EQ(sim.CountOf('x') - identified, 2) << "one write and one retry, each identifying first";
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].text, LangMsg[38]);
    EXPECT_TRUE(Shown()[1].text.startsWith(LangErr[80]));
    EXPECT_EQ(TransConf.TagNo, kept.TagNo);
    // The transmitter record, with its tag, is left as it was before the failed write.
    EXPECT_TRUE(Conf_Unchanged(TransConf, kept));
}

TEST_F(FieldCalTest, ASecondGenerationWriteFailingTwiceIsRetriedOnlyForTheMatchingModel)
{
    Connect(test::SimTransmitter::Gen2(101));
    Identify_Transmitter();
    TransConf.TransType = ConnectedTransType;
    ASSERT_TRUE(Read_ConfigToCurrent(ConnectedTransType));
    DefConf = CurConf;
    TransConf.TagNo = QStringLiteral("kept");
    const TransConfRecord kept = TransConf;
    sim.SetHandler('B', [](test::SimTransmitter&, const test::SimFrame&) { return std::optional<QByteArray>(); });
    for (std::int16_t match : {std::int16_t(-1), std::int16_t(0)}) {
        SCOPED_TRACE(match);
        test::fakes().messages.shown.clear();
        // Reset for each row. Either flag set on entry stops the write before any frame, as
        // FlagsSetOnEntryWriteNothing shows.
        DefConf = CurConf; // no save offer
        TypeMatch = match;
        CalModeActive = 0;
        CommError = 0;
        const int asked = sim.CountOf('P'); // every write asks the firmware version first
        test::fakes().messages.Queue(platform::AnsYes);
        Write_ErrorCorrection();
        // With TypeMatch at -1, the failed write is tried a second time, so two P frames are sent.
        // With 0, it is tried only once.
        EXPECT_EQ(sim.CountOf('P') - asked, match ? 2 : 1);
        ASSERT_EQ(Shown().size(), 2u);
        EXPECT_EQ(Shown()[0].text, LangMsg[38]);
        EXPECT_TRUE(Shown()[1].text.startsWith(LangErr[80]));
        EXPECT_TRUE(Conf_Unchanged(TransConf, kept));
        EXPECT_EQ(TransConf.TagNo, kept.TagNo);
    }
}

// A second-generation field calibration writes the transmitter's own configuration back with
// new corrections and changes nothing else there: R0 and the isolation limit stay as they were
// for a Pt100 and a PtX alike, whatever the record held before the read.
TEST_F(FieldCalTest, ASecondGenerationWriteChangesOnlyTheCorrectionsInTheTransmitter)
{
    for (const int input : {0, 20}) {
        SCOPED_TRACE(input);
        test::SimTransmitter t = test::SimTransmitter::Gen2(101);
        // The two rows put different input codes at byte 288, so R0 and the isolation limit are
        // tested under both inputs.
        t.memD[288] = static_cast<std::uint8_t>(input);
        t.PokeFloatD(314, 250); // R0
        t.PokeFloatD(317, 150); // isolation limit
        Connect(std::move(t));
        // Emptied so that nothing left from an earlier row can be written back.
        TransConf = TransConfRecord{}; // as at start-up
        Identify_Transmitter();
        TransConf.TransType = ConnectedTransType;
        ASSERT_TRUE(Read_ConfigToCurrent(ConnectedTransType));
        const auto before = sim.memD;
        CurConf.SensorErrorMin += 0.5f;
        CurConf.SensorErrorMax += 0.25f;
        DefConf = CurConf; // no save offer
        test::fakes().messages.shown.clear();
        test::fakes().messages.Queue(platform::AnsYes);
        Write_ErrorCorrection();
        ASSERT_EQ(CommError, 0);
        ASSERT_EQ(Shown().size(), 1u); // the write question only
        std::vector<int> changed;
        // Over the whole range compared, only the bytes of the two sensor-error sums may differ,
        // and at least one must.
        for (int a = 288; a < 352; ++a) // the configuration mirror and the tag
            if (sim.memD[static_cast<std::size_t>(a)] != before[static_cast<std::size_t>(a)])
                changed.push_back(a);
        for (int a : changed)
            EXPECT_TRUE(a >= 326 && a < 332) << a; // SensorErrorMin, SensorErrorMax
        EXPECT_FALSE(changed.empty());
    }
}

TEST_F(FieldCalTest, FlagsSetOnEntryWriteNothing)
{
    Connect(test::SimTransmitter::Gen2(101));
    struct Row {
        std::int16_t calMode, commError;
        QString message;
    };
    // With only the calibration-mode flag set, its own message appears. With CommError set, the
    // communication error appears, even when both flags are set.
    for (const Row& r : {Row{-1, 0, LangErr[93]}, Row{0, -1, LangErr[80]}, Row{-1, -1, LangErr[80]}}) {
        test::fakes().messages.shown.clear();
        ConnectedTransType = 101;
        CalModeActive = r.calMode;
        CommError = r.commError;
        Write_ErrorCorrection();
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_TRUE(Shown()[0].text.startsWith(r.message));
    }
    // No row sends a single frame.
    EXPECT_TRUE(sim.received.empty());
}

// ---- the menu command ---------------------------------------------------------------------------

TEST_F(FieldCalTest, MenuCommandOpensTheWizardOnlyForAnIdleTransmitter)
{
    Connect(test::SimTransmitter::Gen1(1));
    // A transmitter in calibration mode is refused with its own message.
    sim.calibrationMode = true;
    form_main::mnuFieldCalTwo_Click();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].text, LangErr[81]);

    test::fakes().messages.shown.clear();
    sim.calibrationMode = false;
    // Silence makes the identification fail, which gives the communication error in place of the
    // wizard.
    sim.SetFault(test::SimFault::Silence, -1);
    form_main::mnuFieldCalTwo_Click();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].text.startsWith(LangErr[80]));

    test::fakes().messages.shown.clear();
    sim.ClearFault();
    QString opened;
    QTimer closer;
    closer.setInterval(5);
    // The wizard is recognised by its object name and then rejected, so mnuFieldCalTwo_Click can
    // return.
    QObject::connect(&closer, &QTimer::timeout, [&opened, &closer] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = d->objectName();
            d->reject();
            closer.stop();
        }
    });
    closer.start();
    form_main::mnuFieldCalTwo_Click();
    EXPECT_EQ(opened, QStringLiteral("form_ErrorCorrection"));
    EXPECT_TRUE(Shown().empty());
}
