// Second-generation transfers against the simulated transmitter: the configuration, correction
// and calibration writes, the configuration and constant reads, the table, the text and the
// forced output, with faults at chosen frames.
#include "core/conf_file.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "dialogs/status_indicator.h"
#include "gen2/image_map.h"
#include "gen2/lin_table.h"
#include "gen2/torn_force.h"
#include "gen2/torn_read.h"
#include "gen2/torn_text.h"
#include "gen2/torn_write.h"
#include "gen2_fixture.h"
#include "link/codecs.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "sim/sim_line.h"
#include "support/hook_guard.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <set>

using namespace calvex;
using namespace calvex::test;

namespace {

// The frames the transmitter received, as (letter, address).
struct Sent {
    // Read from the frame text: the letter at index 1 and the four hex characters after it as the
    // address, so ":B0030…" gives 48.
    char letter;
    int addr;
    // The defaulted equality lets vectors of Sent be compared directly in EXPECT_EQ.
    bool operator==(const Sent&) const = default;
};

// Each test gets its own simulated model-101 transmitter on the line, with block frames silenced
// at the addresses a test puts in silent, and records of every progress fraction and window
// heading reported during a transfer.
class Gen2Transfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_DefaultTexts();
        AppSettings.TemperatureStandard = 1;
        ConnectedTransType = 101;
        // The watch callbacks run during the transfer, so progress and heads hold, in order,
        // everything the status indicator was told, and tests compare them after the call.
        statusIndicatorWatch().progressed = [this](float f) { progress.push_back(f); };
        statusIndicatorWatch().headSet = [this](const QString& h) { heads.push_back(h); };
        // Blocks silent at chosen addresses; every other frame as the transmitter answers it.
        for (char letter : {'B', 'D'}) {
            // The handler reads silent at each frame, not when it is installed, so a test can
            // change silent between transfers. Both the write letter 'B' and the read letter 'D'
            // use the same set, so one address silences a block in either direction.
            sim.SetHandler(letter, [this](SimTransmitter& t, const SimFrame& f) -> std::optional<QByteArray> {
                // Matched against the start address of the frame, so silencing 48 leaves 52
                // answered; returning no reply makes the program time out and repeat.
                if (silent.count(f.addr))
                    return std::nullopt;
                return t.DefaultAnswer(f);
            });
        }
        // Called last so every test starts from the valid Pt100 configuration below.
        SetPt100();
    }

    // A valid configuration: Pt100 0..150 degC four-wire on model 101.
    static void SetPt100()
    {
        // Assigns onto CurConf without clearing it first, so any field not listed here keeps
        // whatever an earlier step left in it.
        TransConfRecord& c = CurConf;
        c.TransType = 101;
        c.InpType = 0;
        c.InpMin = 0;
        c.InpMax = 150;
        c.Connection = 4;
        c.LinType = 0;
        c.OutType = 0;
        c.OutMin = 4;
        c.OutMax = 20;
        c.SensBreakOut = 22.8f;
        c.LowIsoOut = 3.5f;
        c.MinLimit = 3.8f;
        c.MaxLimit = 20.5f;
        c.EngMin = 0;
        c.EngMax = 150;
        c.IsoResLimit = 100;
        c.Filter = TaggedValue::integer(0);
        c.TagNo = QStringLiteral("TT-100");
        c.TransText = QStringLiteral("Boiler 3");
    }
    // Keeps the order of arrival and counts each repeat of a frame separately. Frames shorter than
    // six characters have no address and are skipped.
    std::vector<Sent> Frames(char letter) const
    {
        std::vector<Sent> out;
        for (const QByteArray& r : sim.received)
            if (r.size() >= 6 && r.at(1) == letter)
                out.push_back({letter, r.mid(2, 4).toInt(nullptr, 16)});
        return out;
    }
    // The addresses of the frames of a letter, a retried frame counted once.
    std::vector<int> Addrs(char letter) const
    {
        // Only neighbouring duplicates are merged: 48, 48, 52 gives 48, 52, but an address sent
        // again later still shows twice.
        std::vector<int> out;
        for (const Sent& s : Frames(letter))
            if (out.empty() || out.back() != s.addr)
                out.push_back(s.addr);
        return out;
    }
    // The frame addresses of blocks (start, length).
    static std::vector<int> BlockAddrs(std::initializer_list<std::pair<int, int>> blocks)
    {
        // One address every four bytes from start up to start + len: {48, 20} gives 48, 52, 56,
        // 60, 64.
        std::vector<int> out;
        for (const auto& [start, len] : blocks)
            for (int a = start; a < start + len; a += 4)
                out.push_back(a);
        return out;
    }
    static std::vector<int> ConfigAddrs(bool controlBytes)
    {
        // Frame counts are 5 + 3 + 68 + 7 + 2 + 3 + 2 = 90 (360 bytes); the two control-byte
        // frames make 92 frames, 368 bytes.
        std::vector<int> out = BlockAddrs({{48, 20}, {68, 12}, {80, 16 * 17}, {700, 28}, {752, 8}, {760, 12}, {776, 8}});
        if (controlBytes)
            out.insert(out.end(), {860, 864});
        return out;
    }
    // Counts whole frames that match exactly, including the address and the trailing characters.
    int Count(const char* frame) const
    {
        int n = 0;
        for (const QByteArray& r : sim.received)
            n += r == QByteArray(frame) ? 1 : 0;
        return n;
    }
    // Counts the letter's frames, repeats included, before the first one at addr; when addr was
    // never sent it returns them all.
    int FramesBefore(char letter, int addr) const
    {
        int n = 0;
        for (const Sent& s : Frames(letter)) {
            if (s.addr == addr)
                break;
            ++n;
        }
        return n;
    }

    SimTransmitter sim = SimTransmitter::Gen2(101);
    // Declared after sim so that sim is already constructed when the line is set up on it.
    ScopedSimSerial line{sim};
    // Start addresses of block frames that get no reply.
    std::set<int> silent;
    std::vector<float> progress;
    QStringList heads;
    // Whether the progress window is loaded; loads it for a transfer that finds it open.
    static bool shown() { return StatusIndicator_Loaded(); }
    // Calls StatusIndicator() so that the transfer finds the window already loaded.
    static void Open_ProgressWindow() { StatusIndicator(); }

private:
    // Constructed with the fixture, before SetUp sets the callbacks on the watch it holds.
    HookGuard<StatusIndicatorWatch> watch_{statusIndicatorWatch()};
};

} // namespace

// ---- configuration write ------------------------------------------------------------------------

TEST_F(Gen2Transfer, WriteSendsTheBlocksAndTheText)
{
    Torn_WriteConfig();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(WriteRefused, 0);
    // The configuration blocks with the control bytes, followed by the 128-byte text at 384 in 32
    // frames.
    std::vector<int> expected = ConfigAddrs(true);
    const std::vector<int> text = BlockAddrs({{384, 128}});
    expected.insert(expected.end(), text.begin(), text.end());
    EXPECT_EQ(Addrs('B'), expected);
    EXPECT_EQ(FramesBefore('B', 384), 92); // 368 bytes before the text
    // Frames('B') counts repeats, so a total of exactly 92 + 32 means no block frame was sent
    // twice.
    EXPECT_EQ(Frames('B').size(), 92u + 32u);
    // The write opens with ":G", ":I" and ":P" in this order and closes with ":F".
    EXPECT_EQ(sim.received.front(), QByteArray(":G00000000000000!"));
    EXPECT_EQ(sim.received.at(1), QByteArray(":I00000000000000!"));
    EXPECT_EQ(sim.received.at(2), QByteArray(":P00000000000000!"));
    EXPECT_EQ(sim.received.back(), QByteArray(":F00000000000000!"));
    EXPECT_EQ(sim.memD[288], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&sim.memD[384]), 8), QByteArray("Boiler 3"));
    // The version comes from the simulator's ":P" reply during the write.
    EXPECT_EQ(TransVersion, 14);
    EXPECT_FALSE(shown());
    EXPECT_EQ(heads, (QStringList{QStringLiteral("Preparing transmitter"), QStringLiteral("Calculating configuration"),
                                  QStringLiteral("Transmitting configuration"), QStringLiteral("Transmitting text")}));
    // The block progress ends at 312/312 before the text starts its own.
    const auto at = std::find(progress.begin(), progress.end(), 304.0f / 312.0f);
    ASSERT_NE(at, progress.end());
    EXPECT_EQ(*(at + 1), 1.0f);
}

TEST_F(Gen2Transfer, WriteOfACustomTableSendsThePolynomialBlocks)
{
    TransConfRecord& c = CurConf;
    c.InpType = 4;
    c.LinType = 3;
    c.InpMin = 0;
    c.InpMax = 50;
    c.EngMin = 0;
    c.EngMax = 500;
    c.CustNoOfPairs = 3;
    c.CustX = {0, 100, 500};
    c.CustY = {0, 12, 50};
    Torn_WriteConfig();
    EXPECT_EQ(CommError, 0);
    // The polynomial blocks at 512 (192 bytes) and 704 (24 bytes) add 216 bytes, 54 frames, before
    // the text.
    EXPECT_EQ(FramesBefore('B', 384), 92 + 54); // 216 bytes more
    std::vector<int> expected = ConfigAddrs(true);
    const std::vector<int> poly = BlockAddrs({{512, 16 * 12}, {704, 24}, {384, 128}});
    expected.insert(expected.end(), poly.begin(), poly.end());
    EXPECT_EQ(Addrs('B'), expected);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 516.0f / 512.0f), progress.end());
}

TEST_F(Gen2Transfer, FailureInATestedBlockEndsWithoutClosingFrame)
{
    // 48 is the first configuration frame, so the write fails at its very first block.
    silent = {48};
    Torn_WriteConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(Count(":F00000000000000!"), 0);
    // Addrs merges the repeats at 48, so the single entry shows that no later block was tried.
    EXPECT_EQ(Addrs('B'), std::vector<int>{48});
    EXPECT_FALSE(shown());
    // The last progress reported is for the 20-byte block at 48.
    EXPECT_EQ(progress.back(), 20.0f / 312.0f);
}

TEST_F(Gen2Transfer, FailureInAnUntestedBlockIsReportedAfterTheClosingFrame)
{
    // A block after the tested ones: the write goes on to 860, sends ":F", and only then reports
    // the failure; the text is never written.
    silent = {760};
    Torn_WriteConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(sim.received.back(), QByteArray(":F00000000000000!"));
    const std::vector<int> addrs = Addrs('B');
    EXPECT_NE(std::find(addrs.begin(), addrs.end(), 860), addrs.end()); // still tried
    EXPECT_EQ(std::find(addrs.begin(), addrs.end(), 384), addrs.end()); // no text
    EXPECT_FALSE(shown());
}

TEST_F(Gen2Transfer, FailedVersionOrConstantsStopBeforeTheFirstBlock)
{
    sim.SetHandler('P', [](SimTransmitter&, const SimFrame&) -> std::optional<QByteArray> { return std::nullopt; });
    // Preset so the test can see that a failed version read leaves it as it was.
    TransVersion = 14;
    Torn_WriteConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_TRUE(Frames('B').empty());
    EXPECT_EQ(Count(":F00000000000000!"), 0);
    EXPECT_EQ(TransVersion, 14);
    // Cleared so that Frames and Count see only the second write.
    sim.received.clear();
    sim.SetHandler('P', [](SimTransmitter&, const SimFrame&) -> std::optional<QByteArray> {
        return SimTransmitter::MakeFrame('P', 0, {14, 0, 0, 0});
    });
    // silent also applies to 'D' frames, so this makes the constant read fail before any block is
    // written.
    silent = {728}; // the temperature-compensation coefficients
    Torn_WriteConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_TRUE(Frames('B').empty());
    // The stop comes from the failed read and not from a calculation error.
    EXPECT_EQ(CalcErrorCode, 0);
}

TEST_F(Gen2Transfer, RefusedConfigurationEndsBeforeAnyBlock)
{
    CurConf.InpType = 4;
    CurConf.InpMin = 0;
    // With SensorErrorMax set the calculation refuses the input range; the program still sends
    // ":F" although no block went out.
    CurConf.InpMax = 600; // beyond 560 mV
    CurConf.SensorErrorMax = 1.5f;
    Torn_WriteConfig();
    EXPECT_EQ(CalcErrorCode, 101);
    EXPECT_EQ(WriteRefused, -1);
    EXPECT_EQ(CommError, -1);
    EXPECT_TRUE(Frames('B').empty());
    EXPECT_EQ(sim.received.back(), QByteArray(":F00000000000000!"));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Calculation error. Errorcode 101.")});
    EXPECT_EQ(CurConf.InpMax, 600.0f); // as edited, the correction taken off again
    EXPECT_FALSE(shown());
    // The next write starts clean.
    SetPt100();
    Torn_WriteConfig();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(WriteRefused, 0);
}

TEST_F(Gen2Transfer, CorrectionWrite)
{
    CurConf.SensorErrorMin = 0.5f;
    // Cleared so the test shows the correction write reads the version itself with ":P".
    TransVersion = 0;
    Torn_WriteConfigCorr();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(sim.received.at(2), QByteArray(":P00000000000000!")); // the layout of the transmitter
    EXPECT_EQ(TransVersion, 14);
    // No control-byte frames at 860 and 864 in a correction write.
    EXPECT_EQ(Addrs('B'), ConfigAddrs(false));
    EXPECT_EQ(sim.received.back(), QByteArray(":F00000000000000!"));
    // The correction is not left applied to the edited configuration.
    EXPECT_EQ(CurConf.InpMin, 0.0f);
    EXPECT_TRUE(progress.empty());
    // A failure in the untested blocks is reported after ":F".
    sim.received.clear();
    silent = {776};
    Torn_WriteConfigCorr();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(sim.received.back(), QByteArray(":F00000000000000!"));
}

// ---- calibration save --------------------------------------------------------------------------

TEST_F(Gen2Transfer, CalibrationSave)
{
    QStringList panel;
    // The fake clock fixes the local time the calibration save uses.
    fakes().clock.localNow = QDateTime(QDate(2020, 3, 15), QTime(10, 20, 30));
    CalDac4 = 8192;
    CalDac20 = 40960;
    CalResB = {1040000, 1041000, 1042000, 1043000, 1044000, 1045000};
    CalMv = {1030000, 1031000, 1032000, 1033000, 1034000};
    CalCjc = 300000;
    Torn_WriteCalibration([&panel](const QString& t) { panel.push_back(t); });
    EXPECT_EQ(CalMsgAnswer, 0);
    EXPECT_EQ(CommError, 0);
    // 408 bytes: 256..287 (cold-junction table) and 352..699 are not sent.
    EXPECT_EQ(Addrs('B'), BlockAddrs({{0, 256}, {288, 64}, {700, 8}, {724, 4}, {740, 12}, {760, 12}, {776, 8},
                                      {800, 20}, {840, 8}, {860, 8}, {900, 8}}));
    EXPECT_EQ(sim.memD[0], 22);
    // CalDac4 is stored low byte first at 43 and 44.
    EXPECT_EQ(sim.memD[43] + 256 * sim.memD[44], 8192);
    EXPECT_EQ((std::vector<int>{sim.memD[900], sim.memD[901], sim.memD[902]}), (std::vector<int>{20, 243, 15}));
    // The panel gets each text that the save passes to the callback, in order.
    EXPECT_EQ(panel, (QStringList{"0", "4 ", "8 ", "12 ", "16 ", "20 ", "24 ", "27 ", "31 ", "35 ", "39 ", "43 ",
                                  "47 ", "51 ", "55 ", "59 ", "63 ", "67 ", "71 ", "75 ", "78 ", "81 ", "89 ", "100 "}));
    EXPECT_EQ(Count(":F00000000000000!"), 0);
    EXPECT_EQ(CurConf.InpMax, 100.0f); // the calibration default configuration stays
    EXPECT_EQ(CurConf.Connection, 4);
}

// The calibration save writes the fields it does not set as CurConf holds them: from the
// shipped default configuration (the editor closed after a first start) the transmitter's
// mirror gets the engineering range 0 to 100, R0 100 and the isolation limit 100.
TEST_F(Gen2Transfer, CalibrationSaveFromTheShippedDefaultConfiguration)
{
    // The default configuration file shipped in the program directory.
    QFile shipped(QStringLiteral(CALVEX_PROGRAM_DIR "/untitled.kyb"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const std::optional<TransConfRecord> conf = Decode_ConfRecord(ConfLayout::Current, shipped.readAll());
    ASSERT_TRUE(conf.has_value());
    CurConf = *conf;
    CalDac4 = 8192;
    CalDac20 = 40960;
    CalResB = {1040000, 1041000, 1042000, 1043000, 1044000, 1045000};
    CalMv = {1030000, 1031000, 1032000, 1033000, 1034000};
    CalCjc = 300000;
    Torn_WriteCalibration();
    ASSERT_EQ(CalMsgAnswer, 0);
    // Copies the mirror bytes into the read image so Get_FloatImage can decode them; the fields
    // sit three bytes apart, at 308, 311, 314 and 317.
    for (int a = 308; a < 320; ++a)
        SetReadImage(a, sim.memD[static_cast<std::size_t>(a)]);
    EXPECT_EQ(Get_FloatImage(308), 0.0); // EngMin
    EXPECT_EQ(Get_FloatImage(311), 100.0); // EngMax
    EXPECT_EQ(Get_FloatImage(314), 100.0); // PtXR0
    EXPECT_EQ(Get_FloatImage(317), 100.0); // IsoResLimit
}

TEST_F(Gen2Transfer, CalibrationSaveWithASilentTransmitter)
{
    // No frame is answered, so every save attempt fails at ":G".
    sim.SetFault(SimFault::Silence, -1);
    // The first error message is answered OK, which repeats the save, and the second is answered
    // Cancel, which ends it with CalMsgAnswer 2.
    fakes().messages.Queue(platform::AnsOk);
    fakes().messages.Queue(platform::AnsCancel);
    Torn_WriteCalibration();
    EXPECT_EQ(CalMsgAnswer, 2);
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Communication Error, Try to Save to transmitter once more"),
                                    QStringLiteral("Communication Error, Try to Save to transmitter once more")}));
    EXPECT_EQ(sim.CountOf('B'), 0);
    EXPECT_EQ(sim.CountOf('G'), 4); // OK repeated the save from ":G" (two attempts a frame)
}

TEST_F(Gen2Transfer, CalibrationSaveFailingInOneBlockAsksAgain)
{
    // One calibration block fails; a single Cancel ends the save after one message.
    silent = {128};
    fakes().messages.Queue(platform::AnsCancel);
    Torn_WriteCalibration();
    EXPECT_EQ(CalMsgAnswer, 2);
    EXPECT_EQ(Shown().size(), 1);
}

// ---- reads ---------------------------------------------------------------------------------------

TEST_F(Gen2Transfer, ReadWithProgress)
{
    TransConf.TransType = 101;
    ShowProgress = -1;
    Open_ProgressWindow();
    EXPECT_TRUE(Torn_ReadConfig());
    EXPECT_EQ(CommError, 0);
    // 11 + 4 + 53 + 2 frames for the blocks below, none repeated.
    EXPECT_EQ(Frames('D').size(), 70u);
    EXPECT_EQ(Addrs('D'), BlockAddrs({{288, 44}, {336, 16}, {512, 212}, {776, 8}}));
    EXPECT_EQ(sim.received.back(), QByteArray(":H00000000000000!"));
    EXPECT_EQ(sim.CountOf('I'), 0);
    EXPECT_EQ(TransConf.InpMax, 100.0f);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("SIM-TT-01"));
    // Thirteen steps of about 1/13, compared as the exact rounded floats the read reports.
    const std::vector<float> steps(progress.begin(), progress.begin() + 13);
    EXPECT_EQ(steps, (std::vector<float>{0.077f, 0.17f, 0.23f, 0.31f, 0.38f, 0.46f, 0.54f, 0.62f, 0.69f, 0.77f,
                                         0.85f, 0.92f, 1.0f}));
    EXPECT_EQ(heads, (QStringList{QStringLiteral("Extracting configuration"), QStringLiteral("Reinitializing transmitter")}));

    // A custom table adds its three blocks: 1 + 21 + 21 frames.
    sim.received.clear();
    // Marks a custom table whose last pair index is 1, so two pairs are read.
    sim.memD[297] = 3;
    sim.memD[79] = 1;
    // Little-endian input and output words for the second pair, at 80 and 168.
    sim.PokeD(80, {0, 0, 0x40, 0x9C});
    sim.PokeD(168, {0, 0, 0xA0, 0x8C});
    EXPECT_TRUE(Torn_ReadConfig());
    EXPECT_EQ(Frames('D').size(), 70u + 43u);
    EXPECT_EQ(TransConf.CustNoOfPairs, 2);
    EXPECT_EQ(TransConf.CustY[1], 100.0f);
    EXPECT_EQ(TransConf.CustX[1], 100.0f);
}

TEST_F(Gen2Transfer, SilentReadFailingMidwayLeavesTransConf)
{
    TransConf.TransType = 101;
    TransConf.InpMax = 777;
    TransConf.TagNo = QStringLiteral("OLD");
    ShowProgress = 0;
    // A frame inside the polynomial block: the read stops there, sends no ":H", and leaves
    // TransConf as it was.
    silent = {552};
    Torn_ReadConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(TransConf.InpMax, 777.0f);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("OLD"));
    EXPECT_EQ(Count(":H00000000000000!"), 0);
    EXPECT_EQ(Addrs('D').back(), 552);
    // With the window: it is closed.
    ShowProgress = -1;
    Open_ProgressWindow();
    Torn_ReadConfig();
    EXPECT_FALSE(shown());
    EXPECT_EQ(TransConf.InpMax, 777.0f);
    // A failure in the first of the two last blocks counts although the second went through.
    silent = {692};
    Torn_ReadConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(TransConf.InpMax, 777.0f);
}

TEST_F(Gen2Transfer, CalibrationConstantLayouts)
{
    // Only version 14 with connection 3 and input type 0 expects the newer layout of resistance
    // and zero-ohm constants.
    struct Case { int version; int conn; int inp; bool newer; };
    const Case cases[] = {{13, 3, 0, false}, {14, 3, 0, true}, {14, 4, 0, false}, {14, 3, 4, false}, {0, 3, 0, false}};
    for (const Case& k : cases) {
        // Versions below 14, and 0 too, get firmware 13, whose memory is loaded again for each
        // case.
        sim.firmwareVersion = k.version < 14 ? 13 : 14;
        sim.LoadGen2Memory();
        // A TransVersion of 0 counts as unknown and gets the older layout.
        TransVersion = static_cast<std::int16_t>(k.version);
        CurConf.Connection = static_cast<std::int16_t>(k.conn);
        CurConf.InpType = static_cast<std::int16_t>(k.inp);
        Torn_ReadCalConst();
        ASSERT_EQ(CommError, 0);
        const auto& cal = SimTransmitter::kGen2Cal;
        EXPECT_EQ(CalResB, k.newer ? cal.resA : cal.resB) << k.version << "/" << k.conn << "/" << k.inp;
        // The older layout leaves the zero-ohm divisors at zero.
        const std::array<std::int32_t, 6> zeroDiv =
            k.newer ? std::array<std::int32_t, 6>{8000, 4000, 2000, 1000, 500, 250} : std::array<std::int32_t, 6>{};
        EXPECT_EQ(CalZeroOhmDiv, zeroDiv);
        EXPECT_EQ(CalMv, cal.mv);
        EXPECT_EQ(CalDac4, cal.dac4);
        EXPECT_EQ(CalDac20, cal.dac20);
        EXPECT_EQ(CalCjc, cal.cjc);
        EXPECT_EQ(CalTemp, 23.5f);
    }
    // Halvings to even: 1000 -> 1000, 500, 250, 125, 62, 31.
    sim.PokeLongD(841, 1000);
    CurConf.Connection = 3;
    CurConf.InpType = 0;
    TransVersion = 14;
    Torn_ReadCalConst();
    // Integer halving: 125 halves to 62 and 62 to 31.
    EXPECT_EQ(CalZeroOhmDiv, (std::array<std::int32_t, 6>{1000, 500, 250, 125, 62, 31}));
    // A failed read keeps the constants.
    silent = {34};
    // The new value is poked so that a read which took it would change CalCjc; with the frame at
    // 34 silent, the value read earlier stays.
    sim.PokeLongD(37, 12345);
    Torn_ReadCalConst();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(CalCjc, SimTransmitter::kGen2Cal.cjc);
}

TEST_F(Gen2Transfer, TableImage)
{
    TransConf.InpMin = -50;
    TransConf.InpMax = 150;
    TransConf.EngMin = 0;
    TransConf.EngMax = 390;
    // Last pair index 39, so 40 pairs.
    sim.memD[79] = 39;
    for (int i = 0; i < 40; ++i) {
        const int w = 1000 * i;
        // The input word of pair i is 1000 i, the output word 10 i, both little endian.
        sim.PokeD(80 + 2 * i, {w & 0xFF, w >> 8});
        sim.PokeD(168 + 2 * i, {(10 * i) & 0xFF, (10 * i) >> 8});
    }
    EXPECT_TRUE(Get_CustTableImage());
    EXPECT_EQ(TransConf.CustNoOfPairs, 40);
    EXPECT_EQ(TransConf.CustY[0], -50.0f);
    // Input words are mapped linearly from 0..39000 onto InpMin..InpMax: word 1000 gives -50 + 200
    // * 1000 / 39000.
    EXPECT_NEAR(TransConf.CustY[1], -50 + 200.0 / 39, 1e-4);
    EXPECT_EQ(TransConf.CustY[39], 150.0f);
    // Output word 130 of 0..390 onto EngMin..EngMax 0..390 gives 130.
    EXPECT_EQ(TransConf.CustX[13], 130.0f);
    sim.memD[79] = 1;
    EXPECT_TRUE(Get_CustTableImage());
    EXPECT_EQ(TransConf.CustNoOfPairs, 2);
    EXPECT_EQ(TransConf.CustY[1], 150.0f); // the ends exactly, words 0 and 1000 / 0 and 10
    EXPECT_EQ(TransConf.CustX[1], 390.0f);
    // Tables this program never writes: no index past the arrays, no division by zero.
    for (int b79 : {200, 0, 41 + 1}) {
        sim.memD[79] = static_cast<std::uint8_t>(b79);
        EXPECT_FALSE(Get_CustTableImage()) << b79;
        EXPECT_EQ(TransConf.CustNoOfPairs, 0) << b79;
    }
    sim.memD[79] = 2;
    // With memD[79] at 2, the third input word now equals the first, so the input span is zero.
    sim.PokeD(84, {0, 0}); // last input word equal to the first
    EXPECT_FALSE(Get_CustTableImage());
    // A failed block converts nothing.
    sim.memD[79] = 1;
    // Preset to show that a failed block leaves the pair count untouched.
    TransConf.CustNoOfPairs = 7;
    silent = {168};
    EXPECT_FALSE(Get_CustTableImage());
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(TransConf.CustNoOfPairs, 7);
}

TEST_F(Gen2Transfer, UninterpretableTableGivesFalseRead)
{
    TransConf.TransType = 101;
    ShowProgress = -1;
    Open_ProgressWindow();
    sim.memD[297] = 5;
    sim.memD[79] = 200;
    EXPECT_FALSE(Torn_ReadConfig());
    EXPECT_EQ(TransConf.CustNoOfPairs, 0);
}

// ---- text --------------------------------------------------------------------------------------

TEST_F(Gen2Transfer, TextWriteAndRead)
{
    CurConf.TransText = QStringLiteral("ABC");
    Torn_WriteText();
    // The text is padded with spaces (32) to the end of its 128 bytes at 511.
    EXPECT_EQ(ImgBytes(384, 4), (std::vector<int>{65, 66, 67, 32}));
    EXPECT_EQ(ImgByte(511), 32);
    EXPECT_EQ(Frames('B').size(), 32u);
    EXPECT_EQ(sim.memD[386], 67);
    CurConf.TransText = QStringLiteral("Line 1\r\nLine 2");
    Torn_WriteText();
    EXPECT_EQ(ImgBytes(390, 2), (std::vector<int>{13, 10}));

    // Cleared so the read has to bring the text back from the transmitter.
    CurConf.TransText = QString();
    ShowProgress = -1;
    Torn_ReadText();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Line 1\r\nLine 2"));
    EXPECT_EQ(sim.received.back(), QByteArray(":H00000000000000!"));
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(Gen2Transfer, TextReadFailingInTheThirdBlock)
{
    CurConf.TransText = QStringLiteral("kept");
    // The read stops at the silent frame, so Addrs shows only 384..416; ":H" is still sent but the
    // error is kept and the old text stays.
    silent = {416};
    Torn_ReadText();
    EXPECT_EQ(CommError, -1); // also after ":H" went through
    EXPECT_EQ(sim.received.back(), QByteArray(":H00000000000000!"));
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("kept"));
    EXPECT_EQ(Addrs('D'), BlockAddrs({{384, 36}}));
}

TEST_F(Gen2Transfer, TextReadWhoseClosingFrameFailsKeepsTheOldText)
{
    // Every text block read, only the closing ":H" unanswered: a failure is reported, so the
    // text read changes nothing.
    CurConf.TransText = QStringLiteral("kept");
    sim.SetHandler('H', [](SimTransmitter&, const SimFrame&) -> std::optional<QByteArray> { return std::nullopt; });
    Torn_ReadText();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(Addrs('D').size(), 32u);
    EXPECT_EQ(sim.received.back(), QByteArray(":H00000000000000!"));
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("kept"));
}

// ---- forced output -----------------------------------------------------------------------------

TEST_F(Gen2Transfer, ForcedOutputFrames)
{
    struct Case { std::int32_t count; const char* frame; };
    // The count is sent low byte first after the 01 that follows address 0045: 8192 as "0020", 258
    // as "0201". 70000 is clamped to FFFF and -5 to 0000.
    const Case cases[] = {{8192, ":N0045010020009A!"}, {40960, ":N00450100A0001A!"}, {258, ":N004501020100B7!"},
                          {70000, ":N004501FFFF00BC!"}, {-5, ":N004501000000BA!"}};
    for (const Case& k : cases) {
        ValWord = k.count;
        Torn_ForceOutput();
        EXPECT_EQ(sim.received.back(), QByteArray(k.frame)) << k.count;
    }
    // The transmitter keeps a forced count until the release.
    ValWord = 20000;
    Torn_ForceOutput();
    // The simulator holds the forced count, low byte first, at memC 44 and 45.
    EXPECT_EQ(sim.memC[44] + 256 * sim.memC[45], 20000);
    Torn_ReleaseOutput();
    // The release sends 00 in place of 01 and a zero count.
    EXPECT_EQ(sim.received.back(), QByteArray(":N004500000000BB!"));
    EXPECT_EQ(sim.memC[44] + 256 * sim.memC[45], 27000);
}
