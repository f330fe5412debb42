// Instrument calibration of a second-generation transmitter: the reference file, the arithmetic
// of the measuring steps, and whole runs and their ways of ending against the simulated
// transmitter in calibration mode.
#include "calibration/basic_calib.h"
#include "calib_test_support.h"
#include "gen2/torn_calib.h"
#include "gen2/torn_const.h"
#include "link/codecs.h"
#include "link/memory_image.h"

#include <QFile>
#include <QTemporaryDir>

using namespace calvex;
using test::fakes;

namespace {

// Frames and texts one per line, readable in failure messages.
std::string J(const QStringList& list) { return list.join(QLatin1Char('\n')).toStdString(); }

constexpr int kYes = platform::AnsYes, kNo = platform::AnsNo, kOk = platform::AnsOk, kCancel = platform::AnsCancel;

// Consecutive equal frames as one entry "frame xN".
QStringList Runs(const QStringList& frames)
{
    QStringList out;
    for (qsizetype i = 0; i < frames.size();) {
        qsizetype j = i;
        while (j < frames.size() && frames.at(j) == frames.at(i))
            ++j;
        out << (j - i == 1 ? frames.at(i) : frames.at(i) + QStringLiteral(" x") + QString::number(j - i));
        i = j;
    }
    return out;
}

// The measuring frame of a configuration word.
QString A(const char* word)
{
    QByteArray body = QByteArray(":a0000") + word;
    std::array<std::uint8_t, 4> data{};
    for (int k = 0; k < 4; ++k)
        data[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(body.mid(6 + 2 * k, 2).toInt(nullptr, 16));
    return QString::fromLatin1(test::SimTransmitter::MakeFrame('a', 0, data));
}
QString A25(const char* word) { return A(word) + QStringLiteral(" x25"); }

// The ":g" frame of a DAC count.
QString G(int count)
{
    return QString::fromLatin1(test::SimTransmitter::MakeFrame(
        'g', 0, {static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8), 0, 0}));
}

const QString kI = QStringLiteral(":I00000000000000!");
const QString kD = QStringLiteral(":D00000000000000!");
const QString kP = QStringLiteral(":P00000000000000!");
const QString kJ = QStringLiteral(":J00000000000000!");
const QString kF = QStringLiteral(":F00000000000000!");
const QString kG = QStringLiteral(":G00000000000000!");
const QString kK = QStringLiteral(":K00000000000000!");
const QString kQ = QStringLiteral(":Q00000000000000!");
const QString kH = QStringLiteral(":h00000000000000!");
const QString kFilter = QStringLiteral(":B03600900000094!");

class TornCalib : public test::CalibFixture {
protected:
    void SetUp() override
    {
        CalibFixture::SetUp();
        AppSettings.TemperatureUnit = 1;
        // Earlier values that the firmware-13 run must leave alone.
        CalResA = {11, 12, 13, 14, 15, 16};
        CalZeroMv = 17;
    }
    // The frames from the calibration's opening ":I" on, consecutive equal ones counted.
    QStringList RunFrames() const
    {
        const QStringList all = Received();
        const qsizetype start = all.indexOf(kD);
        return start < 1 ? QStringList{} : Runs(all.mid(start - 1));
    }
    QString WriteRefFile(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("refs.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }
    // Messages shown with the information icon (the instruction boxes and confirmations).
    static QStringList Instructions()
    {
        QStringList out;
        for (const test::ShownMessage& m : fakes().messages.shown)
            if ((m.style & platform::Information) == platform::Information && (m.style & 0x30) == 0)
                out << m.text;
        return out;
    }
    QTemporaryDir dir;
};

const QStringList kPreparing{kP, kI, kFilter, kJ, kF, kG, kK};

// The measuring frames of a whole run.
QStringList MeasuringFrames(int firmware)
{
    if (firmware < 14)
        return {A25("35650060"), A25("34640060"), A25("33630060"), A25("32620060"), A25("31610060"),
                A25("30600060"), A25("65050060"), A25("64040060"), A25("63030060"), A25("62020060"),
                A25("61010060")};
    // The zero-ohm step and the 100 ohm set A share their word, as do zero mV and 35 mV.
    return {A(("25650060")) + QStringLiteral(" x25"), A25("35650060"), A25("25650060"), A25("34640060"),
            A25("24640060"), A25("33630060"), A25("23630060"), A25("32620060"), A25("22620060"),
            A25("31610060"), A25("21610060"), A25("30600060"), A25("20600060"), A(("65050060")) + QStringLiteral(" x50"),
            A25("64040060"), A25("63030060"), A25("62020060"), A25("61010060")};
}

} // namespace

// ---- reference file -----------------------------------------------------------------------------

TEST_F(TornCalib, ReferenceFile)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> content; // nothing: no file
        bool ok;
        int line;
        std::array<float, 11> values;
    };
    const std::array<float, 11> nominal = kCalRefNominal;
    const Case cases[] = {
        {"missing", std::nullopt, true, 0, nominal},
        {"fractions", QByteArray("100.25\r\n200\r\n400.5\r\n800.5\r\n1601.5\r\n3200\r\n35\r\n70\r\n140\r\n280\r\n500\r\n"),
         true, 0, {100.25f, 200, 400.5f, 800, 1602, 3200, 35, 70, 140, 280, 500}},
        {"no last line end, extra lines", QByteArray("101\n202\n403\n804\n1605\n3206\n36\n71\n141\n281\n501\nx"), true, 0,
         {101, 202, 403, 804, 1605, 3206, 36, 71, 141, 281, 501}},
        {"ten lines", QByteArray("100\n200\n400\n800\n1600\n3200\n35\n70\n140\n280\n"), false, 11, nominal},
        {"abc", QByteArray("100\n200\nabc\n800\n1600\n3200\n35\n70\n140\n280\n500\n"), false, 3, nominal},
        {"zero", QByteArray("100\n200\n400\n800\n0\n3200\n35\n70\n140\n280\n500\n"), false, 5, nominal},
        {"rounds to zero", QByteArray("100\n200\n400\n0.5\n1600\n3200\n35\n70\n140\n280\n500\n"), false, 4, nominal},
        {"negative", QByteArray("-100\n200\n400\n800\n1600\n3200\n35\n70\n140\n280\n500\n"), false, 1, nominal},
        {"empty line", QByteArray("100\n\n400\n800\n1600\n3200\n35\n70\n140\n280\n500\n"), false, 2, nominal},
        {"beyond 32 bits", QByteArray("100\n200\n400\n800\n1600\n3200\n35\n70\n140\n280\n3000000000\n"), false, 11, nominal},
        {"empty file", QByteArray(), false, 1, nominal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.content ? WriteRefFile(*c.content) : dir.filePath(QStringLiteral("none.txt"));
        const CalRefFileResult r = Read_CalRefFile(path);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.line, c.line);
        if (c.ok) {
            EXPECT_EQ(r.values, c.values);
        }
    }
}

TEST_F(TornCalib, ReferenceFilePathIsASettingInTheDataFolder)
{
    fakes().settings.values.clear();
    EXPECT_EQ(CalRef_FilePath(), QDir(Data_Folder()).absoluteFilePath(QStringLiteral("cal411.txt")));
    SetRefFile(QStringLiteral("  refs/lab.txt "));
    EXPECT_EQ(CalRef_FilePath(), QDir(Data_Folder()).absoluteFilePath(QStringLiteral("refs/lab.txt")));
    SetRefFile(QStringLiteral("/srv/lab/cal.txt"));
    EXPECT_EQ(CalRef_FilePath(), QStringLiteral("/srv/lab/cal.txt"));
}

// A file that cannot be used is named with its line, and the run ends before the firmware
// version is asked.
TEST_F(TornCalib, UnusableReferenceFileAbortsBeforeTheFilter)
{
    const std::pair<QByteArray, int> cases[] = {
        {"100\n200\n400\n800\n1600\n3200\n35\n70\n140\n280\n", 11},
        {"100\n200\n400\nabc\n1600\n3200\n35\n70\n140\n280\n500\n", 4},
        {"100\n200\n400\n800\n1600\n3200\n35\n70\n140\n280\n0\n", 11},
    };
    for (const auto& [content, line] : cases) {
        SCOPED_TRACE(line);
        test::InstallFreshFakes();
        UseGen2(14);
        const QString path = WriteRefFile(content);
        SetRefFile(path);
        test::CalibUser user;
        Run_BasicCalibration();
        EXPECT_EQ(J(RunFrames()), J((QStringList{kI, kD, kH, kF})));
        EXPECT_EQ(J(Shown()), J((QStringList{LangErr[43], LangErr[83], CalRef_ErrorText(path, line), LangErr[66]})));
        EXPECT_TRUE(Shown().at(2).contains(path));
        EXPECT_TRUE(Shown().at(2).endsWith(QStringLiteral("Line ") + QString::number(line)));
        EXPECT_EQ(sim.memD[864], 0);
    }
}

// ---- arithmetic of the measuring steps ----------------------------------------------------------

TEST_F(TornCalib, AveragesRoundHalvesToEven)
{
    EXPECT_EQ(Torn_CalAverage(62), 2);
    EXPECT_EQ(Torn_CalAverage(63), 3);
    EXPECT_EQ(Torn_CalAverage(-62), -2);
    EXPECT_EQ(Torn_CalAverage(-63), -3);
    EXPECT_EQ(Torn_CalAverage(25LL * 8388607), 8388607);
}

TEST_F(TornCalib, MeasuringStepValues)
{
    struct Case {
        int step;
        int ref;      // index into CalRef, -1: nominal values
        float refValue;
        std::int32_t average;
        std::int32_t stored;
        bool accepted;
    };
    const Case cases[] = {
        {2, -1, 0, 493116, 493116, true},
        {2, -1, 0, 419148, 419148, false},
        {2, -1, 0, 419149, 419149, true},
        {2, -1, 0, 567083, 567083, true},
        {2, -1, 0, 567084, 567084, false},
        {2, 0, 100.5f, 500000, 497512, true},
        {3, 0, 100.5f, 500000, 497512, true},
        {6, -1, 0, 5368710, 5368710, false}, // the product no longer fits 32 bits: 64 bits hold it
        {12, -1, 0, 250000, 500000, true},
        {12, -1, 0, 524288, 1048576, false},
        {13, 5, 3200.003f, 524288, 1048575, true},
        {12, -1, 0, -1, -2, false},
        {12, -1, 0, 0, 0, true},
        {12, 5, 0.001f, 250000, INT32_MAX, false}, // beyond 32 bits
        {19, -1, 0, 426098, 477230, true},
        {19, 10, 501.0f, 426098, 476277, true},
        {1, -1, 0, -2000, -2000, true},
        {1, -1, 0, 8000, 8000, true},
        {1, -1, 0, -2001, -2001, false},
        {1, -1, 0, 8001, 8001, false},
        {14, -1, 0, -4000, -4000, true},
        {14, -1, 0, 28000, 28000, true},
        {14, -1, 0, -4001, -4001, false},
        {14, -1, 0, 28001, 28001, false},
        {15, 6, 36.0f, 477856, 464582, true},
        {18, -1, 0, 477856, 477856, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " average " << c.average);
        CalRef = kCalRefNominal;
        if (c.ref >= 0)
            CalRef[static_cast<std::size_t>(c.ref)] = c.refValue;
        const TornCalValue v = Torn_CalScaled(c.step, c.average);
        EXPECT_EQ(v.stored, c.stored);
        EXPECT_EQ(Torn_CalAccepted(c.step, v), c.accepted);
    }
}

// The windows of the table: lowest and highest accepted, one beyond rejected.
TEST_F(TornCalib, MeasuringWindows)
{
    struct Window {
        std::vector<int> steps;
        std::int32_t lowest, highest;
    };
    const Window windows[] = {
        {{1}, -2000, 8000},
        {{2, 3}, 419149, 567083},
        {{4, 5}, 418939, 566799},
        {{6, 7}, 418731, 566519},
        {{8, 9}, 418452, 566142},
        {{10, 11}, 418039, 565583},
        {{12, 13}, 0, 1048575},
        {{14}, -4000, 28000},
        {{15, 16, 17, 18}, 406178, 549534},
        {{19}, 405646, 548814},
    };
    for (const Window& w : windows) {
        for (int step : w.steps) {
            SCOPED_TRACE(step);
            EXPECT_TRUE(Torn_CalAccepted(step, {w.lowest, true}));
            EXPECT_TRUE(Torn_CalAccepted(step, {w.highest, true}));
            EXPECT_FALSE(Torn_CalAccepted(step, {w.lowest - 1, true}));
            EXPECT_FALSE(Torn_CalAccepted(step, {w.highest + 1, true}));
            EXPECT_FALSE(Torn_CalAccepted(step, {w.lowest, false}));
        }
    }
}

// ---- whole runs against the simulated transmitter ---------------------------------------------

TEST_F(TornCalib, WholeRunPerFirmware)
{
    for (const int firmware : {14, 13}) {
        SCOPED_TRACE(firmware);
        test::InstallFreshFakes();
        UseGen2(firmware);
        CalResA = {11, 12, 13, 14, 15, 16};
        CalZeroMv = 17;
        const bool save = firmware == 14;
        {
            test::CalibUser user;
            user.save = save ? test::CalibUser::SaveChoice::Save : test::CalibUser::SaveChoice::Cancel;
            user.Type(QStringLiteral("25")).Type(QStringLiteral("4")).Type(QStringLiteral("20"));
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, 1);
            EXPECT_EQ(user.saveCaption, LangCtrlText[113]);
            EXPECT_EQ(J(user.captions), J((QStringList{LangCtrlText[93], LangCtrlText[91], LangCtrlText[92]})));
            const QString meter = " " + LangCtrlText[90] + ":";
            EXPECT_EQ(J(user.prompts), J({QStringLiteral(" Terminal temperature (°C):"), meter, meter}));
        }
        const QString cjc = A25(firmware >= 14 ? "99150060" : "15050060");
        QStringList expected{kI, kD};
        expected += kPreparing;
        expected << cjc;
        expected += MeasuringFrames(firmware);
        expected << G(8192) << G(40960) << kH;
        if (!save) {
            expected << kF;
            EXPECT_EQ(J(RunFrames()), J(expected));
        } else {
            EXPECT_EQ(J(RunFrames().mid(0, expected.size())), J(expected));
        }
        QStringList boxes{LangErr[43], LangErr[83]};
        if (firmware >= 14)
            boxes << LangCalZero[1];
        boxes << LangErr[44] << LangErr[45] << LangText[155] << LangText[156] << LangText[157];
        if (firmware >= 14)
            boxes << LangCalZero[2];
        boxes << LangText[209] << LangText[158] << LangText[210] << LangText[211] << LangText[212];
        EXPECT_EQ(J(Instructions()), J(boxes));
        for (const test::ShownMessage& m : fakes().messages.shown)
            if (m.text.startsWith(QStringLiteral("Connect"))) {
                EXPECT_EQ(m.caption, LangCtrlText[93]);
            }
        EXPECT_EQ(Shown().back(), save ? LangErr[79] : LangErr[66]);
        EXPECT_EQ(CalAbort, 0);
        EXPECT_EQ(TransVersion, firmware);
        EXPECT_EQ(CalCjc, 300000);
        EXPECT_EQ(CalTemp, 25.0f);
        EXPECT_EQ(CalResB, (std::array<std::int32_t, 6>{493116, 492869, 492625, 492297, 491811, 500000}));
        EXPECT_EQ(CalMv, (std::array<std::int32_t, 5>{477856, 477856, 477856, 477856, 477230}));
        EXPECT_EQ(CalDac4, 8192);
        EXPECT_EQ(CalDac20, 40960);
        if (firmware >= 14) {
            EXPECT_EQ(CalResA, (std::array<std::int32_t, 6>{493116, 492869, 492625, 492297, 491811, 500000}));
            EXPECT_EQ(CalZeroOhm, 3000);
            EXPECT_EQ(CalZeroMv, 6000);
        } else {
            EXPECT_EQ(CalResA, (std::array<std::int32_t, 6>{11, 12, 13, 14, 15, 16}));
            EXPECT_EQ(CalZeroOhm, 0);
            EXPECT_EQ(CalZeroMv, 17);
        }
        if (save) {
            // The save wrote what the steps measured.
            auto long24 = [this](int a) {
                std::int32_t v = sim.memD[a] | (sim.memD[a + 1] << 8) | (sim.memD[a + 2] << 16);
                return v >= 0x800000 ? v - 0x1000000 : v;
            };
            EXPECT_EQ(long24(16), 493116);
            EXPECT_EQ(long24(37), 300000);
            EXPECT_EQ(sim.memD[43] | (sim.memD[44] << 8), 8192);
            EXPECT_EQ(long24(749), 477230);
            EXPECT_EQ(long24(841), 3000);
        }
    }
}

TEST_F(TornCalib, ReferenceFileScalesTheSteps)
{
    UseGen2(14);
    SetRefFile(WriteRefFile("100.5\n200\n400\n800\n1600\n3200\n35\n70\n140\n280\n501\n"));
    script2->Queue("35650060", 500000);
    test::CalibUser user;
    user.Type(QStringLiteral("25")).Type(QStringLiteral("4")).Type(QStringLiteral("20"));
    Run_BasicCalibration();
    EXPECT_EQ(CalRef[0], 100.5f);
    EXPECT_EQ(CalResB[0], 497512);
    EXPECT_EQ(CalMv[4], 476277);
}

// The typed terminal temperature lies strictly between 15 and 35 degC; a rejected entry is
// followed by the frame "14040060" and the dialog again.
TEST_F(TornCalib, TerminalTemperature)
{
    struct Case {
        int unit; // 0 degF, 1 degC
        const char* typed;
        QString message; // empty: accepted
    };
    // Under degF the refusal names the range in degF.
    const QString inF = QStringLiteral("Terminal temperature must be in the range 59-95 °F");
    const Case cases[] = {
        {1, "15", LangErr[48]},   {1, "35", LangErr[48]},   {1, "15.1", {}},          {1, "34.9", {}},
        {0, "77", {}},            {0, "59", inF},           {0, "25", inF},           {1, "x", LangErr[49]},
        {1, "", LangErr[49]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.typed);
        test::InstallFreshFakes();
        UseGen2(14);
        AppSettings.TemperatureUnit = static_cast<std::int16_t>(c.unit);
        const bool accepted = c.message.isEmpty();
        // Yes, Yes, (the message), then Cancel in the box of step 1.
        for (int a : accepted ? std::vector<int>{kYes, kYes, kCancel} : std::vector<int>{kYes, kYes, kOk, kCancel})
            fakes().messages.Queue(a);
        test::CalibUser user;
        user.Type(QString::fromLatin1(c.typed));
        if (!accepted)
            user.Type(c.unit == 0 ? QStringLiteral("77") : QStringLiteral("25"));
        Run_BasicCalibration();
        QStringList expected{kI, kD};
        expected += kPreparing;
        if (!accepted)
            expected << A("14040060");
        expected << A25("99150060") << kQ << kH << kF;
        EXPECT_EQ(J(RunFrames()), J(expected));
        QStringList shown{LangErr[43], LangErr[83]};
        if (!accepted)
            shown << c.message;
        shown << LangCalZero[1] << LangErr[66];
        EXPECT_EQ(J(Shown()), J(shown));
        const float expectTemp = accepted ? (c.unit == 0 ? 25.0f : std::stof(c.typed)) : 25.0f;
        EXPECT_EQ(CalTemp, expectTemp);
        EXPECT_EQ(CalAbort, -1);
    }
}

// From firmware 14 every cold-junction reading loses 524288; an average below 220000 repeats
// step 0 with LangText 198.
TEST_F(TornCalib, ColdJunctionFloor)
{
    for (const int firmware : {14, 13}) {
        SCOPED_TRACE(firmware);
        test::InstallFreshFakes();
        UseGen2(firmware);
        const QByteArray word = firmware >= 14 ? "99150060" : "15050060";
        const std::int32_t offset = firmware >= 14 ? 524288 : 0;
        script2->Queue(word, offset + 219999);
        script2->Queue(word, offset + 220000);
        for (int a : {kYes, kYes, kOk, kCancel})
            fakes().messages.Queue(a);
        test::CalibUser user;
        user.Type(QStringLiteral("20")).Type(QStringLiteral("21"));
        Run_BasicCalibration();
        EXPECT_EQ(user.captions.size(), 2);
        EXPECT_EQ(Shown().at(2), LangText[198]);
        EXPECT_EQ(CalCjc, 220000);
        EXPECT_EQ(CalTemp, 21.0f);
        EXPECT_EQ(script2->requests[word], 50);
    }
}

// Steps 20 and 21 on their own: the ":g" counts sent for the typed meter values and the count
// kept. A failed ":g" exchange leaves no count in force: the step ends there, before the operator
// is asked (again) or a correction is computed.
TEST_F(TornCalib, OutputSteps)
{
    struct Case {
        int step;
        std::vector<const char*> typed; // nullptr: Cancel
        std::vector<int> counts;        // ":g" counts the transmitter received
        std::int32_t kept;              // CalDac4 / CalDac20 (-1: untouched)
        int abort;
        std::set<int> silentG = {};     // ":g" requests left unanswered
        QStringList shown = {};         // messages on the way
    };
    const Case cases[] = {
        {20, {"4.0004"}, {8192}, 8192, 0},
        {20, {"3.9995", "4"}, {8192, 8193}, 8193, 0},
        {20, {"4.0005", "4"}, {8192, 8191}, 8191, 0},
        {20, {"3.99", "4"}, {8192, 8212}, 8212, 0},
        {20, {"4.1", "4"}, {8192, 7987}, 7987, 0},
        {20, {"x", "4"}, {8192, 8192}, 8192, 0, {}, {LangErr[49]}},
        {20, {nullptr}, {8192}, -1, -1},
        {21, {"19.9", "20"}, {40960, 41165}, 41165, 0},
        {21, {"20.0005", "19.9996"}, {40960, 40959}, 40959, 0},
        {21, {nullptr}, {40960}, -1, -1},
        {21, {}, {40960}, -1, -1, {1}},
        {20, {}, {8192}, -1, -1, {1}},
        {20, {"3.99"}, {8192, 8212}, -1, -1, {2}},
        {21, {"19.9"}, {40960, 41165, 41165}, -1, -1, {2, 3}}, // the short exchange's two attempts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " first "
                                        << (c.typed.empty() ? "none" : c.typed[0] ? c.typed[0] : "Cancel"));
        test::InstallFreshFakes();
        UseGen2(14);
        script2->silentRequests["g"] = c.silentG;
        CalStep = static_cast<std::uint8_t>(c.step);
        CalAbort = 0;
        CommError = 0;
        ValLong = c.step == 20 ? 8192 : 40960;
        CalDac4 = CalDac20 = -1;
        {
            test::CalibUser user;
            for (const char* t : c.typed) {
                if (t)
                    user.Type(QString::fromLatin1(t));
                else
                    user.CancelEntry();
            }
            Torn_CalStepRoutine(c.step)();
            EXPECT_EQ(static_cast<std::size_t>(user.captions.size()), c.typed.size());
        }
        EXPECT_EQ(script2->dacCounts, c.counts);
        EXPECT_EQ(c.step == 20 ? CalDac4 : CalDac20, c.kept);
        EXPECT_EQ(CalAbort, c.abort);
        EXPECT_EQ(CalStep, c.kept != -1 ? c.step + 1 : c.step);
        EXPECT_EQ(Shown(), c.shown);
        if (!c.typed.empty() && c.typed[0] == nullptr) {
            EXPECT_EQ(Received().back(), kQ);
        }
    }
}

// A reading whose corrected count would not fit the two data bytes (or that lies beyond single
// precision) gets its message and is asked again; nothing is sent for it. Texts that are no
// number are told so and re-send the count in force.
TEST_F(TornCalib, OutputStepReadingsBeyondTheDacAreAskedAgain)
{
    struct Case {
        int step;
        const char* typed;
        bool refused;
        std::vector<int> counts; // ":g" counts the transmitter received, the nominal reading last
        bool notANumber = false;
    };
    const Case cases[] = {
        {20, "1e30", true, {8192}},
        {20, "-1e30", true, {8192}},
        {20, "1e39", true, {8192}},
        {20, "400", true, {8192}},
        {20, "8", false, {8192, 0}},
        {20, "8.001", true, {8192}},
        {20, "-23.999", false, {8192, 65534}},
        {20, "-24", true, {8192}},
        {20, "inf", false, {8192, 8192}, true},
        {20, "nan", false, {8192, 8192}, true},
        {20, "1e400", false, {8192, 8192}, true},
        {20, "", false, {8192, 8192}, true},
        {21, "1e30", true, {40960}},
        {21, "-20", true, {40960}},
        {21, "inf", false, {40960, 40960}, true},
        {21, "abc", false, {40960, 40960}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " typed " << c.typed);
        test::InstallFreshFakes();
        UseGen2(14);
        CalStep = static_cast<std::uint8_t>(c.step);
        CalAbort = 0;
        CommError = 0;
        CalDac4 = CalDac20 = -1;
        {
            test::CalibUser user;
            user.Type(QString::fromLatin1(c.typed)).Type(QString::fromLatin1(c.step == 20 ? "4" : "20"));
            Torn_CalStepRoutine(c.step)();
        }
        EXPECT_EQ(script2->dacCounts, c.counts);
        EXPECT_EQ(c.step == 20 ? CalDac4 : CalDac20, c.counts.back());
        EXPECT_EQ(CalStep, c.step + 1);
        EXPECT_EQ(CalAbort, 0);
        EXPECT_EQ(Shown(), c.refused      ? QStringList{LangText[235]}
                           : c.notANumber ? QStringList{LangErr[49]}
                                          : QStringList{});
    }
}

// ---- ways of ending -----------------------------------------------------------------------------

TEST_F(TornCalib, CancelInStep8)
{
    UseGen2(14);
    for (int a : {kYes, kYes, kOk, kOk, kOk, kOk, kCancel})
        fakes().messages.Queue(a);
    test::CalibUser user;
    user.Type(QStringLiteral("25"));
    Run_BasicCalibration();
    EXPECT_EQ(Instructions().back(), LangText[156]);
    const QStringList f = RunFrames();
    EXPECT_EQ(J(f.mid(f.size() - 4)), J({A25("23630060"), kQ, kH, kF}));
    EXPECT_EQ(script2->requests.count("32620060"), 0u);
    EXPECT_EQ(Shown().back(), LangErr[66]);
    EXPECT_EQ(user.saveWindows, 0);
    // Filter code 9 stays behind.
    EXPECT_EQ(sim.memD[864], 9);
}

TEST_F(TornCalib, CancelInStep21)
{
    UseGen2(14);
    test::CalibUser user;
    user.Type(QStringLiteral("25")).Type(QStringLiteral("4")).CancelEntry();
    Run_BasicCalibration();
    const QStringList f = RunFrames();
    EXPECT_EQ(J(f.mid(f.size() - 5)), J({G(8192), G(40960), kQ, kH, kF}));
    EXPECT_EQ(Shown().back(), LangErr[66]);
    EXPECT_EQ(user.saveWindows, 0);
}

// A failed exchange at the 10th reading of step 15: the nine readings are no measurement and the
// constant keeps its value; no message of the step; the run ends with the communication error and
// the abort, although ":h" went through.
TEST_F(TornCalib, FailedReadingInStep15)
{
    UseGen2(14);
    SetRefFile(WriteRefFile("100\n200\n400\n800\n1600\n3200\n35.5\n70\n140\n280\n500\n"));
    script2->silentRequests["65050060"] = {25 + 10};
    CalMv[0] = 4242;
    test::CalibUser user;
    user.Type(QStringLiteral("25"));
    Run_BasicCalibration();
    // V35 35.5 is read as 36 (lines 4 to 11 are whole numbers, halves to even).
    EXPECT_EQ(CalRef[6], 36.0f);
    EXPECT_EQ(CalMv[0], 4242);
    EXPECT_EQ(CalAbort, -1);
    EXPECT_EQ(Instructions().back(), LangText[209]);
    EXPECT_FALSE(Shown().contains(LangErr[76]));
    EXPECT_EQ(Shown().mid(Shown().size() - 2), (QStringList{Comm_ErrorText(), LangErr[66]}));
    const QStringList f = RunFrames();
    EXPECT_EQ(J(f.mid(f.size() - 3)), J({A("65050060") + QStringLiteral(" x35"), kH, kF}));
}

// A step whose exchange fails ends the run there with the communication error, whichever step it
// is: no entry or box comes after it, and the step's constant is not computed from it.
TEST_F(TornCalib, AFailedStepExchangeEndsTheRunWithTheCommunicationError)
{
    struct Case {
        const char* name;
        const char* key;
        std::set<int> silent;
        std::int32_t* constant; // of the failing step, left as it was
        int entries;            // entry dialogs shown
        QString last;           // the frame that went unanswered
    };
    const Case cases[] = {
        {"third cold-junction reading", "99150060", {3}, &CalCjc, 1, A("99150060")},
        {"first 200 ohm reading", "34640060", {1}, &CalResB[1], 1, A("34640060")},
        {"first 4 mA frame", "g", {1}, &CalDac4, 1, G(8192)},
        {"corrected 4 mA frame", "g", {2}, &CalDac4, 2, G(8212)},
        {"first 20 mA frame", "g", {3}, &CalDac20, 3, G(40960)},
        {"corrected 20 mA frame", "g", {4, 5}, &CalDac20, 4, G(41165)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::InstallFreshFakes();
        UseGen2(14);
        script2->silentRequests[c.key] = c.silent;
        CalCjc = CalResB[1] = CalDac4 = CalDac20 = -7;
        {
            test::CalibUser user;
            user.Type("25").Type("3.99").Type("4").Type("19.9").Type("20");
            Run_BasicCalibration();
            user.entries.clear(); // those of the steps that never came
            EXPECT_EQ(user.captions.size(), c.entries);
            EXPECT_EQ(user.saveWindows, 0);
        }
        EXPECT_EQ(*c.constant, -7);
        EXPECT_EQ(CalAbort, -1);
        EXPECT_FALSE(Shown().contains(LangErr[76]));
        EXPECT_EQ(Shown().mid(Shown().size() - 2), (QStringList{Comm_ErrorText(), LangErr[66]}));
        const QStringList f = Received();
        EXPECT_EQ(J(f.mid(f.size() - 3)), J({c.last, kH, kF}));
    }
}

// A 17-character frame of junk, or the reply of another trim, that arrives before a step's own reply
// is never taken for it: the run keeps the readings and DAC counts of its own frames.
TEST_F(TornCalib, FramesThatNameNoStepOfTheirsAreNoReadings)
{
    const auto run = [this](const char* key, int request, const QByteArray& before) {
        test::InstallFreshFakes();
        UseGen2(14);
        const char letter = key[0] == 'g' ? 'g' : 'a';
        const test::SimTransmitter::Handler own = sim.HandlerFor(letter);
        auto seen = std::make_shared<int>(0);
        const QByteArray word(key);
        sim.SetHandler(letter, [=](test::SimTransmitter& t, const test::SimFrame& f) -> std::optional<QByteArray> {
            const std::optional<QByteArray> reply = own(t, f);
            const bool counted = letter == 'g' || f.raw.mid(6, 8) == word;
            if (reply && counted && ++*seen == request)
                return before + *reply;
            return reply;
        });
        test::CalibUser user;
        user.Type("25").Type("3.99").Type("4").Type("19.9").Type("20");
        Run_BasicCalibration();
        EXPECT_EQ(user.saveWindows, 1);
        return std::array<std::int32_t, 5>{CalCjc, CalZeroMv, CalMv[0], CalDac4, CalDac20};
    };
    const std::array<std::int32_t, 5> clean = run("", 0, {});
    const QByteArray junk(":ZZZZZZZZZZZZZZZ!");
    const QByteArray otherTrim = test::SimTransmitter::MakeFrame('g', 0, {0x10, 0x20, 0, 0});
    struct Case {
        const char* what;
        const char* key;
        int request;
        QByteArray before;
    };
    const Case cases[] = {
        {"junk before a cold-junction reading", "99150060", 3, junk},
        {"junk before a zero-mV reading", "65050060", 7, junk},
        {"another trim's echo before the 4 mA reply", "g", 2, otherTrim},
        {"another trim's echo before the 20 mA reply", "g", 4, otherTrim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.key, c.request, c.before), clean);
    }
}

TEST_F(TornCalib, RejectedValueRepeatsTheStep)
{
    UseGen2(14);
    script2->Queue("35650060", 419148);
    script2->Queue("35650060", 419149);
    script2->Queue("30600060", 524288); // 1048576 at 3200 ohm: repeated without a box
    test::CalibUser user;
    user.Type(QStringLiteral("25")).Type(QStringLiteral("4")).Type(QStringLiteral("20"));
    Run_BasicCalibration();
    EXPECT_EQ(CalResB[0], 419149);
    EXPECT_EQ(CalResB[5], 500000);
    EXPECT_EQ(Shown().count(LangErr[76]), 2);
    EXPECT_EQ(Instructions().count(LangErr[44]), 2);
    EXPECT_EQ(script2->requests["30600060"], 50);
    EXPECT_EQ(user.saveWindows, 1);
}

// Frames that fail before the steps: each aborts, ":h" still goes out and nothing is measured; an
// unanswered frame is told as the communication error first, as in a step.
TEST_F(TornCalib, FailuresBeforeTheSteps)
{
    struct Case {
        const char* key;
        std::set<int> silent;
        QStringList frames; // from ":I" on
        QString commMessage; // "" none
    };
    const QString comm = Comm_ErrorText();
    const Case cases[] = {
        // A failed version request: the stale version never chooses the steps.
        {"P", {1, 2}, {kI, kD, kP + " x2", kH, kF}, comm},
        // A failed ":F" of the filter preparation is seen by the entry into calibration mode.
        {"F", {1, 2}, {kI, kD, kP, kI, kFilter, kJ, kF + " x2", kG, kH, kF}, comm},
        {"G", {1}, {kI, kD, kP, kI, kFilter, kJ, kF, kG, kH, kF}, comm},
        {"K", {1}, {kI, kD, kP, kI, kFilter, kJ, kF, kG, kK, kH, kF}, comm},
        // ":D" fails (the identification's read was the first): no ":h".
        {"D", {2, 3}, {kI, kD + " x2", kF}, comm},
        // ":h" fails: the communication error too.
        {"h", {1, 2}, {}, comm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::InstallFreshFakes();
        UseGen2(14);
        TransVersion = 13;
        script2->silentRequests[c.key] = c.silent;
        test::CalibUser user;
        if (QByteArray(c.key) == "h")
            user.Type(QStringLiteral("25")).Type(QStringLiteral("4")).Type(QStringLiteral("20"));
        Run_BasicCalibration();
        if (!c.frames.isEmpty()) {
            EXPECT_EQ(J(RunFrames()), J(c.frames));
        }
        EXPECT_EQ(user.saveWindows, 0);
        EXPECT_EQ(CalAbort, -1);
        QStringList tail;
        if (!c.commMessage.isEmpty())
            tail << c.commMessage;
        tail << LangErr[66];
        EXPECT_EQ(J(Shown().mid(Shown().size() - tail.size())), J(tail));
        if (QByteArray(c.key) == "P") {
            EXPECT_EQ(TransVersion, 13);
        }
        EXPECT_EQ(CommError, 0);
    }
}

TEST_F(TornCalib, DecliningSendsNothing)
{
    for (const std::vector<int>& answers : {std::vector<int>{kNo}, std::vector<int>{kYes, kNo}}) {
        test::InstallFreshFakes();
        UseGen2(14);
        for (int a : answers)
            fakes().messages.Queue(a);
        Run_BasicCalibration();
        // The identification ends with ":J"; then only the command's ":F".
        const QStringList f = Received();
        EXPECT_EQ(J(f.mid(f.indexOf(kJ) + 1)), J(QStringList{kF}));
        EXPECT_EQ(CalAbort, 0);
        EXPECT_EQ(static_cast<std::size_t>(Shown().size()), answers.size());
    }
}

// A measuring reply that comes twice on the line, the copy out of turn: no measuring reply repeats
// its configuration word, so the copy answers the measuring frame waiting when it comes as well as
// its own did, and the steps after it run one reading behind until the line drains. The save then
// writes what a clean run writes, or the run ends with the communication error and writes
// nothing; never other constants with the success message. The transmitter takes 20 ms to answer;
// instruction boxes are answered at once.
TEST_F(TornCalib, AReplyThatComesTwiceNeverBecomesASavedConstant)
{
    struct Case {
        const char* what;
        const char* word; // the step's configuration word; its 25th reading comes twice
        int request;      // of the word in the run
        double copyAfterMs;
        bool lineTiming;  // 2400 baud
    };
    const auto run = [this](const Case* c) {
        test::InstallFreshFakes();
        fakes().clock.localNow = QDateTime(QDate(2026, 12, 15), QTime(10, 30)); // the save's time stamp
        UseGen2(14);
        // Set A reads 700 counts above set B, so that a reading of one set taken for the other
        // changes a constant.
        for (const char* word : {"24640060", "23630060", "22620060", "21610060", "20600060"})
            script2->Queue(word, test::Gen2_DefaultReading(word, 1, 14) + 700);
        script2->Queue("25650060", 3000);
        script2->Queue("25650060", test::Gen2_DefaultReading("25650060", 26, 14) + 700);
        sim.replyDelayMs = 20;
        if (c) {
            sim.lineTiming = c->lineTiming;
            sim.replyTiming = [c, n = 0](const test::SimFrame& f) mutable {
                if (f.letter == 'a' && f.raw.mid(6, 8) == c->word && ++n == c->request)
                    return test::SimReplyTiming{0, false, c->copyAfterMs};
                return test::SimReplyTiming{};
            };
        }
        auto before = sim.memD;
        before[864] = 9; // the measuring filter that the run itself puts in place
        {
            test::CalibUser user;
            user.save = test::CalibUser::SaveChoice::Save;
            user.Type("25").Type("4").Type("20");
            Run_BasicCalibration();
            EXPECT_EQ(user.saveWindows, 1);
        }
        return std::make_pair(before, sim.memD);
    };
    const auto clean = run(nullptr).second;
    ASSERT_TRUE(Shown().contains(LangErr[79]));
    const Case cases[] = {
        {"1600 ohm set A, copy 50 ms later, no box before 3200 ohm", "21610060", 25, 50, false},
        {"1600 ohm set A, copy 300 ms later", "21610060", 25, 300, false},
        {"1600 ohm set A, copy 2 s later", "21610060", 25, 2000, false},
        {"1600 ohm set A at line speed, copy 50 ms later", "21610060", 25, 50, true},
        {"1600 ohm set A at line speed, copy 2 s later", "21610060", 25, 2000, true},
        {"100 ohm set B, then set A with no box", "35650060", 25, 50, false},
        {"400 ohm set B at line speed, then set A", "33630060", 25, 300, true},
        {"zero ohm, then the 100 ohm box", "25650060", 25, 50, false},
        {"3200 ohm set A, then the zero-mV box", "20600060", 25, 50, false},
        {"zero mV, then the 35 mV box", "65050060", 25, 300, false},
        {"the last reading of the run", "61010060", 25, 50, false},
        {"the last reading of the run, copy 2 s later", "61010060", 25, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [before, after] = run(&c);
        test::ExpectSavedAsCleanOrNothing(Shown(), before, after, clean, 1025);
    }
}

// One frame of the run that is repeated when unanswered (all but ":G", ":K" and the steps' own
// measuring and trim frames, which wait 30 s once) lost on the line, its repeat answered: the
// exchange costs one repeat and the run saves as a clean one.
TEST_F(TornCalib, ALostFrameCostsOneRepeatAndTheRunSavesAsACleanOne)
{
    const auto run = [this](int lost) {
        test::InstallFreshFakes();
        fakes().clock.localNow = QDateTime(QDate(2026, 12, 15), QTime(10, 30)); // the save's time stamp
        UseGen2(14);
        if (lost >= 0)
            sim.SetFault(test::SimFault::Silence, 1, lost);
        test::CalibUser user;
        user.save = test::CalibUser::SaveChoice::Save;
        user.Type("25").Type("4").Type("20");
        Run_BasicCalibration();
        EXPECT_EQ(user.saveWindows, 1);
    };
    run(-1);
    const QStringList frames = Received();
    const QStringList shown = Shown();
    ASSERT_EQ(shown.back(), LangErr[79]);
    const auto saved = sim.memD;
    const qsizetype first = frames.indexOf(kP);
    const qsizetype end = frames.lastIndexOf(kH);
    ASSERT_GT(first, 0);
    for (qsizetype at = first; at <= end; ++at) {
        if (QByteArrayView("GKag").contains(frames.at(at).at(1).toLatin1()))
            continue;
        SCOPED_TRACE(testing::Message() << "frame " << at << " " << frames.at(at).toStdString() << " lost once");
        run(static_cast<int>(at));
        QStringList expected = frames;
        expected.insert(at, frames.at(at));
        EXPECT_EQ(J(Received()), J(expected));
        EXPECT_EQ(Shown(), shown);
        EXPECT_TRUE(sim.memD == saved);
    }
}
