/*
 * Tests the view logic that turns LiveValues, TransConf and AppSettings into texts, fonts and
 * layouts: the tick state of the freeze handshake, the spinner, the sample-interval entry, the
 * input, output and status views, and the configuration view's rows from Build_ViewConfigRows. The
 * fixture fixes the C locale, the default texts, temperature unit 1 and zeroed live values. Fields
 * a test sets on these globals stay set for its later checks, so each check builds on the state
 * left before it.
 */
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "link/live_values.h"
#include "views/live_view_logic.h"
#include "views/view_config_model.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace calvex;

namespace {

class ViewsLogic : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        Init_Edition();
        Set_DefaultTexts();
        AppSettings.TemperatureUnit = 1;
        LiveValues = LiveValuesRec{};
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(ViewsLogic, TickStateFollowsTheFreezeHandshake)
{
    // Neither flag at -1 polls, only the second waits, only the first freezes, and both together
    // reread.
    EXPECT_EQ(Tick_State(0, 0), TickState::Polling);
    EXPECT_EQ(Tick_State(0, -1), TickState::Waiting);
    EXPECT_EQ(Tick_State(-1, 0), TickState::Frozen);
    EXPECT_EQ(Tick_State(-1, -1), TickState::Reread);
}

TEST_F(ViewsLogic, SpinnerCyclesThroughFourTextsWithALeadingBlank)
{
    // The opening text has no leading blank, while every tick's text starts with one. The four
    // endings cycle through "--", "\", "|" and "/", and `step` wraps back to 0 after the fourth.
    EXPECT_EQ(Spinner_OpeningText(), LangText[114] + "... --");
    int step = 0;
    const QString head = " " + LangText[114];
    EXPECT_EQ(Spinner_Tick(step), head + "... --");
    EXPECT_EQ(Spinner_Tick(step), head + "... \\");
    EXPECT_EQ(Spinner_Tick(step), head + "... |");
    EXPECT_EQ(Spinner_Tick(step), head + "... /");
    EXPECT_EQ(step, 0);
    EXPECT_EQ(Spinner_Tick(step), head + "... --");
}

TEST_F(ViewsLogic, SampleIntervalEntryAndChecks)
{
    // Milliseconds are shown as seconds without trailing zeros: 5000 gives "5", 3500 gives "3.5".
    EXPECT_EQ(SampInterval_EntryText(5000), "5");
    EXPECT_EQ(SampInterval_EntryText(3500), "3.5");
    // Entries from 3 to 60 seconds pass, surrounding blanks trimmed (" 4.2 " gives 4200 ms). Below
    // 3 is refused with LangText[102], above 60 with LangText[197], and non-numbers and an empty
    // entry with LangText[22].
    struct Case {
        const char* entry;
        bool ok;
        int ms;
        int message; // LangText index when refused
    } cases[] = {
        {"3", true, 3000, 0},    {"60", true, 60000, 0},  {" 4.2 ", true, 4200, 0}, {"2.9", false, 0, 102},
        {"60.5", false, 0, 197}, {"abc", false, 0, 22},   {"", false, 0, 22},
    };
    for (const Case& c : cases) {
        const SampIntervalResult r = Check_SampInterval(QString::fromLatin1(c.entry));
        EXPECT_EQ(r.ok, c.ok) << c.entry;
        if (c.ok)
            EXPECT_EQ(r.ms, c.ms) << c.entry;
        else
            EXPECT_EQ(r.message, LangText[c.message]) << c.entry;
    }
    // Whole milliseconds, halves to the even neighbour.
    EXPECT_EQ(Check_SampInterval("3.0005").ms, 3000);
    // 3.0005 s is 3000.5 ms and goes to 3000; 3.0015 s is 3001.5 ms and goes to 3002.
    EXPECT_EQ(Check_SampInterval("3.0015").ms, 3002);
}

TEST_F(ViewsLogic, InputViewValueTextAndFonts)
{
    // The decimals shrink as the value grows (5.12345 → "5.123", 42.678 → "42.68", 123.456 →
    // "123.5"), and a trailing zero is dropped: 20.5 stays "20.5".
    struct Case {
        double value;
        const char* text;
    } cases[] = {{5.12345, "5.123"}, {42.678, "42.68"}, {123.456, "123.5"}, {20.5, "20.5"}};
    for (const Case& c : cases) {
        LiveValues.LiveInputValue = c.value;
        EXPECT_EQ(InputView_ValueText(), c.text) << c.value;
    }
    LiveValues.InputInvalid = -1;
    EXPECT_EQ(InputView_ValueText(), "???");
    // The value font is the smaller of a width-based and a height-based size. At 3400 × 2200,
    // (3400 - 420) / 60 ≈ 49.7 is below (2200 - 800) / 22 ≈ 63.6, so the width wins. At a width of
    // 20000 the width gives about 326, so the height's 63.6 is taken.
    EXPECT_NEAR(InputView_ValueFont(3400, 2200), (3400 - 420) / 60.0, 1e-9);
    EXPECT_NEAR(InputView_AlarmFont(3400, 2200), 28.0, 1e-9);
    // Height decides when the window is wide and low.
    EXPECT_NEAR(InputView_ValueFont(20000, 2200), (2200 - 800) / 22.0, 1e-9);

    // Sensor break wins; low isolation counts only while monitored.
    EXPECT_FALSE(LiveView_AlarmText());
    // A low-isolation alarm counts only once the monitor flag is set too, and a sensor break then
    // overrides it.
    LiveValues.LowIsoAlarm = -1;
    EXPECT_FALSE(LiveView_AlarmText());
    LiveValues.LowIsoMonitor = -1;
    EXPECT_EQ(*LiveView_AlarmText(), LangCtrlText[78]);
    LiveValues.SensorBroken = 1;
    EXPECT_EQ(*LiveView_AlarmText(), LangCtrlText[69]);
}

TEST_F(ViewsLogic, InputViewCaptionUnitPart)
{
    // UnitPart writes into `unit` as well as returning text. A temperature input of type 9 gives
    // the degree unit from TemperatureUnit followed by a colon. Input 0 with linearisation 0 gives
    // it without the colon and stores "°F" in `unit`, yet linearisation 1 and 2 then give "mV" and
    // "Ohm" though `unit` holds "°F". Input 5 with linearisation 3 takes EngUnitStr for
    // engineering unit 17 and keeps the passed "mA" for 18.
    TransConf.TagNo = QStringLiteral("TT-101");
    QString unit = QStringLiteral("Ohm");
    TransConf.InpType = 9; // thermocouple
    EXPECT_EQ(InputView_UnitPart(unit), " (°C):");
    AppSettings.TemperatureUnit = 0;
    EXPECT_EQ(InputView_UnitPart(unit), " (°F):");
    TransConf.InpType = 0;
    TransConf.LinType = 0;
    EXPECT_EQ(InputView_UnitPart(unit), " (°F)");
    EXPECT_EQ(unit, "°F");
    TransConf.LinType = 1;
    EXPECT_EQ(InputView_UnitPart(unit), " (mV)");
    TransConf.LinType = 2;
    EXPECT_EQ(InputView_UnitPart(unit), " (Ohm)");
    TransConf.InpType = 5;
    TransConf.LinType = 3;
    TransConf.EngUnit = 17;
    EngUnitStr = QStringLiteral("bar");
    unit = QStringLiteral("mA");
    EXPECT_EQ(InputView_UnitPart(unit), " (bar)");
    TransConf.EngUnit = 18;
    EXPECT_EQ(InputView_UnitPart(unit), " (mA)");
    // The caption pads the tag after LangCtrlText[3].
    EXPECT_EQ(InputView_Caption(unit), LangCtrlText[64] + " (mA) " + LangCtrlText[3] + ": TT-101         ");
}

TEST_F(ViewsLogic, InputAndOutputRows)
{
    // Output cut down to hundredths.
    EXPECT_EQ(InpOut_OutputValue(12.349), " 12.34");
    EXPECT_EQ(InpOut_OutputValue(-0.001), " -0.01");
    EXPECT_EQ(InpOut_OutputValue(4), " 4.00");
    // Terminal temperature cut down to tenths.
    struct Case {
        float t;
        int unit;
        const char* value;
    } cases[] = {{25.0f, 0, " 77.0"}, {25.06f, 0, " 77.1"}, {-0.04f, 1, " -0.1"}, {21.37f, 1, " 21.3"}};
    for (const Case& c : cases) {
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.unit);
        LiveValues.TerminalTemp = c.t;
        const TerminalRow row = InpOut_TerminalRow();
        EXPECT_EQ(row.value, c.value) << c.t;
        EXPECT_EQ(*row.label, " " + LangCtrlText[87] + (c.unit ? " (°C):" : " (°F):"));
    }
    // An invalid second-generation input: N/A, label unchanged; first generation still shows it.
    LiveValues.InputInvalid = -1;
    TransConf.TransType = 101;
    EXPECT_FALSE(InpOut_TerminalRow().label);
    EXPECT_EQ(InpOut_TerminalRow().value, " N/A");
    EXPECT_EQ(InpOut_InputValue(), " " + LangCtrlText[119]);
    TransConf.TransType = 1;
    EXPECT_TRUE(InpOut_TerminalRow().label);

    // Input label: RTD with linearisation 4 stays as it is.
    TransConf.InpType = 0;
    TransConf.LinType = 4;
    EXPECT_FALSE(InpOut_InputLabel("°C"));
    TransConf.LinType = 1;
    EXPECT_EQ(*InpOut_InputLabel("°C"), " " + LangCtrlText[84] + " (mV):");
    TransConf.InpType = 4;
    TransConf.LinType = 1;
    EXPECT_EQ(*InpOut_InputLabel("mV"), " " + LangCtrlText[84] + " (mV):");
}

TEST_F(ViewsLogic, SensorStatusLayouts)
{
    // With no alarms the sensor shows LangCtrlText[68] and the view is 1600 twips high with no
    // isolation rows. A monitored isolation adds those rows and raises the height to 2200. An
    // alarm flag without the monitor shows nothing.
    StatusViewTexts t = StatusView_Texts();
    EXPECT_EQ(t.sensor, " " + LangCtrlText[68]);
    EXPECT_FALSE(t.isolationShown);
    EXPECT_EQ(t.heightTwips, 1600);
    LiveValues.LowIsoAlarm = -1; // not monitored: nothing shown
    EXPECT_FALSE(StatusView_Texts().isolationShown);
    LiveValues.LowIsoMonitor = 1;
    LiveValues.SensorBroken = 1;
    t = StatusView_Texts();
    EXPECT_EQ(t.heightTwips, 2200);
    EXPECT_EQ(t.sensor, " " + LangCtrlText[69]);
    EXPECT_EQ(t.isolationLabel, " " + LangCtrlText[70]);
    EXPECT_EQ(t.isolation, " " + LangCtrlText[78]);
}

// ---- configuration view rows ------------------------------------------------------------------

TEST_F(ViewsLogic, ConfigViewRotarySwitchAndModelRows)
{
    // Model 0 shows the rotary switch as two upper-case hex digits (63 → "3F", 5 → "05"); model 1
    // hides the row.
    TransConf.TransType = 0;
    TransConf.RotarySwitch = 63;
    ViewConfigRows rows = Build_ViewConfigRows();
    EXPECT_TRUE(rows.at("Pnl_Rot").visible);
    EXPECT_EQ(rows["Pnl_Rot"].value, " 3F");
    TransConf.RotarySwitch = 5;
    EXPECT_EQ(Build_ViewConfigRows()["Pnl_Rot"].value, " 05");
    TransConf.TransType = 1;
    EXPECT_FALSE(Build_ViewConfigRows()["Pnl_Rot"].visible);
    struct Case {
        int model;
        int entry;
    } models[] = {{0, 0}, {4, 8}, {11, 9}, {22, 6}, {26, 4}, {101, 14}, {104, 17}, {3, 3}, {55, 3}};
    // Each model maps to a list entry; 55 maps to the same entry as 3.
    for (const Case& c : models)
        EXPECT_EQ(ViewConfig_ModelEntry(c.model), c.entry) << c.model;
    // Type 9 joins LangCtrlText[13] and "  K", type 19 has a fixed name, and type 21 has none.
    EXPECT_EQ(ViewConfig_InputName(9), LangCtrlText[13] + "  K");
    EXPECT_EQ(ViewConfig_InputName(19), "Pt100 (a=3916)");
    EXPECT_EQ(ViewConfig_InputName(21), "");
}

// On model 1 a current of 3.67 or less shows as the low class and 3.68 as a number. 21.5 is the
// high class and 21.49 a number. -1 gives LangCtrlText[107], and 0 prints as " 0".
TEST_F(ViewsLogic, ConfigViewSensorBreakClasses)
{
    TransConf.TransType = 1;
    TransConf.InpType = 0;
    struct Case {
        float v;
        const char* text; // nullptr: LangCtrlText[107]
    } current[] = {{3.5f, " Min (<4 mA)"}, {3.67f, " Min (<4 mA)"}, {3.68f, " 3.68"}, {21.5f, " Max (>21 mA)"},
                   {21.49f, " 21.49"},     {-1.f, nullptr},         {0.f, " 0"}};
    for (const Case& c : current) {
        TransConf.SensBreakOut = c.v;
        EXPECT_EQ(Build_ViewConfigRows()["Pnl_Sen"].value, c.text ? QString::fromUtf8(c.text) : " " + LangCtrlText[107]) << c.v;
    }
    // Model 4 reads SensBreakOutMa instead: 0 and -0.2 both show " Min (0 mA)", -1 still gives
    // LangCtrlText[107], and 22 is the high class.
    TransConf.TransType = 4;
    TransConf.OutType = 0;
    const Case model4mA[] = {{0.f, " Min (0 mA)"}, {-0.2f, " Min (0 mA)"}, {-1.f, nullptr}, {22.f, " Max (>21 mA)"}};
    for (const Case& c : model4mA) {
        TransConf.SensBreakOutMa = c.v;
        EXPECT_EQ(Build_ViewConfigRows()["Pnl_Sen"].value, c.text ? QString::fromUtf8(c.text) : " " + LangCtrlText[107]) << c.v;
    }
    // With OutType 5 the row reads SensBreakOutV and takes its caption from LangVoltOut[15]; 10.5
    // prints as a number.
    TransConf.OutType = 5;
    const Case model4V[] = {{0.f, " Min (0 V)"}, {11.f, " Max (>11 V)"}, {10.5f, " 10.5"}};
    for (const Case& c : model4V) {
        TransConf.SensBreakOutV = c.v;
        const ViewConfigRow row = Build_ViewConfigRows()["Pnl_Sen"];
        EXPECT_EQ(row.value, c.text) << c.v;
        EXPECT_EQ(row.caption, " " + LangVoltOut[15]);
    }
    // Voltage and current inputs hide the sensor-break and connection rows.
    TransConf.InpType = 5;
    const ViewConfigRows rows = Build_ViewConfigRows();
    EXPECT_FALSE(rows.at("Pnl_Sen").visible);
    EXPECT_FALSE(rows.at("Pnl_Con").visible);
    EXPECT_TRUE(rows.at("Pnl_EngMin").visible);
    // The model-4 voltage input shows its engineering unit and range like the other signals.
    TransConf.InpType = 30;
    TransConf.EngUnit = 13;
    TransConf.EngMin = -5;
    TransConf.EngMax = 250;
    const ViewConfigRows volts = Build_ViewConfigRows();
    EXPECT_TRUE(volts.at("Pnl_Eng").visible);
    EXPECT_TRUE(volts.at("Pnl_EngMin").visible);
    EXPECT_TRUE(volts.at("Pnl_EngMax").visible);
    EXPECT_EQ(volts.at("Pnl_Eng").value, " V");
    EXPECT_EQ(volts.at("Pnl_EngMin").value, " -5");
    EXPECT_EQ(volts.at("Pnl_EngMax").value, " 250");
    EXPECT_FALSE(volts.at("Pnl_Con").visible);
}

TEST_F(ViewsLogic, ConfigViewLowIsolationAndCompensation)
{
    // Model 1, input 0, connection 5: a LowIsoOut of -1 shows "Min (0 mA)", which, unlike the
    // other values, has no leading blank. With voltage output 0.01 is the low class and 0.02 a
    // number.
    TransConf.TransType = 1;
    TransConf.InpType = 0;
    TransConf.Connection = 5;
    TransConf.LowIsoOut = -1;
    ViewConfigRows rows = Build_ViewConfigRows();
    EXPECT_TRUE(rows.at("Pnl_Iso").visible);
    EXPECT_EQ(rows["Pnl_Iso"].value, "Min (0 mA)");
    TransConf.OutType = 5;
    TransConf.LowIsoOut = 0.01f;
    EXPECT_EQ(Build_ViewConfigRows()["Pnl_Iso"].value, " Min (0 V)");
    TransConf.LowIsoOut = 0.02f;
    EXPECT_EQ(Build_ViewConfigRows()["Pnl_Iso"].value, " 0.02");

    // For input 9, CJC mode 0 shows LangCtrlText[107] on model 1 and hides the reference
    // temperature. Model 101 shows LangCtrlText[23] and the reference temperature, and CJC mode 3
    // shows LangCtrlText[50].
    TransConf.InpType = 9;
    TransConf.CjcMode = 0;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_Con"].value, " " + LangCtrlText[107]);
    EXPECT_FALSE(rows["Pnl_ExtRefTemp"].visible);
    TransConf.TransType = 101;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_Con"].value, " " + LangCtrlText[23]);
    EXPECT_TRUE(rows.at("Pnl_ExtRefTemp").visible);
    TransConf.CjcMode = 3;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_Con"].value, " " + LangCtrlText[50]);
    EXPECT_TRUE(rows.at("Pnl_Iso").visible);
}

// The low-isolation and resistance rows show exactly where the transmitter monitors the isolation.
TEST_F(ViewsLogic, ConfigViewIsolationRowsFollowTheMonitoring)
{
    // Each case is model, input type, connection and CJC mode. The isolation and resistance rows
    // show or hide together. A LowIsoOut of 3.5 prints as the low current class, as in the
    // sensor-break rows.
    struct Case { int model, inp, connection, cjc; bool shown; };
    const Case cases[] = {
        {1, 0, 5, 2, true},   {1, 19, 5, 2, true},  {1, 23, 5, 2, true},  {102, 19, 5, 2, true},
        {1, 19, 6, 3, false}, {2, 23, 6, 2, false}, {1, 0, 3, 0, false},  {1, 1, 5, 2, false},
        {1, 9, 3, 2, true},   {1, 9, 3, 3, true},   {101, 6, 3, 3, true}, {1, 9, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.inp << "/" << c.connection << "/" << c.cjc);
        TransConf.TransType = static_cast<std::int16_t>(c.model);
        TransConf.InpType = static_cast<std::int16_t>(c.inp);
        TransConf.Connection = static_cast<std::int16_t>(c.connection);
        TransConf.CjcMode = static_cast<std::int16_t>(c.cjc);
        TransConf.LowIsoOut = 3.5f;
        TransConf.IsoResLimit = 150;
        const ViewConfigRows rows = Build_ViewConfigRows();
        EXPECT_EQ(rows.at("Pnl_Iso").visible, c.shown);
        EXPECT_EQ(rows.at("Pnl_Res").visible, c.shown);
        if (c.shown) {
            EXPECT_EQ(rows.at("Pnl_Iso").value, " Min (<4 mA)");
            EXPECT_EQ(rows.at("Pnl_Res").value, " 150");
        }
    }
}

TEST_F(ViewsLogic, ConfigViewFahrenheitOutputsFilterAndSecondGenerationRows)
{
    // With Fahrenheit set, temperature limits convert with the offset (0 → 32, 100 → 212). The
    // sensor error is a difference and only scales: 0.5 × 1.8 = 0.9. Model 101 shows the
    // second-generation rows.
    AppSettings.TemperatureUnit = 0;
    TransConf.TransType = 101;
    TransConf.InpType = 0;
    TransConf.InpMin = 0;
    TransConf.InpMax = 100;
    TransConf.SensorErrorMin = 0.5f;
    TransConf.ExtRefTemp = 20;
    ViewConfigRows rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_InpMin"].value, " 32");
    EXPECT_EQ(rows["Pnl_InpMax"].value, " 212");
    EXPECT_EQ(rows["Pnl_AdjMin"].value, " 0.9");
    EXPECT_TRUE(rows.at("Pnl_TraText").visible);
    EXPECT_TRUE(rows.at("Pnl_LowLimit").visible);
    // A resistance input keeps its values; the custom thermocouple's engineering range converts.
    TransConf.InpType = 2;
    EXPECT_EQ(Build_ViewConfigRows()["Pnl_InpMax"].value, " 100");
    // Input 16 keeps its input range (100) but converts its engineering maximum (212) and the
    // reference temperature (20 → 68, its caption in °F).
    TransConf.InpType = 16;
    TransConf.EngMax = 100;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_InpMax"].value, " 100");
    EXPECT_EQ(rows["Pnl_EngMax"].value, " 212");
    EXPECT_EQ(rows["Pnl_ExtRefTemp"].value, " 68");
    EXPECT_TRUE(rows["Pnl_ExtRefTemp"].caption.endsWith(" (°F):"));

    // Output type 9 names itself with LangCaption[0] and shows its minimum and maximum rows with a
    // LangVoltOut[8] caption. Type 0 is named " 4 - 20 mA" and hides the minimum row.
    TransConf.OutType = 9;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_Out"].value, " " + LangCaption[0]);
    EXPECT_EQ(rows["Pnl_OutMin"].caption, " " + LangVoltOut[8] + ":");
    EXPECT_TRUE(rows.at("Pnl_OutMax").visible);
    TransConf.OutType = 0;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_Out"].value, " 4 - 20 mA");
    EXPECT_FALSE(rows["Pnl_OutMin"].visible);

    // A filter of 0 shows LangCtrlText[28]; model 103 prints 2.5 as a number. Model 1 hides the
    // second-generation text row.
    TransConf.Filter = TaggedValue::dbl(0);
    EXPECT_EQ(Build_ViewConfigRows()["Pnl_Fil"].value, " " + LangCtrlText[28]);
    TransConf.TransType = 103;
    TransConf.Filter = TaggedValue::dbl(2.5);
    EXPECT_EQ(Build_ViewConfigRows()["Pnl_Fil"].value, " 2.5");
    TransConf.TransType = 1;
    EXPECT_FALSE(Build_ViewConfigRows()["Pnl_TraText"].visible);

    // Rounding: 4, 123.456, 0.0004.
    AppSettings.TemperatureUnit = 1;
    TransConf.InpType = 0;
    TransConf.InpMin = 4;
    TransConf.InpMax = 123.456f;
    TransConf.SensorErrorMax = 0.0004f;
    rows = Build_ViewConfigRows();
    EXPECT_EQ(rows["Pnl_InpMin"].value, " 4");
    EXPECT_EQ(rows["Pnl_InpMax"].value, " 123.46");
    EXPECT_EQ(rows["Pnl_AdjMax"].value, " 0");
}
