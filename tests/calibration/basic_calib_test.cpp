// Basic calibration of a first-generation transmitter against the simulated transmitter: the
// frames of a whole run per model group, the step windows and trims, the dispatch of reply names
// and the command's ways of ending.
#include "calibration/basic_calib.h"
#include "calib_test_support.h"
#include "core/command_state.h"
#include "core/default_texts.h"
#include "core/display_format.h"
#include "core/conf_file.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/password.h"
#include "gen1/ulvo_calib.h"
#include "link/transfer_state.h"
#include "shell/commands.h"
#include "platform/usb_adapter.h"
#include "sim/pty_sim.h"
#include "sim/sim_offer.h"
#include "views/view_commands.h"
#include "views/view_windows.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace calvex;
using test::fakes;

namespace {

class BasicCalib : public test::CalibFixture {
protected:
    // The frames from the calibration's opening frames on (after those of the identification).
    QStringList RunFrames() const
    {
        const QStringList all = Received();
        const qsizetype start = all.indexOf(QStringLiteral(":D00000000000000!"));
        return start < 1 ? QStringList{} : all.mid(start - 1);
    }
};

QStringList Repeat(const char* frame, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::fromLatin1(frame);
    return out;
}

QStringList Frames(std::initializer_list<QStringList> parts)
{
    QStringList out;
    for (const QStringList& p : parts)
        out += p;
    return out;
}

// The data field of a DAC value: three bytes, low first, then "00".
QByteArray DataHex(int v)
{
    const unsigned u = static_cast<unsigned>(v) & 0xFFFFFFu;
    return QByteArray::number(u & 0xFF, 16).rightJustified(2, '0').toUpper() +
           QByteArray::number((u >> 8) & 0xFF, 16).rightJustified(2, '0').toUpper() +
           QByteArray::number((u >> 16) & 0xFF, 16).rightJustified(2, '0').toUpper() + "00";
}

const char* const kA4 = ":a40006414300018!";
const char* const kA0 = ":a00004656300034!";
const char* const kA1 = ":a10004757300022!";
const char* const kA2 = ":a20004454300018!";
const char* const kA3 = ":a30005616300034!";
const char* const kA5Measure = ":a00002414300098!";

} // namespace

TEST_F(BasicCalib, WholeRunPerModelGroup)
{
    const QStringList opening{":I00000000000000!", ":D00000000000000!"};
    const QStringList start{":A00700800000088!", ":G00000000000000!", ":K00000000000000!"};
    const QStringList end{":h00000000000000!", ":F00000000000000!"};
    const QStringList resistance = Frames({Repeat(kA4, 2), Repeat(kA0, 5), {kA1}, Repeat(kA1, 2), {kA2},
                                           Repeat(kA2, 2)});
    struct Case {
        int model;
        QStringList trims; // typed meter values after the terminal temperature
        QStringList frames;
    };
    const Case cases[] = {
        {0, {"4", "20"},
         Frames({opening, {":A00A4000000005C!"}, start, {kA4}, resistance,
                 {":f00000000000000!"}, Repeat(":f00000000000000!", 2), {":a30005616000064!"}, Repeat(kA3, 2),
                 {":g1000000C0000E4!", ":g000000D7000029!"}, end})},
        {3, {"4", "20"},
         Frames({opening, start, {":a40006414000048!"}, Repeat(kA4, 2), Repeat(":a60005616000034!", 5),
                 {":a70005717000022!"}, Repeat(":a70005717000022!", 2), {":a80005414000018!"},
                 Repeat(":a80005414000018!", 2), {":a50002414000078!"}, Repeat(kA5Measure, 2),
                 {":g1000000C3000B4!", ":g000000D7000029!"}, end})},
        {4, {"4", "20", "2", "10"},
         Frames({opening, start, {kA4}, resistance, {":aB00044541000A8!"}, Repeat(":aB00044541000A8!", 2),
                 {kA3}, Repeat(kA3, 2), {":a900076163000B4!"}, Repeat(":a900076163000B4!", 2),
                 {":aA0000717300012!"}, Repeat(":aA0000717300012!", 2), {":a50002414300048!"},
                 Repeat(kA5Measure, 2), {":g1000003C300084!", ":g000000D7000029!", ":e2000003E0000A2!",
                                         ":e300000DF0000F1!"},
                 end})},
        {2, {"4", "20"},
         Frames({opening, start, {kA4}, resistance, {kA3}, Repeat(kA3, 2), {":a50002414000078!"},
                 Repeat(kA5Measure, 2), {":g1000000C3000B4!", ":g000000D7000029!"}, end})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        test::InstallFreshFakes();
        AppSettings.FiftyHz = 0;
        Use(c.model);
        {
            test::CalibUser user;
            user.Type(QStringLiteral("25"));
            for (const QString& t : c.trims)
                user.Type(t);
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, 1);
            EXPECT_EQ(user.saveCaption, LangCtrlText[113]);
        }
        EXPECT_EQ(RunFrames(), c.frames);
        // The save window was cancelled: the run itself went through.
        EXPECT_EQ(Shown().back(), LangErr[66]);
        EXPECT_EQ(CalAbort, 0);
        EXPECT_EQ(CalConst.CalTermTemp, 25.0f);
        // The first DAC values tried keep their low 16 bits: 0x0C00 (models 0, 10), 0x300C00,
        // 0x303C00 (model 4).
        EXPECT_EQ(CalConst.Dac4mA, c.model == 4 ? 0x3C00 : 3072);
        EXPECT_EQ(CalConst.Dac20mA, 55040);
        if (c.model == 4) {
            EXPECT_EQ(CalConst.Dac2V, 15872);
            EXPECT_EQ(CalConst.Dac10V, 57088);
        }
    }
}

// Every model the simulator serves plays its calibration through to the save window on the
// nominal entries, as the README tells a user to try it.
TEST_F(BasicCalib, EveryModelOfTheSimulatorPlaysItsCalibrationThrough)
{
    for (const int gen : {1, 2}) {
        const std::vector<int> models = test::Sim_OfferedModels(gen);
        EXPECT_FALSE(models.empty());
        for (const int model : models) {
            SCOPED_TRACE(testing::Message() << "generation " << gen << " model " << model);
            test::InstallFreshFakes();
            AppSettings.TemperatureUnit = 1;
            AppSettings.FiftyHz = 1;
            SetRefFile(QStringLiteral("/nonexistent/cal411.txt"));
            Connect(test::Sim_Served(gen, model));
            {
                test::CalibUser user;
                user.save = test::CalibUser::SaveChoice::Save;
                user.Type("25").Type("4").Type("20");
                if (model == 4)
                    user.Type("2").Type("10");
                Run_BasicCalibration();
                EXPECT_EQ(user.saveWindows, 1);
            }
            EXPECT_EQ(CalAbort, 0);
            EXPECT_FALSE(Shown().contains(LangErr[76]));
            EXPECT_EQ(TransConf.TransType, model);
            // Every reply was taken by its own request: the results are saved.
            EXPECT_EQ(Shown().back(), LangErr[79]);
        }
    }
}

// A technician repeats a calibration that went wrong: on the same simulated transmitter the
// second run plays through like the first.
TEST_F(BasicCalib, TheSimulatorPlaysARepeatedCalibrationThrough)
{
    for (const int gen : {1, 2}) {
        const int model = test::Sim_OfferedModels(gen).front();
        SCOPED_TRACE(testing::Message() << "generation " << gen << " model " << model);
        AppSettings.TemperatureUnit = 1;
        AppSettings.FiftyHz = 1;
        SetRefFile(QStringLiteral("/nonexistent/cal411.txt"));
        Connect(test::Sim_Served(gen, model));
        for (const int run : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "run " << run);
            test::InstallFreshFakes();
            // A reading outside its window ends the run here instead of being measured again.
            fakes().messages.whileShown = [](const QString& text) {
                if (text == LangErr[76])
                    CalAbort = -1;
            };
            test::CalibUser user;
            user.Type("25").Type("4").Type("20");
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, 1);
            EXPECT_EQ(user.captions.size(), 3);
            EXPECT_EQ(CalAbort, 0);
            EXPECT_FALSE(Shown().contains(LangErr[76]));
        }
    }
}

TEST_F(BasicCalib, StepsStoreTheirReadingsWhereTheSaveLooksForThem)
{
    Use(4);
    for (const auto& [name, count] : std::map<QByteArray, int>{{"a4", 41234}, {"a0", 50001}, {"a1", 25002},
                                                                {"a2", 35003}, {"aB", 35004}, {"a3", 60005},
                                                                {"a9", 60006}, {"aA", 60007}, {"a5", 60008}})
        script->counts[name] = {count};
    test::CalibUser user;
    user.Type("25").Type("4").Type("20").Type("2").Type("10");
    Run_BasicCalibration();
    EXPECT_EQ(CalConst.CntCjc, 41234);
    EXPECT_EQ(CalConst.Cnt100R, 50001);
    EXPECT_EQ(CalConst.Cnt200R, 25002);
    EXPECT_EQ(CalConst.Cnt1000R, 35003);
    EXPECT_EQ(CalConst.Cnt5000R, 35004);
    EXPECT_EQ(CalConst.Cnt50mV, 60005);
    EXPECT_EQ(CalConst.Cnt5V, 60006);
    EXPECT_EQ(CalConst.Cnt20mA, 60007);
    EXPECT_EQ(CalConst.CntA5, 60008);
}

TEST_F(BasicCalib, ReplyNamesChooseTheirSteps)
{
    struct Case {
        char letter, digit;
        CalStepFn step;
    };
    const Case cases[] = {
        {'a', '4', &CalStep_A4},      {'a', 'A', &CalStep_AA},      {'a', 'a', nullptr},
        {'a', 'B', &CalStep_AB},      {'a', 'b', nullptr},          {'a', 'C', nullptr},
        {'f', '0', &CalStep_F},       {'f', 'X', &CalStep_F},       {'g', '1', &CalStep_Trim4mA},
        {'g', '0', &CalStep_Trim20mA}, {'g', '5', &CalStep_Trim20mA}, {'g', 'X', &CalStep_Trim20mA},
        {'e', '2', &CalStep_Trim2V},  {'e', '3', &CalStep_Trim10V}, {'e', '4', nullptr},
        {'A', '0', nullptr},          {'h', '0', nullptr},          {0, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalStep_ForReply(c.letter, c.digit), c.step) << c.letter << c.digit;
}

// A reply that names another step than the one its frame starts ("aa" to ":a1") is no reply of that
// frame: when the repeat gets none either, the run ends with the communication error and saves
// nothing. (Names outside the dispatch table thus never reach it from a step's frame.)
TEST_F(BasicCalib, AReplyNamingAnotherStepEndsTheRunAsACommunicationError)
{
    Use(2);
    script->renamed["a1"] = "aa";
    script->silentRequests["a1"] = {2};
    test::CalibUser user;
    user.Type("25");
    Run_BasicCalibration();
    EXPECT_EQ(user.saveWindows, 0);
    EXPECT_EQ(CalAbort, -1);
    EXPECT_EQ(Shown().mid(Shown().size() - 2), (QStringList{Comm_ErrorText(), LangErr[66]}));
    const QStringList f = Received();
    EXPECT_EQ(f.mid(f.size() - 4), (QStringList{kA1, kA1, ":h00000000000000!", ":F00000000000000!"}));
}

// Each measuring window excludes its bounds; the cold-junction count and the a5 reading accept
// theirs, and their rejection aborts without a message of its own.
TEST_F(BasicCalib, MeasuringWindows)
{
    struct Case {
        int model;
        CalStepFn step;
        const char* name;
        int count;
        bool accepted;
    };
    const Case cases[] = {
        {2, &CalStep_A0, "a0", 30000, false}, {2, &CalStep_A0, "a0", 30001, true},
        {2, &CalStep_A0, "a0", 65000, false}, {10, &CalStep_A0, "a0", 42000, false},
        {10, &CalStep_A0, "a0", 69999, true}, {3, &CalStep_A6, "a6", 55999, true},
        {2, &CalStep_F, "f0", 10000, false},  {0, &CalStep_F, "f0", 79999, true},
        {2, &CalStep_A5, "a5", 42000, true},  {2, &CalStep_A5, "a5", 78000, true},
        {2, &CalStep_A5, "a5", 41999, false}, {4, &CalStep_A5, "a5", 78001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.name << " " << c.count);
        test::InstallFreshFakes();
        Use(c.model);
        script->counts[c.name] = {c.count};
        CalAbort = 0;
        CalMsgAnswer = 1;
        c.step();
        const QString last = Received().back();
        if (c.step == &CalStep_A5) {
            EXPECT_EQ(CalAbort, c.accepted ? 0 : -1);
            EXPECT_TRUE(Shown().isEmpty());
            EXPECT_TRUE(last.startsWith(QStringLiteral(":g1000"))); // the 4 mA trim starts either way
            continue;
        }
        EXPECT_EQ(CalAbort, 0);
        EXPECT_EQ(Shown().contains(LangErr[76]), !c.accepted);
        EXPECT_EQ(last == Received().front(), !c.accepted); // rejected: its own frame again
    }
}

TEST_F(BasicCalib, ColdJunctionWindowAcceptsItsBounds)
{
    struct Case {
        int model;
        int count;
        bool accepted;
    };
    for (const Case c : {Case{2, 30000, true}, Case{2, 58000, true}, Case{2, 29999, false}, Case{2, 58001, false},
                         Case{0, 42000, true}, Case{10, 90000, true}, Case{10, 90001, false}}) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.count);
        test::InstallFreshFakes();
        Use(c.model);
        script->counts["a4"] = {c.count};
        CalAbort = 0;
        test::CalibUser user;
        user.Type("25");
        CalStep_A4();
        EXPECT_EQ(CalAbort, c.accepted ? 0 : -1);
        EXPECT_EQ(CalConst.CntCjc, c.count);
        EXPECT_EQ(Shown(), QStringList{LangErr[44]}); // the run goes on to its end
    }
}

TEST_F(BasicCalib, TerminalTemperatureOutsideItsRangeAsksAgain)
{
    struct Case {
        int unit; // 0 degF, 1 degC
        const char* typed;
        bool accepted;
        float stored;
    };
    const Case cases[] = {
        {0, "95", false, 0}, {0, "59", false, 0}, {0, "77", true, 25},       {0, "25", false, 0},
        {1, "15", false, 0}, {1, "35", false, 0}, {1, "34.9", true, 34.9f}, {1, "abc", false, 0},
    };
    // The prompt and the refusal name the unit the value is typed in.
    const QString prompts[] = {QStringLiteral(" Terminal temperature (°F):"), QStringLiteral(" Terminal temperature (°C):")};
    const QString refusals[] = {QStringLiteral("Terminal temperature must be in the range 59-95 °F"),
                                QStringLiteral("Terminal temperature must be in the range 15-35 °C")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::InstallFreshFakes();
        Use(2);
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.unit);
        CalConst.CalTermTemp = 0;
        CalMsgAnswer = 2; // whatever an earlier run left
        CalAbort = 0;
        test::CalibUser user;
        user.Type(QString::fromLatin1(c.typed));
        CalStep_A4();
        EXPECT_EQ(user.captions, QStringList{LangCtrlText[93]});
        EXPECT_EQ(user.prompts, QStringList{prompts[c.unit]});
        EXPECT_EQ(CalConst.CalTermTemp, c.stored);
        EXPECT_EQ(CalMsgAnswer, 1);
        EXPECT_EQ(CalAbort, 0);
        if (!c.accepted) {
            EXPECT_EQ(Received(), QStringList{kA4});
            EXPECT_EQ(Shown(), QStringList{Is_Numeric(c.typed) ? refusals[c.unit] : LangErr[49]});
        }
    }
}

TEST_F(BasicCalib, TerminalTemperatureRefusalOfALanguageFile)
{
    // A language file's wording keeps its words; under degF the range follows in degF.
    AppSettings.TemperatureUnit = 0;
    LangErr[48] = QStringLiteral("Klemmentemperatur 15-35 °C");
    EXPECT_EQ(CalTermTemp_RangeText(), QStringLiteral("Klemmentemperatur 59-95 °F"));
    LangErr[48] = QStringLiteral("Klemmentemperatur 15-35");
    EXPECT_EQ(CalTermTemp_RangeText(), QStringLiteral("Klemmentemperatur 59-95 (°F)"));
    LangErr[48] = QStringLiteral("Klemmentemperatur falsch");
    EXPECT_EQ(CalTermTemp_RangeText(), QStringLiteral("Klemmentemperatur falsch (59-95 °F)"));
    AppSettings.TemperatureUnit = 1;
    EXPECT_EQ(CalTermTemp_RangeText(), LangErr[48]);
    Set_DefaultTexts();
}

TEST_F(BasicCalib, CancelledEntryCancelsThePendingStep)
{
    Use(2);
    for (CalStepFn step : {&CalStep_A4, &CalStep_Trim4mA, &CalStep_Trim10V}) {
        sim.received.clear();
        CalAbort = 0;
        test::CalibUser user;
        user.CancelEntry();
        step();
        EXPECT_EQ(CalAbort, -1);
        EXPECT_EQ(Received(), QStringList{":Q00000000000000!"});
    }
}

// The trims: the DAC value of the last reply, corrected by the typed reading until it is within
// tolerance.
TEST_F(BasicCalib, TrimsCorrectTheDacValueUntilTheReadingFits)
{
    struct Case {
        int model;
        CalStepFn step;
        const char* reply;
        int dac;
        const char* typed;
        int sentDac; // -1: accepted
        const char* sentHead;
        bool warned; // LangErr[49]
    };
    const Case cases[] = {
        {2, &CalStep_Trim4mA, "g1", 8000, "4.003", 7991, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "3.997", 8009, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "3.9", 8300, ":g1000", false},
        {4, &CalStep_Trim4mA, "g1", 8000, "3.9", 8240, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "x", 8000, ":g1000", true},
        {4, &CalStep_Trim4mA, "g1", 8000, "", 8000, ":g1000", true},
        {4, &CalStep_Trim4mA, "g1", 8000, "1e400", 8000, ":g1000", true},
        {2, &CalStep_Trim4mA, "g1", 8000, "4.0025", -1, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "19.9", 40240, ":g0000", false},
        {4, &CalStep_Trim20mA, "g0", 40000, "19.9", 40240, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "x", 40000, ":g0000", true},
        {2, &CalStep_Trim20mA, "g0", 40000, "20.003", -1, nullptr, false},
        {2, &CalStep_Trim20mA, "g0", 40000, "19.997", -1, nullptr, false},
        {4, &CalStep_Trim20mA, "g0", 40000, "20", -1, ":e2000", false},
        {4, &CalStep_Trim2V, "e2", 15000, "2.1", 14400, ":e2000", false},
        {4, &CalStep_Trim2V, "e2", 15000, "2", -1, ":e3000", false},
        {4, &CalStep_Trim10V, "e3", 57000, "9.95", 57300, ":e3000", false},
        {4, &CalStep_Trim10V, "e3", 57000, "10.002", -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.reply << " " << c.typed);
        test::InstallFreshFakes();
        Use(c.model);
        LastReply(c.reply, c.dac);
        CalLoopDone = 0;
        test::CalibUser user;
        user.Type(QString::fromLatin1(c.typed));
        c.step();
        EXPECT_EQ(Shown().contains(LangErr[49]), c.warned);
        if (!c.sentHead) {
            EXPECT_TRUE(sim.received.empty());
            EXPECT_EQ(CalLoopDone, -1);
            continue;
        }
        ASSERT_EQ(sim.received.size(), 1u);
        const QByteArray f = sim.received.front();
        EXPECT_EQ(f.left(6), QByteArray(c.sentHead));
        if (c.sentDac >= 0) {
            EXPECT_EQ(f.mid(6, 8), DataHex(c.sentDac));
        }
        EXPECT_EQ(CalLoopDone, 0);
    }
}

// A reading the output cannot be corrected by (beyond single precision, or one that takes the
// DAC, the low 16 bits of the value, out of 0..65535) gets its message and is asked again; nothing
// is sent for it. Texts that are no number keep each trim's own rule.
TEST_F(BasicCalib, TrimReadingsBeyondTheOutputsReachAreAskedAgain)
{
    struct Case {
        int model;
        CalStepFn step;
        const char* reply;
        int dac;
        const char* typed;
        const char* nominal; // typed after a refusal: accepted
        bool refused;
        int sentDac;         // not refused: the DAC value of the one frame sent
        const char* head;    // the frame of the next attempt
        bool warned;         // LangErr[49]
    };
    const Case cases[] = {
        {2, &CalStep_Trim4mA, "g1", 8000, "1e30", "4", true, 0, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "-1e30", "4", true, 0, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "1e40", "4", true, 0, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "6.6666", "4", false, 0, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "6.667", "4", true, 0, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "-15.178", "4", false, 65534, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "-15.179", "4", true, 0, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 8000, "inf", "4", false, 8000, ":g1000", true},
        {4, &CalStep_Trim4mA, "g1", 8000, "nan", "4", false, 8000, ":g1000", true},
        // The byte above the DAC's 16 bits is kept: 0x300C00 goes down to 0x300000, not below.
        {2, &CalStep_Trim4mA, "g1", 0x300C00, "5.024", "4", false, 0x300000, ":g1000", false},
        {2, &CalStep_Trim4mA, "g1", 0x300C00, "5.025", "4", true, 0, ":g1000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "1e30", "20", true, 0, ":g0000", false},
        {4, &CalStep_Trim20mA, "g0", 40000, "-1e30", "20", true, 0, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "36.666", "20", false, 2, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "36.668", "20", true, 0, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "9.361", "20", false, 65534, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "9.36", "20", true, 0, ":g0000", false},
        {2, &CalStep_Trim20mA, "g0", 40000, "inf", "20", false, 40000, ":g0000", true},
        {2, &CalStep_Trim20mA, "g0", 40000, "nan", "20", false, 40000, ":g0000", true},
        {4, &CalStep_Trim2V, "e2", 15000, "1e30", "2", true, 0, ":e2000", false},
        {4, &CalStep_Trim10V, "e3", 57000, "1e40", "10", true, 0, ":e3000", false},
        {4, &CalStep_Trim10V, "e3", 57000, "8.5", "10", true, 0, ":e3000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.reply << " " << c.typed);
        test::InstallFreshFakes();
        Use(c.model);
        LastReply(c.reply, c.dac);
        CalLoopDone = 0;
        CalAbort = 0;
        CalConst.Dac4mA = CalConst.Dac20mA = CalConst.Dac2V = CalConst.Dac10V = -1;
        test::CalibUser user;
        user.Type(QString::fromLatin1(c.typed));
        if (c.refused)
            user.Type(QString::fromLatin1(c.nominal));
        c.step();
        EXPECT_EQ(Shown().contains(LangText[235]), c.refused);
        EXPECT_EQ(Shown().contains(LangErr[49]), c.warned);
        EXPECT_EQ(user.captions.size(), c.refused ? 2 : 1);
        EXPECT_EQ(CalAbort, 0);
        const QStringList attempts = Received().filter(QString::fromLatin1(c.head));
        if (c.refused) {
            // Nothing went out for the refused reading; the nominal one took the value as it was.
            EXPECT_TRUE(attempts.isEmpty()) << attempts.join(' ').toStdString();
            const std::int32_t kept = c.step == &CalStep_Trim4mA    ? CalConst.Dac4mA
                                      : c.step == &CalStep_Trim20mA ? CalConst.Dac20mA
                                      : c.step == &CalStep_Trim2V   ? CalConst.Dac2V
                                                                    : CalConst.Dac10V;
            EXPECT_EQ(kept, c.step == &CalStep_Trim4mA || c.step == &CalStep_Trim20mA ? (c.dac & 0xFFFF) : c.dac);
            continue;
        }
        ASSERT_EQ(sim.received.size(), 1u);
        EXPECT_EQ(sim.received.front().left(6), QByteArray(c.head));
        EXPECT_EQ(sim.received.front().mid(6, 8), DataHex(c.sentDac));
    }
}

TEST_F(BasicCalib, CommandClosesThePollingViewsBeforeThePassword)
{
    Use(2);
    Toggle_ViewInput();
    ASSERT_TRUE(Menu_Checked(Mnu::mnuVieInp));
    fakes().messages.shown.clear();
    AppSettings.Password = Make_PasswordDigest(QStringLiteral("secret"), 1000);
    QStringList order;
    fakes().messages.whileShown = [&](const QString& text) { order << text; };
    Set_PasswordPrompt([&](const PasswordPromptRequest&) {
        order << QStringLiteral("password");
        return std::optional<QString>();
    });
    sim.received.clear();
    Run_BasicCalibration();
    EXPECT_EQ(order, (QStringList{LangErr[90], QStringLiteral("password")}));
    EXPECT_FALSE(ViewInputWindow().Loaded() && ViewInputWindow().Ptr()->isVisible());
    EXPECT_FALSE(Menu_Checked(Mnu::mnuVieInp));
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuVieOut));
    EXPECT_TRUE(Menu_Enabled(Mnu::mnuVieSen));
    // A refused password: only the closing frame goes out.
    EXPECT_EQ(Received(), QStringList{":F00000000000000!"});
    Reset_ViewsState();
}

TEST_F(BasicCalib, NoAtEitherQuestionEndsQuietly)
{
    for (int no : {0, 1}) {
        SCOPED_TRACE(no);
        test::InstallFreshFakes();
        Use(0);
        if (no == 1)
            fakes().messages.Queue(platform::AnsYes);
        fakes().messages.Queue(platform::AnsNo);
        Run_BasicCalibration();
        EXPECT_EQ(Shown(), (no == 0 ? QStringList{LangErr[43]} : QStringList{LangErr[43], LangErr[83]}));
        EXPECT_EQ(RunFrames(), QStringList{});
        EXPECT_EQ(Received().back(), QStringLiteral(":F00000000000000!"));
        EXPECT_EQ(Received().filter(QStringLiteral(":I0")).size(), 1); // the identification's own
        EXPECT_EQ(CommError, 0);
    }
}

TEST_F(BasicCalib, NoTransmitterShowsTheCommunicationErrorOnce)
{
    Use(2);
    sim.SetFault(test::SimFault::Silence, -1);
    ToolBar::Cmd_BasicCal_Click(); // the tool-bar button runs the menu command
    const QStringList shown = Shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith(LangErr[80]));
    EXPECT_EQ(Received().back(), QStringLiteral(":F00000000000000!"));
    EXPECT_EQ(CommError, 0);
}

TEST_F(BasicCalib, TransmitterInCalibrationModeIsNotCalibrated)
{
    Use(2);
    sim.calibrationMode = true;
    Run_BasicCalibration();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().front().startsWith(LangErr[80]));
    EXPECT_EQ(RunFrames(), QStringList{});
}

// A step whose exchange failed ends the run there: no box for the same reference, no further
// step, the communication error and then the abort.
TEST_F(BasicCalib, FailedExchangeMidRunEndsWithoutSaving)
{
    Use(2);
    script->silentRequests["a1"] = {2, 3}; // both attempts of the step's first measurement
    test::CalibUser user;
    user.Type("25"); // the trims are never asked for
    Run_BasicCalibration();
    EXPECT_EQ(user.saveWindows, 0);
    EXPECT_EQ(CalAbort, -1);
    const QStringList shown = Shown();
    EXPECT_EQ(shown.count(LangErr[76]), 0);
    EXPECT_EQ(shown.count(LangErr[45]), 1); // the box that asked for the 200 ohm, once
    EXPECT_EQ(shown.mid(shown.size() - 2), (QStringList{Comm_ErrorText(), LangErr[66]}));
    const QStringList received = Received();
    EXPECT_EQ(received.mid(received.size() - 4),
              (QStringList{kA1, kA1, QStringLiteral(":h00000000000000!"), QStringLiteral(":F00000000000000!")}));
}

// Wherever from the start frames on an exchange fails (both attempts unanswered), the run ends
// right there with the communication error: no box, entry or frame of a later step or of the same
// step again, no trim from a reply that did not come, and no save.
TEST_F(BasicCalib, AFailedStepExchangeEndsTheRunWithTheCommunicationError)
{
    const QString kH = QStringLiteral(":h00000000000000!");
    const QString kF = QStringLiteral(":F00000000000000!");
    struct Case {
        int model;
        QStringList typed; // terminal temperature and trim readings, each trim corrected once
    };
    const Case cases[] = {
        {4, {"25", "3.9", "4", "19.9", "20", "1.9", "2", "10.1", "10"}},
        {10, {"25", "3.9", "4", "19.9", "20"}},
    };
    for (const Case& c : cases) {
        // The good run: its frames, messages and entry dialogs.
        test::InstallFreshFakes();
        AppSettings.FiftyHz = 1;
        Use(c.model);
        QStringList frames, shown, captions;
        {
            test::CalibUser user;
            for (const QString& t : c.typed)
                user.Type(t);
            Run_BasicCalibration();
            ASSERT_EQ(user.saveWindows, 1);
            frames = Received();
            shown = Shown();
            captions = user.captions;
        }
        // The start frames (":G", ":K", the first step's request) and the steps' exchanges, up to ":h".
        const qsizetype first = frames.indexOf(QStringLiteral(":G00000000000000!"));
        const qsizetype end = frames.lastIndexOf(kH);
        ASSERT_GT(first, 1);
        ASSERT_GT(end, first);
        for (qsizetype at = first; at < end; ++at) {
            SCOPED_TRACE(testing::Message() << "model " << c.model << ", frame " << at << " "
                                            << frames.at(at).toStdString() << " unanswered");
            test::InstallFreshFakes();
            AppSettings.FiftyHz = 1;
            Use(c.model);
            sim.SetFault(test::SimFault::Silence, 2, static_cast<int>(at));
            test::CalibUser user;
            for (const QString& t : c.typed)
                user.Type(t);
            Run_BasicCalibration();
            user.entries.clear(); // those of the steps that never came
            EXPECT_EQ(user.saveWindows, 0);
            EXPECT_EQ(Received(), frames.mid(0, at + 1) + QStringList({frames.at(at), kH, kF}));
            const QStringList s = Shown();
            ASSERT_GE(s.size(), 2);
            EXPECT_EQ(s.mid(s.size() - 2), (QStringList{Comm_ErrorText(), LangErr[66]}));
            EXPECT_EQ(s.mid(0, s.size() - 2), shown.mid(0, s.size() - 2));
            EXPECT_EQ(user.captions, captions.mid(0, user.captions.size()));
            EXPECT_EQ(CommError, 0);
        }
    }
}

// One frame of the run lost on the line (its first sending unheard, the repeat answered): that
// exchange costs one repeat, every frame after it goes out once, and the run saves as a clean one.
TEST_F(BasicCalib, ALostFrameCostsOneRepeatAndTheRunGoesOn)
{
    const QStringList typed{"25", "3.9", "4", "19.9", "20"};
    QStringList frames, shown;
    std::array<std::uint8_t, 65536> saved{};
    {
        Use(1);
        test::CalibUser user;
        user.save = test::CalibUser::SaveChoice::Save;
        for (const QString& t : typed)
            user.Type(t);
        Run_BasicCalibration();
        ASSERT_EQ(user.saveWindows, 1);
        frames = Received();
        shown = Shown();
        ASSERT_EQ(shown.back(), LangErr[79]);
        saved = sim.memD;
    }
    const qsizetype first = frames.indexOf(QStringLiteral(":G00000000000000!"));
    const qsizetype end = frames.lastIndexOf(QStringLiteral(":h00000000000000!"));
    ASSERT_GT(first, 0);
    for (qsizetype at = first; at <= end; ++at) {
        SCOPED_TRACE(testing::Message() << "frame " << at << " " << frames.at(at).toStdString() << " lost once");
        test::InstallFreshFakes();
        Use(1);
        sim.SetFault(test::SimFault::Silence, 1, static_cast<int>(at));
        test::CalibUser user;
        user.save = test::CalibUser::SaveChoice::Save;
        for (const QString& t : typed)
            user.Type(t);
        Run_BasicCalibration();
        EXPECT_EQ(user.saveWindows, 1);
        QStringList expected = frames;
        expected.insert(at, frames.at(at));
        EXPECT_EQ(Received(), expected);
        EXPECT_EQ(Shown(), shown);
        EXPECT_TRUE(sim.memD == saved);
    }
}

// The same through the real serial port on a pseudo-terminal: the first sending of the 200 ohm
// request unheard. The run goes through to its save window and that frame went out again at once
// after the time-out. (Any other frame would go out twice only when the machine kept its
// immediate reply past 4 s, which the run survives as well.)
TEST_F(BasicCalib, ALostFrameOverThePtyCostsARepeatAndTheRunGoesOn)
{
    line.reset();
    test::SimTransmitter t = test::SimTransmitter::Gen1(1);
    test::Gen1_CalibrationMode(t).silentRequests["a1"] = {1};
    test::PtyPortSession session{std::move(t)};
    QString error;
    ASSERT_TRUE(session.Start(&error)) << error.toStdString();
    TransConf.TransType = 1;
    {
        test::CalibUser user;
        for (const char* typed : {"25", "3.9", "4", "19.9", "20"})
            user.Type(QString::fromLatin1(typed));
        Run_BasicCalibration();
        EXPECT_EQ(user.saveWindows, 1) << session.Received();
    }
    const std::vector<QByteArray> frames = session.Pty().With([](const test::SimTransmitter& s) { return s.received; });
    const auto a1 = std::find(frames.begin(), frames.end(), QByteArray(kA1));
    ASSERT_NE(a1, frames.end());
    ASSERT_NE(a1 + 1, frames.end());
    EXPECT_EQ(*(a1 + 1), QByteArray(kA1));
    // The program lets go of the terminal before the simulator does.
    platform::ResetLinkDevices();
}

TEST_F(BasicCalib, MistypedTerminalTemperatureRepeatsTheFirstStep)
{
    Use(2);
    CalMsgAnswer = 0; // as at program start
    test::CalibUser user;
    user.save = test::CalibUser::SaveChoice::Cancel;
    user.Type("twenty").Type("40").Type("25").Type("4").Type("20");
    Run_BasicCalibration();
    EXPECT_EQ(user.saveWindows, 1);
    EXPECT_EQ(user.captions.mid(0, 3), QStringList(3, LangCtrlText[93]));
    EXPECT_EQ(Shown().mid(2, 2), (QStringList{LangErr[49], LangErr[48]}));
    EXPECT_EQ(CalConst.CalTermTemp, 25.0f);
}

// A 100 ohm reply that comes 5 to 9 s late, out of turn, while the run has gone on: it begins like
// every reply of the a5 measurement (":a0"), so an a5 frame that waits when it comes takes it
// (here from 7.5 s on, with a5 answering in 3 s), and the steps after that run one reply behind.
// The save then writes what a clean run writes, or the run ends with the communication error and
// writes nothing; never other constants with the success message.
TEST_F(BasicCalib, ALateReplyNeverBecomesASavedConstant)
{
    const auto run = [this](int model, int lateSending, double lateMs) {
        test::InstallFreshFakes();
        Use(model);
        if (lateSending > 0) {
            sim.replyTiming = [lateSending, lateMs, a0 = 0](const test::SimFrame& f) mutable {
                if (f.raw == kA0 && ++a0 == lateSending)
                    return test::SimReplyTiming{lateMs, true, std::nullopt};
                if (f.raw == kA5Measure)
                    return test::SimReplyTiming{3000, false, std::nullopt}; // a5 answers in 3 s
                return test::SimReplyTiming{};
            };
        }
        const auto before = sim.memD;
        {
            test::CalibUser user;
            user.save = test::CalibUser::SaveChoice::Save;
            user.Type("25").Type("4").Type("20");
            if (model == 4)
                user.Type("2").Type("10");
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, 1);
        }
        return std::make_pair(before, sim.memD);
    };
    for (const int model : {1, 4}) {
        const auto clean = run(model, 0, 0).second;
        ASSERT_TRUE(Shown().contains(LangErr[79])) << model;
        // The a0 frame goes out three times at the end of the cold-junction step, then twice to
        // measure.
        for (const int sending : {1, 3, 4, 5}) {
            for (const double lateMs : {5000.0, 6000.0, 7500.0, 9000.0}) {
                SCOPED_TRACE(testing::Message() << "model " << model << ", sending " << sending << " of the a0 frame "
                                                << lateMs << " ms late");
                const auto [before, after] = run(model, sending, lateMs);
                test::ExpectSavedAsCleanOrNothing(Shown(), before, after, clean, 256);
            }
        }
    }
}

// ---- the configuration a run leaves -----------------------------------------------------------

namespace {

// A customer's configuration file opened before the calibration (Pt100 0..150 °C, its own tag):
// the bytes it holds and what they are now.
struct CustomerFile {
    explicit CustomerFile(std::int16_t model)
    {
        TransConfRecord c = CurConf;
        c.TransType = model;
        c.InpMax = 150;
        c.TagNo = QStringLiteral("TT-7");
        c.FileName = QStringLiteral("filea.kyb");
        c.FileDate = TaggedValue::date(44000.0);
        bytes = Encode_ConfRecord(c).value_or(QByteArray());
        path = dir.filePath(QStringLiteral("filea.kyb"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray Now() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
};

} // namespace

// With a file opened first: whatever the run put into the configuration (its save went through
// or was given up part-way) is not that file's any more. It is the untitled configuration,
// unchanged: nothing asks to save it, Save asks for a name, and the file is left as it was. A run
// that ended before its save leaves the configuration and its file as they were.
TEST_F(BasicCalib, TheConfigurationARunLeavesIsUntitledAndTheOpenedFileStays)
{
    enum class End { Saved, SaveGivenUp, SaveWindowCancelled, EntryCancelled };
    struct Case {
        int model;
        End end;
    };
    const Case cases[] = {
        {4, End::Saved},   {0, End::Saved}, {101, End::Saved}, {4, End::SaveGivenUp}, {4, End::SaveWindowCancelled},
        {101, End::SaveWindowCancelled}, {101, End::EntryCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", ending " << static_cast<int>(c.end));
        test::InstallFreshFakes();
        test::SetPt100Config(1);
        if (c.model == 101)
            UseGen2(14);
        else
            Use(c.model);
        const CustomerFile file(static_cast<std::int16_t>(c.model));
        ASSERT_TRUE(Open_ConfFile(file.path));
        if (c.end == End::SaveGivenUp) {
            // The configuration block goes unanswered; the user stops retrying.
            script->dropWrite = [](const test::SimFrame& f) { return f.addr == 52; };
            fakes().messages.whileShown = [](const QString& text) {
                if (text == LangErr[78])
                    fakes().messages.Queue(platform::AnsCancel);
            };
        }
        {
            test::CalibUser user;
            user.save = c.end == End::SaveWindowCancelled ? test::CalibUser::SaveChoice::Cancel
                                                          : test::CalibUser::SaveChoice::Save;
            if (c.end == End::EntryCancelled) {
                user.CancelEntry();
            } else {
                user.Type("25").Type("4").Type("20");
                if (c.model == 4)
                    user.Type("2").Type("10");
            }
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, c.end == End::EntryCancelled ? 0 : 1);
        }
        const bool untitled = c.end == End::Saved || c.end == End::SaveGivenUp;
        EXPECT_EQ(Shown().back(), c.end == End::Saved ? LangErr[79] : LangErr[66]);
        EXPECT_TRUE(Test_ConfUnchanged());
        if (untitled) {
            EXPECT_TRUE(ConfFileLastPath.isEmpty());
            EXPECT_EQ(CurConf.FileName.trimmed(), QStringLiteral("untitled.kyb"));
            EXPECT_TRUE(CurConf.FileDate.isEmpty()); // no file holds it
            EXPECT_NE(CurConf.InpMax, 150.0f); // the standard range
        } else {
            EXPECT_EQ(ConfFileLastPath, QFileInfo(file.path).absoluteFilePath());
            EXPECT_EQ(Encode_ConfRecord(CurConf).value_or(QByteArray()), file.bytes);
        }
        // Exit asks nothing; Save of the untitled configuration asks for a name (cancelled here).
        const std::size_t shown = fakes().messages.shown.size();
        EXPECT_TRUE(Offer_SaveBeforeExit());
        EXPECT_EQ(fakes().messages.shown.size(), shown);
        if (untitled) {
            form_main_mnuFilSav_Click();
            EXPECT_EQ(fakes().files.requests.size(), 1u);
            EXPECT_EQ(fakes().messages.shown.size(), shown);
        }
        EXPECT_EQ(file.Now(), file.bytes);
    }
}

// Edits not saved to a file are offered for saving before the run, as the settings' OK does:
// No drops them to the run, a Yes whose save did not happen keeps them and starts nothing.
TEST_F(BasicCalib, UnsavedEditsAreOfferedForSavingBeforeTheRunStarts)
{
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("edited.kyb"));
    struct Case {
        int answer;
        bool nameGiven; // in the Save As dialog
        bool runs;
    };
    const Case cases[] = {{platform::AnsNo, false, true}, {platform::AnsYes, false, false}, {platform::AnsYes, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << (c.nameGiven ? ", named" : ""));
        test::InstallFreshFakes();
        Use(2);
        ConfFileLastPath.clear();
        test::SetPt100Config(2);
        DefConf = CurConf;
        CurConf.TagNo = QStringLiteral("EDITED"); // not saved
        fakes().messages.Queue(c.answer);
        if (c.nameGiven)
            fakes().files.results.push_back(named);
        {
            test::CalibUser user; // the save window: Cancel
            if (c.runs)
                user.Type("25").Type("4").Type("20");
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, c.runs ? 1 : 0);
        }
        ASSERT_FALSE(fakes().messages.shown.empty());
        EXPECT_EQ(fakes().messages.shown.front().text, LangErr[69]);
        EXPECT_EQ(fakes().messages.shown.front().style, platform::YesNo | platform::Question);
        EXPECT_EQ(fakes().files.requests.size(), c.answer == platform::AnsYes ? 1u : 0u);
        EXPECT_EQ(CurConf.TagNo.trimmed(), QStringLiteral("EDITED"));
        EXPECT_EQ(Test_ConfUnchanged(), c.nameGiven);
        EXPECT_EQ(QFile::exists(named), c.nameGiven);
        if (!c.runs) {
            EXPECT_EQ(Shown(), QStringList{LangErr[69]});
            EXPECT_TRUE(Received().isEmpty());
        } else {
            EXPECT_FALSE(RunFrames().isEmpty());
        }
    }
}
