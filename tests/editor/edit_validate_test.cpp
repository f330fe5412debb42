// Get_EditConf and Check_SensBreak on the in-memory editor: the worked values of each rule, the
// messages and focus, the silent mode, and what a failed call leaves in CurConf.
#include "editor_test_support.h"

#include "core/lang_tables.h"
#include "curves/sensor_signal.h"
#include "support/fakes.h"

using namespace calvex;
using calvex::test::EditorTest;
using calvex::test::fakes;

namespace {

class ValidateTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Set_DesignTexts(f);
    }
    // A configuration of the model opened into the editor: input inp over lo..hi degC, 4-20 mA.
    // The linearisation is the first one the input offers unless given.
    void openModel(int model, int inp = 0, float lo = 0, float hi = 100, int out = 0, int lin = -1)
    {
        if (lin < 0)
            lin = inp == 2 ? 2 : (inp == 4 || inp == 5 || inp == 30) ? 1 : inp == 16 ? 3 : 0;
        if (model != 1 && model != 101)
            enableModels({model});
        CurConf = TransConfRecord{};
        CurConf.TransType = static_cast<std::int16_t>(model);
        CurConf.InpType = static_cast<std::int16_t>(inp);
        CurConf.InpMin = lo;
        CurConf.InpMax = hi;
        CurConf.EngMax = 100;
        CurConf.Connection = 3;
        CurConf.SensBreakOut = 21.6f;
        CurConf.MinLimit = 3.8f;
        CurConf.MaxLimit = 20.5f;
        CurConf.TagNo = QStringLiteral("TT-1");
        CurConf.OutType = static_cast<std::int16_t>(out);
        CurConf.OutMin = 4;
        CurConf.OutMax = 20;
        CurConf.LinType = static_cast<std::int16_t>(lin);
        if (TransTypeCode::IsGen2(model))
            CurConf.Filter = TaggedValue::single(1);
        open();
        fakes().messages.shown.clear();
    }
    void set(Ctl box, const QString& text) { f.SetText(box, text); }
    // Validates from the tab holding the boxes the rules name, the focus on that tab's first list.
    bool validate(int tab, bool show = true)
    {
        static const Ctl kHome[5] = {Ctl::Cmb_Tra, Ctl::Cmb_Inp, Ctl::CmbSensOrTrans, Ctl::Cmb_Out, Ctl::Txt_TransmitterText};
        f.SetCurrentTab(tab);
        home_ = kHome[tab];
        f.SetEnabled(home_, true);
        EXPECT_TRUE(f.SetFocus(home_));
        return Get_EditConf(f, show);
    }
    // The box the validation moved the focus to (None: it stayed).
    Ctl moved() const { return f.ActiveControl() == home_ ? Ctl::None : f.ActiveControl(); }
    Ctl home_ = Ctl::None;
    QStringList messages() const { return fakes().messages.texts(); }
};

} // namespace

TEST_F(ValidateTest, AnOpenedConfigurationPassesUnchanged)
{
    for (int model : {1, 4, 101, 103}) {
        SCOPED_TRACE(model);
        openModel(model);
        const TransConfRecord before = CurConf;
        EXPECT_TRUE(validate(1));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(CurConf.InpMin, before.InpMin);
        EXPECT_EQ(CurConf.InpMax, before.InpMax);
        EXPECT_EQ(CurConf.TagNo, before.TagNo);
        EXPECT_EQ(CurConf.SensBreakOut, before.SensBreakOut);
    }
}

// ---- input side ---------------------------------------------------------------------------------
TEST_F(ValidateTest, NumberBoxesAndWhatAFailureLeaves)
{
    struct Case {
        Ctl box;
        QString message;
        float inpMin, inpMax; // what the record holds afterwards (stored 10..90)
        Ctl focus;
    };
    const Case cases[] = {
        {Ctl::Txt_Min, LangErr[3], 10, 90, Ctl::Txt_Min}, // nothing read: the stored range stays
        {Ctl::Txt_Max, LangErr[4], 20, 90, Ctl::Txt_Max}, // the minimum was read
        {Ctl::Txt_AdjMin, LangMsg[6], 20, 80, Ctl::Txt_AdjMin},
        {Ctl::Txt_AdjMax, LangMsg[7], 20, 80, Ctl::Txt_AdjMax},
        {Ctl::Txt_Fil, LangText[147], 20, 80, Ctl::Txt_Fil},
        {Ctl::Txt_EngMin, LangMsg[9], 20, 80, Ctl::None}, // hidden for a Pt100 input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CtlName(c.box).toStdString());
        openModel(101, 0, 10, 90);
        set(Ctl::Txt_Min, QStringLiteral("20"));
        set(Ctl::Txt_Max, QStringLiteral("80"));
        set(c.box, QString());
        EXPECT_FALSE(validate(1));
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(moved(), c.focus);
        EXPECT_EQ(CurConf.InpMin, c.inpMin);
        EXPECT_EQ(CurConf.InpMax, c.inpMax);
    }
    // Silent: the same result and writes, no message, no focus.
    openModel(101, 0, 10, 90);
    set(Ctl::Txt_Min, QStringLiteral("20"));
    set(Ctl::Txt_Max, QStringLiteral("abc"));
    EXPECT_FALSE(validate(1, false));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(moved(), Ctl::None);
    EXPECT_EQ(CurConf.InpMin, 20.0f);
    EXPECT_EQ(CurConf.InpMax, 90.0f);
}

TEST_F(ValidateTest, FahrenheitEntriesAreConvertedForTemperatureInputsOnly)
{
    AppSettings.TemperatureUnit = 0;
    struct Case { int inp; int connection; float lo, hi, errMin; };
    const Case cases[] = {
        {0, 3, 0, 100, 1},     // Pt100: 32..212 degF, a sensor error of 1.8 degF
        {2, 3, 32, 212, 1.8f}, // resistance: as typed
        {0, 6, 0, 100, 1},     // differential Pt100: converted like every other temperature input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inp * 10 + c.connection);
        openModel(1, c.inp);
        CurConf.Connection = static_cast<std::int16_t>(c.connection);
        set(Ctl::Txt_Min, QStringLiteral("32"));
        set(Ctl::Txt_Max, QStringLiteral("212"));
        set(Ctl::Txt_AdjMin, QStringLiteral("1.8"));
        EXPECT_TRUE(validate(1));
        EXPECT_EQ(CurConf.InpMin, c.lo);
        EXPECT_EQ(CurConf.InpMax, c.hi);
        EXPECT_FLOAT_EQ(CurConf.SensorErrorMin, c.errMin);
    }
    // The bound of a temperature input on the degF scale.
    openModel(1, 0);
    set(Ctl::Txt_Min, QStringLiteral("-400"));
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Below allowed Input Min, -328°F is lowest allowed Input Min")});
    EXPECT_EQ(moved(), Ctl::Txt_Min);
}

// Under degF a differential Pt100 is shown, taken and checked like any other temperature input,
// so a change of connection alone keeps the stored range.
TEST_F(ValidateTest, FahrenheitRangeKeepsItsValueAcrossTheDifferentialConnection)
{
    AppSettings.TemperatureUnit = 0;
    const auto index = [this](const char* item) { return items(Ctl::Cmb_Con).indexOf(QString::fromLatin1(item)); };
    struct Case { int connection; float lo, hi; const char* shownMin; const char* shownMax; const char* switchTo; };
    const Case cases[] = {
        {4, -50, 150, "-58", "302", "Differential"},
        {6, -50, 50, "-58", "122", "3 wires"},
        {6, -50, 50, "-58", "122", "Differential"}, // unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.switchTo) + " from " + std::to_string(c.connection));
        openModel(1, 0, c.lo, c.hi);
        CurConf.Connection = static_cast<std::int16_t>(c.connection);
        CurConf.IsoResLimit = 100; // valid whether or not the connection offers isolation settings
        open();
        EXPECT_EQ(f.Text(Ctl::Txt_Min), QString::fromLatin1(c.shownMin));
        EXPECT_EQ(f.Text(Ctl::Txt_Max), QString::fromLatin1(c.shownMax));
        ASSERT_GE(index(c.switchTo), 0);
        choose(Ctl::Cmb_Con, index(c.switchTo));
        EXPECT_TRUE(validate(1));
        EXPECT_EQ(CurConf.Connection, c.switchTo[0] == 'D' ? 6 : 3);
        EXPECT_EQ(CurConf.InpMin, c.lo);
        EXPECT_EQ(CurConf.InpMax, c.hi);
    }
    // Typed on the degF scale of the captions, and checked against the degF bound.
    openModel(1, 0, 0, 100);
    CurConf.IsoResLimit = 100;
    open();
    choose(Ctl::Cmb_Con, index("Differential"));
    set(Ctl::Txt_Min, QStringLiteral("-58"));
    set(Ctl::Txt_Max, QStringLiteral("122"));
    EXPECT_TRUE(validate(1));
    EXPECT_EQ(CurConf.InpMin, -50.0f);
    EXPECT_EQ(CurConf.InpMax, 50.0f);
    set(Ctl::Txt_Min, QStringLiteral("-250"));
    EXPECT_TRUE(validate(1));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FLOAT_EQ(CurConf.InpMin, -1410.0f / 9);
    set(Ctl::Txt_Min, QStringLiteral("-330"));
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Below allowed Input Min, -328°F is lowest allowed Input Min")});
}

TEST_F(ValidateTest, FilterPerModel)
{
    struct Case { int model; const char* text; bool ok; QString message; };
    const Case cases[] = {
        {101, "60", true, {}}, {101, "60.5", false, LangText[146]}, {102, "-1", false, LangText[146]},
        {103, "10", true, {}}, {104, "11", false, LangErrCorr[15]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        openModel(c.model);
        set(Ctl::Txt_Fil, QString::fromLatin1(c.text));
        EXPECT_EQ(validate(1), c.ok);
        EXPECT_EQ(messages(), c.ok ? QStringList() : QStringList{c.message});
        if (c.ok) {
            EXPECT_EQ(CurConf.Filter, TaggedValue::text(QString::fromLatin1(c.text)));
        }
    }
    // First generation: the list decides, on or off.
    openModel(1);
    choose(Ctl::Cmb_Fil, 1);
    EXPECT_TRUE(validate(1));
    EXPECT_EQ(CurConf.Filter, TaggedValue::flag(true));
    choose(Ctl::Cmb_Fil, 0);
    EXPECT_TRUE(validate(1));
    EXPECT_EQ(CurConf.Filter, TaggedValue::flag(false));
}

TEST_F(ValidateTest, EngineeringMinimumAndPtXReference)
{
    struct Case { int inp; const char* text; bool ok; QString message; };
    const Case cases[] = {
        {4, "-100001", true, {}}, {4, "-100001.5", false, LangMsg[8]},
        {20, "10", true, {}},     {20, "1000.5", false, LangMsg[22]}, {20, "", false, LangMsg[23]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " on " + std::to_string(c.inp));
        openModel(1, c.inp, c.inp == 4 ? 0 : 0, c.inp == 4 ? 10 : 100);
        set(Ctl::Txt_EngMin, QString::fromLatin1(c.text));
        EXPECT_EQ(validate(1), c.ok);
        EXPECT_EQ(messages(), c.ok ? QStringList() : QStringList{c.message});
        if (!c.ok) {
            EXPECT_EQ(moved(), Ctl::Txt_EngMin);
        } else if (c.inp == 20) {
            EXPECT_EQ(CurConf.PtXR0, 10.0f);
        }
    }
    AppSettings.TemperatureUnit = 0;
    openModel(1, 20);
    set(Ctl::Txt_EngMin, QStringLiteral("5"));
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{LangMsg[51]});
}

TEST_F(ValidateTest, SpanRules)
{
    struct Case {
        int model, inp;
        const char *lo, *hi;
        QStringList messages;
        bool ok;
        Ctl focus;
    };
    const QString tooSmall = QStringLiteral("Input Span is too small, ");
    const QString minimum = QStringLiteral(" is minimum allowed Input Span");
    const Case cases[] = {
        // Cu10: 83..100 degC of span warns on the second generation and fails on the first.
        {101, 24, "0", "90", {LangErr[115]}, true, Ctl::None},
        {101, 24, "0", "82", {tooSmall + "83°C" + minimum}, false, Ctl::None},
        {1, 24, "0", "90", {tooSmall + "100°C" + minimum}, false, Ctl::Txt_Max},
        {1, 24, "0", "100", {}, true, Ctl::None},
        // Resistance on the second generation: the fixed bound text, no focus.
        {101, 2, "100", "104", {tooSmall + "5 Ohm" + minimum}, false, Ctl::None},
        // Electrical inputs: a blank between bound and unit.
        {1, 4, "0", "1", {tooSmall + "2 mV" + minimum}, false, Ctl::Txt_Max},
        // Model 4 above 2000 ohm: the span rule and the 100 ohm rule, two messages.
        {4, 2, "2000", "2005", {tooSmall + "10 Ohm" + minimum, tooSmall + "100 Ohm" + minimum}, false, Ctl::Txt_Max},
        {4, 2, "2000", "2050", {tooSmall + "100 Ohm" + minimum}, false, Ctl::None},
        // PtX: up to 2000 passes the sensor limit and its own bound; above, its own message.
        {1, 20, "0", "2000", {}, true, Ctl::None},
        {1, 20, "0", "2000.5", {LangMsg[29]}, false, Ctl::Txt_Max},
        {1, 0, "0", "1001", {QStringLiteral("Above allowed Input Max, 1000°C is highest allowed Input Max")}, false,
         Ctl::Txt_Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 input %2 %3..%4").arg(c.model).arg(c.inp).arg(c.lo, c.hi).toStdString());
        openModel(c.model, c.inp);
        if (c.inp == 20)
            set(Ctl::Txt_EngMin, QStringLiteral("100"));
        set(Ctl::Txt_Min, QString::fromLatin1(c.lo));
        set(Ctl::Txt_Max, QString::fromLatin1(c.hi));
        EXPECT_EQ(validate(1), c.ok);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(moved(), c.focus);
    }
    // Silent: a range above the sensor maximum fails the same, without its message.
    openModel(1, 0);
    set(Ctl::Txt_Max, QStringLiteral("1001"));
    EXPECT_FALSE(validate(1, false));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ValidateTest, ThermocoupleEmfSpanOf198Passes)
{
    // The smallest range maximum (in steps of 0.01 degC) whose K-type EMF from 0 degC reaches
    // 1.98 mV; it passes although its span is below the 2 mV the message names.
    openModel(1, 9, 0, 100);
    float hi = 40;
    while (Calc_SensorSignal(hi, false) - Calc_SensorSignal(0, false) < 1.98f)
        hi += 0.01f;
    ASSERT_LT(Calc_SensorSignal(hi, false) - Calc_SensorSignal(0, false), 2.0f);
    set(Ctl::Txt_Min, QStringLiteral("0"));
    set(Ctl::Txt_Max, SingleText(hi));
    EXPECT_TRUE(validate(1));
    set(Ctl::Txt_Max, SingleText(hi - 0.02f));
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{LangMsg[18]});
    EXPECT_EQ(moved(), Ctl::Txt_Max);
}

TEST_F(ValidateTest, SensorErrorsWithinATenthOfTheSpan)
{
    struct Case { const char *errMin, *errMax; QStringList messages; Ctl focus; };
    const Case cases[] = {
        {"5", "-5", {}, Ctl::None},
        {"5.01", "0", {LangMsg[24]}, Ctl::Txt_AdjMin},
        {"5.01", "-5.01", {LangMsg[24], LangMsg[25]}, Ctl::Txt_AdjMax},
    };
    for (const Case& c : cases) {
        openModel(1, 0, 0, 50);
        set(Ctl::Txt_AdjMin, QString::fromLatin1(c.errMin));
        set(Ctl::Txt_AdjMax, QString::fromLatin1(c.errMax));
        EXPECT_EQ(validate(1), c.messages.isEmpty());
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(moved(), c.focus);
        EXPECT_EQ(CurConf.InpMax, 50.0f);
    }
}

// ---- output side --------------------------------------------------------------------------------
TEST_F(ValidateTest, EngineeringMaximumUnitAndTag)
{
    openModel(1, 4, 0, 10);
    choose(Ctl::Cmb_Eng, 3);
    set(Ctl::Txt_EngMax, QStringLiteral("abc"));
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{LangMsg[12]});
    EXPECT_EQ(moved(), Ctl::Txt_EngMax);
    EXPECT_EQ(CurConf.EngUnit, 3);
    // An equal engineering range typed into the boxes has no span.
    fakes().messages.shown.clear();
    set(Ctl::Txt_EngMin, QStringLiteral("50"));
    set(Ctl::Txt_EngMax, QStringLiteral("50"));
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{LangMsg[10]});
    // The custom thermocouple carries no unit of its own.
    openModel(1, 16, 0, 10, 0, 3);
    CurConf.EngUnit = 2;
    EXPECT_TRUE(validate(1));
    EXPECT_EQ(CurConf.EngUnit, 0);

    openModel(1);
    set(Ctl::Txt_Tag, QStringLiteral("  TAG 7  "));
    EXPECT_TRUE(validate(0));
    EXPECT_EQ(CurConf.TagNo.str(), QStringLiteral("TAG 7          "));
    set(Ctl::Txt_Tag, QStringLiteral("0123456789ABCDEF"));
    EXPECT_FALSE(validate(0));
    EXPECT_EQ(messages(), QStringList{LangErr[5]});
    EXPECT_EQ(moved(), Ctl::Txt_Tag);
}

TEST_F(ValidateTest, SensorBreakRows)
{
    struct Case { int model, out; const char* typed; bool ok; float stored; QString message; };
    const Case cases[] = {
        {1, 0, "3.6", true, 3.6f, {}},      {1, 0, "3.59", false, 21.6f, LangMsg[50]},
        {1, 0, "21.6", true, 21.6f, {}},    {1, 0, "21.7", false, 21.6f, LangMsg[50]},
        {101, 0, "3.5", true, 3.5f, {}},    {101, 0, "22.8", true, 22.8f, {}},
        {101, 0, "22.81", false, 21.6f, LangMsg[26]},
        {4, 0, "23", true, 23, {}},         {4, 0, "23.5", false, 0, LangVoltCal[2]},
        {4, 5, "0", true, 0, {}},           {4, 5, "11.5", false, 0, LangVoltCal[3]},
        {1, 0, "", false, 21.6f, LangErr[18]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 out %2 typed %3").arg(c.model).arg(c.out).arg(c.typed).toStdString());
        openModel(c.model, 0, 0, 100, c.out);
        choose(Ctl::Cmb_Sen, 2);
        set(Ctl::Txt_Sen, QString::fromLatin1(c.typed));
        CurConf.SensBreakOut = 21.6f;
        CurConf.SensBreakOutMa = CurConf.SensBreakOutV = 0;
        EXPECT_EQ(Check_SensBreak(f, true), c.ok);
        EXPECT_EQ(messages(), c.ok ? QStringList() : QStringList{c.message});
        const float stored = c.model != 4 ? CurConf.SensBreakOut : c.out > 4 ? CurConf.SensBreakOutV : CurConf.SensBreakOutMa;
        EXPECT_EQ(stored, c.stored);
        if (c.model == 4) { // the other model-4 field stays
            EXPECT_EQ(c.out > 4 ? CurConf.SensBreakOutMa : CurConf.SensBreakOutV, 0.0f);
        }
    }
    // The fixed choices; nothing chosen counts as the minimum.
    openModel(101);
    f.SetListIndex(Ctl::Cmb_Sen, -1);
    EXPECT_TRUE(Check_SensBreak(f, false));
    EXPECT_EQ(CurConf.SensBreakOut, 3.55f);
    openModel(4, 0, 0, 100, 5);
    choose(Ctl::Cmb_Sen, 1);
    EXPECT_TRUE(Check_SensBreak(f, false));
    EXPECT_EQ(CurConf.SensBreakOutV, 11.1f);
    choose(Ctl::Cmb_Sen, 3);
    EXPECT_TRUE(Check_SensBreak(f, false));
    EXPECT_EQ(CurConf.SensBreakOutV, -1.0f);
    // Through the validation, silently.
    openModel(1);
    choose(Ctl::Cmb_Sen, 2);
    set(Ctl::Txt_Sen, QStringLiteral("30"));
    EXPECT_FALSE(validate(1, false));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ValidateTest, IsolationOutputAndResistance)
{
    // Monitoring off: fixed values whatever the boxes hold.
    openModel(1);
    set(Ctl::Txt_Res, QStringLiteral("x"));
    EXPECT_TRUE(validate(1));
    EXPECT_EQ(CurConf.LowIsoOut, -1.0f);
    EXPECT_EQ(CurConf.IsoResLimit, 100.0f);

    struct Case { int model, inp, cjc, connection; const char* res; int lowIndex; const char* low; QString message; };
    const Case cases[] = {
        {1, 0, 0, 5, "40", 0, "", LangMsg[2]},      // Pt100: 50..500 kOhm
        {1, 9, 2, 3, "40", 0, "", {}},              // a thermocouple: 20..200 kOhm
        {1, 9, 2, 3, "201", 0, "", LangMsg[3]},
        {101, 0, 0, 5, "x", 0, "", {}},             // model 101 does not read the limit
        {102, 0, 0, 5, "x", 0, "", LangMsg[19]},
        {1, 9, 2, 3, "40", 2, "3.59", LangErr[40]}, // typed outputs
        {101, 9, 2, 3, "40", 2, "3.5", {}},
        {101, 9, 2, 3, "40", 2, "", LangErr[41]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 input %2 res %3 low %4").arg(c.model).arg(c.inp).arg(c.res, c.low).toStdString());
        openModel(c.model, c.inp);
        CurConf.CjcMode = static_cast<std::int16_t>(c.cjc);
        CurConf.Connection = static_cast<std::int16_t>(c.connection);
        open(); // laid out for isolation monitoring
        fakes().messages.shown.clear();
        choose(Ctl::Cmb_Low, c.lowIndex);
        set(Ctl::Txt_Low, QString::fromLatin1(c.low));
        set(Ctl::Txt_Res, QString::fromLatin1(c.res));
        EXPECT_EQ(validate(1), c.message.isEmpty());
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(moved(), c.lowIndex == 2 ? Ctl::Txt_Low : Ctl::Txt_Res);
        } else if (c.lowIndex == 2) {
            EXPECT_EQ(CurConf.LowIsoOut, QString::fromLatin1(c.low).toFloat());
        }
    }
}

// The low-isolation choice and the resistance box are offered, and their values stored, exactly
// where the transmitter monitors the isolation. A differential Pt100 gets the connection list's
// index (2 or 3) in CjcMode, which does not make it monitored.
TEST_F(ValidateTest, LowIsolationOfferedAndStoredOnlyWhereMonitored)
{
    struct Case { int model, inp, connection; bool monitored; };
    const Case cases[] = {
        {1, 0, 2, true},   {1, 19, 2, true},  {1, 23, 2, true},  {102, 19, 2, true}, // 3 w, monitored
        {1, 0, 3, false},  {1, 19, 3, false}, {1, 23, 3, false}, {102, 23, 3, false}, // differential
        {2, 19, 2, false}, {2, 23, 2, false}, {1, 19, 0, false},                    // without monitoring
        {1, 9, 2, true},   {1, 9, 1, false},  {1, 6, 1, true},   {1, 6, 0, false},  // thermocouples
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " input " << c.inp << " item " << c.connection);
        openModel(c.model, c.inp, 0, 800);
        choose(Ctl::Cmb_Con, c.connection);
        EXPECT_EQ(f.Visible(Ctl::Pnl_Low), c.monitored);
        EXPECT_EQ(f.Visible(Ctl::Pnl_Res), c.monitored);
        EXPECT_EQ(f.ListCount(Ctl::Cmb_Low) > 0, c.monitored);
        choose(Ctl::Cmb_Low, 0);
        set(Ctl::Txt_Res, QStringLiteral("150"));
        EXPECT_TRUE(validate(1));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(CurConf.LowIsoOut, c.monitored ? 3.5f : -1.0f);
        EXPECT_EQ(CurConf.IsoResLimit, c.monitored ? 150.0f : 100.0f);
    }
}

TEST_F(ValidateTest, OutputRangeMessages)
{
    struct Case { int model, out; const char *lo, *hi; QStringList messages; bool ok; };
    const Case cases[] = {
        {1, 2, "3.99999", "20.00001", {}, true},
        {1, 2, "4", "4", {}, true},
        {1, 2, "20", "4", {}, true},
        {1, 2, "4", "4.5", {LangMsg[17]}, false},
        {1, 2, "3", "21", {LangMsg[13], LangMsg[15]}, false},
        {1, 2, "", "4.5", {LangMsg[14], LangMsg[17]}, false}, // the span rule on the stored minimum 4
        {1, 2, "3", "", {LangMsg[13], LangMsg[16]}, false},   // no span rule without a maximum
        {4, 2, "0", "20", {}, true},
        {4, 2, "-1", "20", {LangVoltCal[5]}, false},
        {4, 9, "5", "5", {LangText[201]}, false},
        {4, 9, "0", "10.5", {LangVoltCal[8]}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 out %2: %3..%4").arg(c.model).arg(c.out).arg(c.lo, c.hi).toStdString());
        openModel(c.model, 0, 0, 100, c.out);
        CurConf.OutMin = 4;
        CurConf.OutMax = 20;
        set(Ctl::Txt_OutMin, QString::fromLatin1(c.lo));
        set(Ctl::Txt_OutMax, QString::fromLatin1(c.hi));
        EXPECT_EQ(validate(3), c.ok);
        EXPECT_EQ(messages(), c.messages);
        // Only the voltage span takes the focus.
        EXPECT_EQ(moved(), c.messages == QStringList{LangText[201]} ? Ctl::Txt_OutMax : Ctl::None);
    }
    // Each end is stored as soon as it is a number, before its range is tested.
    EXPECT_EQ(CurConf.OutMax, 10.5f);
}

TEST_F(ValidateTest, ListsMustHaveAChoice)
{
    openModel(1);
    f.SetListIndex(Ctl::Cmb_Inp, -1);
    f.ListClear(Ctl::Cmb_Lin);
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), (QStringList{LangErr[10], LangErr[42]}));
    openModel(1);
    f.ListClear(Ctl::Cmb_Con);
    EXPECT_FALSE(validate(1));
    EXPECT_EQ(messages(), QStringList{LangErr[11]});
    openModel(1, 4, 0, 10); // a signal input needs no connection
    f.ListClear(Ctl::Cmb_Con);
    EXPECT_TRUE(validate(1));
}

TEST_F(ValidateTest, OutputLimits)
{
    struct Case { int model, out; const char *lo, *hi; QStringList messages; const char *loAfter, *hiAfter; };
    const Case cases[] = {
        {101, 0, "3.4", "20", {LangText[162]}, "3.5", "20"},
        {101, 0, "3.5", "22.8", {}, "3.5", "22.8"},
        {101, 0, "3.5", "22.81", {LangText[161]}, "3.5", "22.8"},
        {101, 0, "x", "y", {LangText[22], LangText[22]}, "3.5", "22.8"},
        {101, 0, "4", "y", {LangText[22]}, "4", "22.8"}, // the high box reported once, on itself
        {4, 0, "-1", "25", {}, "0", "24"},
        {4, 5, "-2", "12", {}, "-1", "11.5"},
        {4, 0, "10", "5", {LangText[36]}, "0", "5"},
        {4, 0, "10", "x", {LangText[22]}, "10", "x"},
        {4, 0, "", "30", {}, "", "30"},                 // nothing read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 out %2: %3..%4").arg(c.model).arg(c.out).arg(c.lo, c.hi).toStdString());
        openModel(c.model, 0, 0, 100, c.out);
        set(Ctl::Txt_MinLimit, QString::fromLatin1(c.lo));
        set(Ctl::Txt_MaxLimit, QString::fromLatin1(c.hi));
        EXPECT_EQ(validate(3), c.messages.isEmpty());
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(f.Text(Ctl::Txt_MinLimit), QString::fromLatin1(c.loAfter));
        EXPECT_EQ(f.Text(Ctl::Txt_MaxLimit), QString::fromLatin1(c.hiAfter));
        if (c.messages.isEmpty() && *c.lo) {
            EXPECT_EQ(CurConf.MinLimit, QString::fromLatin1(c.loAfter).toFloat());
            EXPECT_EQ(CurConf.MaxLimit, QString::fromLatin1(c.hiAfter).toFloat());
        }
    }
    EXPECT_EQ(CurConf.MinLimit, 3.8f); // the empty low box kept both limits
    EXPECT_EQ(CurConf.MaxLimit, 20.5f);
}

TEST_F(ValidateTest, TransmitterTextAndDisplayRangeWarning)
{
    openModel(103);
    f.SetText(Ctl::Txt_TransmitterText, QStringLiteral("Line 1"));
    CurConf.DispMin = -2500;
    CurConf.DispMax = 2500;
    EXPECT_TRUE(validate(4));
    EXPECT_EQ(messages(), QStringList{LangErrCorr[19]});
    EXPECT_EQ(CurConf.TransText.str(), QStringLiteral("Line 1").leftJustified(128, QLatin1Char(' ')));
    EXPECT_EQ(CurConf.DispMin, -2500.0f);
    fakes().messages.shown.clear();
    EXPECT_TRUE(validate(4, false));
    EXPECT_TRUE(messages().isEmpty());
}
