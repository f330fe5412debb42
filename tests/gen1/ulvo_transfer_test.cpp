// Configuration read, write and forced output of a first-generation transmitter against the
// simulated transmitter: the frames it receives, the values decoded, and failures at a chosen frame.
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "gen1/ulvo_read.h"
#include "gen1/ulvo_write.h"
#include "gen1_fixture.h"
#include "link/codecs.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "sim/sim_gen1.h"
#include "sim/sim_line.h"
#include "support/fakes.h"
#include "support/hook_guard.h"

#include <gtest/gtest.h>

using namespace calvex;

namespace {

// Letter and address of every frame received from index `from` on ("C00B0", "I0000", ...).
QStringList Frames(const test::SimTransmitter& sim, std::size_t from = 0)
{
    QStringList out;
    for (std::size_t i = from; i < sim.received.size(); ++i)
        out << QString::fromLatin1(sim.received[i].mid(1, 5));
    return out;
}

// n frames of a letter at addr, addr + 4, ...
QStringList Block(char letter, int addr, int length)
{
    QStringList out;
    // length counts bytes: Block('C', 176, 20) gives five frames, C00B0 to C00C0, each with a
    // four-digit uppercase hex address.
    for (int a = addr; a < addr + length; a += 4)
        out << QStringLiteral("%1%2").arg(QLatin1Char(letter)).arg(a, 4, 16, QLatin1Char('0')).toUpper();
    return out;
}

// Turns literal frame names into a list that can be appended to Block results.
QStringList Fixed(std::initializer_list<const char*> frames)
{
    QStringList out;
    for (const char* f : frames)
        out << QString::fromLatin1(f);
    return out;
}

class Gen1Transfer : public testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        Init_SensorLimits();
    }
    void Use(int model)
    {
        line.reset(); // the previous line first: it puts back the port it replaced
        sim = test::SimTransmitter::Gen1(model);
        sim.SetModelCode('l', model); // answers with a memory letter that takes every model's own configuration
        line = std::make_unique<test::ScopedSimSerial>(sim);
        // TransConf.TransType is set to the simulated model before any read or write in these
        // tests.
        TransConf.TransType = static_cast<std::int16_t>(model);
    }
    test::SimTransmitter sim;
    std::unique_ptr<test::ScopedSimSerial> line;
};

} // namespace

TEST_F(Gen1Transfer, ReadOfAGeneralModel)
{
    Use(1);
    ASSERT_TRUE(Ulvo_ReadConfig());
    EXPECT_EQ(CommError, 0);
    // A clean model-1 read: the C block from 176, then I0000 and D0020, the D blocks at 144, 176
    // and 136, and finally J0000 and C003C.
    QStringList expected = Block('C', 176, 20);
    expected << Fixed({"I0000", "D0020"}) << Block('D', 144, 16) << Block('D', 176, 32) << Block('D', 136, 4)
             << Fixed({"J0000", "C003C"});
    EXPECT_EQ(Frames(sim), expected);
    const TransConfRecord& t = TransConf;
    EXPECT_EQ(t.FormatCode, 31);
    EXPECT_EQ(t.InpType, 0);
    EXPECT_EQ(t.InpMin, 0.0f);
    EXPECT_EQ(t.InpMax, 100.0f);
    EXPECT_EQ(t.Connection, 3);
    EXPECT_EQ(t.CjcMode, 0);
    EXPECT_EQ(t.LinType, 0);
    EXPECT_EQ(t.OutType, 0);
    EXPECT_EQ(t.Filter, TaggedValue::integer(0));
    EXPECT_EQ(t.TagNo.trimmed(), QStringLiteral("SIM-TT"));
    EXPECT_EQ(t.EngUnit, 1);
    EXPECT_EQ(t.EngMax, 100.0f);
    EXPECT_EQ(t.OutMin, 4.0f);
    EXPECT_EQ(t.OutMax, 20.0f);
    EXPECT_EQ(t.SensBreakOut, 21.6f);
    EXPECT_EQ(t.LowIsoOut, -1.0f);
    EXPECT_EQ(t.IsoResLimit, 100.0f);
    EXPECT_EQ(t.RotarySwitch, 0);

    // Layout 30 takes the range maximum from the working copy, without the D 137 read.
    sim.memD[176] = 30;
    // Stores 250 as a float at C 183 in the working copy, which the layout-30 read must report.
    test::Gen1_PutFloat(sim.memC, 183, 250);
    sim.received.clear();
    ASSERT_TRUE(Ulvo_ReadConfig());
    // D0088 is the four-byte block at 136 that the layout-31 read fetches.
    EXPECT_FALSE(Frames(sim).contains(QStringLiteral("D0088")));
    EXPECT_EQ(TransConf.InpMax, 250.0f);
}

TEST_F(Gen1Transfer, BlankRotarySwitchModel)
{
    Use(0);
    sim.memD[176] = 255;
    sim.memC[187] = 28; // a low-isolation output
    ASSERT_TRUE(Ulvo_ReadConfig());
    QStringList expected = Block('C', 176, 20);
    // Model 0 reads the D block at 128 instead of 144 and skips the block at 136.
    expected << Fixed({"I0000", "D0020"}) << Block('D', 128, 16) << Block('D', 176, 32) << Fixed({"J0000", "C003C"});
    EXPECT_EQ(Frames(sim), expected);
    EXPECT_EQ(TransConf.FormatCode, 20);
    EXPECT_EQ(TransConf.EngMax, 100.0f);
    EXPECT_EQ(TransConf.OutMin, 4.0f);
    EXPECT_EQ(TransConf.OutMax, 20.0f);
    EXPECT_EQ(TransConf.PtXR0, 100.0f);
    // From the working copy: Int(10 x (16 x (256 x 28 - 8000) / 32000 + 4.01)) / 10.
    EXPECT_FLOAT_EQ(TransConf.LowIsoOut, 3.5f);
    EXPECT_FLOAT_EQ(TransConf.SensBreakOut, 21.6f);

    // A general model refuses the blank copy and leaves TransConf; the access is closed.
    Use(1);
    sim.memD[176] = 255;
    TransConf.TagNo = QStringLiteral("KEEP");
    sim.received.clear();
    EXPECT_FALSE(Ulvo_ReadConfig());
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("KEEP"));
    // The access is still closed with J0000 even though the read fails.
    EXPECT_EQ(Frames(sim).last(), QStringLiteral("J0000"));
}

TEST_F(Gen1Transfer, ReadBackRoundingAndInputDecoding)
{
    struct Case {
        double stored;
        float read;
    };
    // Ties do not round symmetrically: 2.0625 reads as 2.063 but -2.0625 as -2.062, and -0.0006
    // still reads as 0.
    for (const Case& c : {Case{0.0004, 0}, Case{-0.0006, 0}, Case{2.0625, 2.063f}, Case{-2.0625, -2.062f},
                          Case{21.6, 21.6f}})
        EXPECT_EQ(Round_ReadBack(c.stored), c.read) << c.stored;

    // C 195 bit 0 monitors the isolation: connection 5, CJC mode 3 for type B, 2 for the others.
    Use(1);
    for (int type : {6, 8}) {
        sim.memC[179] = static_cast<std::uint8_t>(type);
        sim.memC[195] = 0x11;
        // The C block is read again after each change to the simulated memory, before it is
        // decoded.
        Read_BlockC(176, 20);
        ASSERT_TRUE(Get_ImageInputConfig());
        EXPECT_EQ(TransConf.Connection, 5);
        EXPECT_EQ(TransConf.CjcMode, type == 6 ? 3 : 2);
    }
    // Equal DAC points give no scale: the outputs stay as they were.
    sim.memD[34] = sim.memD[32];
    sim.memD[35] = sim.memD[33];
    TransConf.SensBreakOut = 7.0f;
    EXPECT_FALSE(Get_ImageInputConfig());
    EXPECT_EQ(TransConf.SensBreakOut, 7.0f);
    EXPECT_EQ(CommError, 0);
    // With the same memory, the full read fails as well.
    EXPECT_FALSE(Ulvo_ReadConfig());
}

TEST_F(Gen1Transfer, Model4LimitsAreClamped)
{
    Use(4);
    struct Case {
        int outType;
        int lowDac, highDac;
        float minLimit, maxLimit;
    };
    // Calibration 20000 .. 45600 for 2 .. 10 V and 20000 .. 52000 for 4 .. 20 mA.
    test::Gen1_PutLong(sim.memD, 6, 20000);
    test::Gen1_PutLong(sim.memD, 8, 45600);
    test::Gen1_PutLong(sim.memD, 32, 20000);
    test::Gen1_PutLong(sim.memD, 34, 52000);
    // 9440 and 51360 give -1.3 V and 11.8 V, which read as -1 and 11.5. 9400 and 60400 give -1.3
    // mA and 24.2 mA, which read as 0 and 24. The calibration points themselves give the plain
    // ends.
    for (const Case& c : {Case{6, 9440, 51360, -1.0f, 11.5f}, Case{6, 20000, 45600, 2.0f, 10.0f},
                          Case{0, 9400, 60400, 0.0f, 24.0f}, Case{0, 20000, 52000, 4.0f, 20.0f}}) {
        TransConf.OutType = static_cast<std::int16_t>(c.outType);
        test::Gen1_PutLong(sim.memD, 248, c.lowDac);
        // D 248 and D 250 hold the low and high limit DAC counts.
        test::Gen1_PutLong(sim.memD, 250, c.highDac);
        ASSERT_TRUE(Get_ImageLimits());
        EXPECT_NEAR(TransConf.MinLimit, c.minLimit, 1e-5) << c.outType;
        EXPECT_NEAR(TransConf.MaxLimit, c.maxLimit, 1e-5) << c.outType;
    }
    // Equal calibration counts give no limits.
    test::Gen1_PutLong(sim.memD, 34, 20000);
    TransConf.MinLimit = 3.0f;
    EXPECT_FALSE(Get_ImageLimits());
    EXPECT_EQ(TransConf.MinLimit, 3.0f);
}

TEST_F(Gen1Transfer, RotarySwitchPresets)
{
    struct Case {
        int code;
        int type;
        float lo, hi;
        int connection, lin;
    };
    for (const Case& c : {Case{0x11, 0, -50, 0, 4, 0}, Case{0x0F, 0, 0, 1000, 3, 0}, Case{0x25, 0, 0, 150, 6, 0},
                          Case{0x3D, 1, 0, 150, 4, 0}, Case{0x4C, 9, 0, 1000, 3, 0}, Case{0x67, 2, 0, 1000, 3, 2},
                          Case{0x40, 5, 4, 20, 3, 0}}) {
        // The starting values differ from every preset's results, so each checked field must be
        // overwritten by the decode.
        TransConf.InpType = 5;
        TransConf.InpMin = 4;
        TransConf.InpMax = 20;
        TransConf.Connection = 6;
        TransConf.LinType = 3;
        TransConf.RotarySwitch = static_cast<std::int16_t>(c.code);
        Decode_RotarySwitch();
        EXPECT_EQ(TransConf.InpType, c.type) << c.code;
        EXPECT_EQ(TransConf.InpMin, c.lo) << c.code;
        EXPECT_EQ(TransConf.InpMax, c.hi) << c.code;
        EXPECT_EQ(TransConf.Connection, c.connection) << c.code;
        EXPECT_EQ(TransConf.LinType, c.lin) << c.code;
        // Every preset also sets the break output to 22 and CJC mode 1.
        EXPECT_EQ(TransConf.SensBreakOut, 22.0f);
        EXPECT_EQ(TransConf.CjcMode, 1);
    }
    // A model 0 with a preset reads it into TransConf.
    Use(0);
    // 0x11 is the first preset above, so the read must give the same range and connection.
    test::Gen1_SetRotarySwitch(sim, 0x11);
    ASSERT_TRUE(Ulvo_ReadConfig());
    EXPECT_EQ(TransConf.RotarySwitch, 0x11);
    EXPECT_EQ(TransConf.InpMin, -50.0f);
    EXPECT_EQ(TransConf.Connection, 4);
}

TEST_F(Gen1Transfer, AFailedReadLeavesTransConfAndClosesTheAccess)
{
    // In the 22 frames of a clean read, 0 is the first C frame, 6 is D0020, 7 and 12 fall inside
    // the D blocks, 20 is J0000 and 21 is the closing C003C.
    for (int failAt : {0, 6, 7, 12, 20, 21}) {
        Use(1);
        TransConf.TagNo = QStringLiteral("BEFORE");
        TransConf.InpMax = 42;
        sim.SetFault(test::SimFault::Silence, 2, failAt); // one frame unanswered on both attempts
        Ulvo_ReadConfig();
        EXPECT_EQ(CommError, -1) << failAt;
        EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("BEFORE")) << failAt;
        EXPECT_EQ(TransConf.InpMax, 42.0f) << failAt;
        const QStringList frames = Frames(sim);
        // A failure at the first C frame comes before I0000, so no closing J0000 is expected then.
        if (frames.contains(QStringLiteral("I0000"))) {
            EXPECT_TRUE(frames.contains(QStringLiteral("J0000"))) << failAt;
        }
        // C003C may only appear when the failure is that frame itself.
        EXPECT_FALSE(frames.contains(QStringLiteral("C003C")) && failAt < 21) << failAt;
    }
}

namespace {

class Gen1Write : public Gen1Transfer {
protected:
    void Prepare(std::int16_t model)
    {
        Use(model);
        test::SetPt100Config(model);
        Init_SensorLimits();
        // Both the write and the read setup call Init_SensorLimits, because Prepare loads a new
        // configuration.
        ShowProgress = -1;
    }
    // The frames from the first ":G" on.
    QStringList Sent()
    {
        QStringList all = Frames(sim);
        // Drops the frames before the first G, such as those of the identification in Use.
        while (!all.isEmpty() && !all.first().startsWith(QLatin1Char('G')))
            all.removeFirst();
        return all;
    }
    int Count(const QString& prefix)
    {
        int n = 0;
        for (const QString& f : Sent())
            n += f.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // The write counts as successful when message 35 was shown.
    bool Succeeded() { return test::fakes().messages.texts().contains(LangMsg[35]); }
};

} // namespace

TEST_F(Gen1Write, RotarySwitchModelComparesItsParameterBlock)
{
    Prepare(0);
    Ulvo_WriteConfig();
    EXPECT_EQ(CommError, 0);
    // Model 0 reads D 8..35, then writes the block 52..143 with B frames and reads it back with D,
    // then does the same with 176..207, and finally sends J0000 and F0000.
    QStringList expected = Fixed({"G0000", "I0000"});
    expected << Block('D', 8, 28) << Fixed({"G0000", "I0000"}) << Block('B', 52, 92) << Block('D', 52, 92)
             << Block('B', 176, 32) << Block('D', 176, 32) << Fixed({"J0000", "F0000"});
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(Count(QStringLiteral("B")), 23 + 8);
    EXPECT_TRUE(Succeeded());
    // The transmitter holds the image, and its working copy follows.
    for (int a = 52; a <= 143; ++a)
        ASSERT_EQ(sim.memD[static_cast<std::size_t>(a)], WriteImage[static_cast<std::size_t>(a)]) << a;
    for (int a = 52; a <= 127; ++a)
        ASSERT_EQ(sim.memC[static_cast<std::size_t>(a + 112)], sim.memD[static_cast<std::size_t>(a)]) << a;
    EXPECT_EQ(CurConf.FormatCode, 31);
}

TEST_F(Gen1Write, GeneralModelsModel4AndCustomPoints)
{
    Prepare(2);
    Ulvo_WriteConfig();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(Count(QStringLiteral("B")), 27 + 8);
    // Model 2 reads D 8..47, where model 0 reads 8..35.
    EXPECT_EQ(Sent().mid(2, 10), Block('D', 8, 40));

    Prepare(4);
    Ulvo_WriteConfig();
    EXPECT_EQ(CommError, 0);
    QStringList tail = Block('B', 176, 32);
    // Model 4 writes one more frame, B00F8, after the copy, and starts its reads at D 0.
    tail << Block('D', 176, 32) << Fixed({"B00F8", "J0000", "F0000"});
    EXPECT_EQ(Sent().mid(Sent().size() - tail.size()), tail);
    EXPECT_EQ(Sent().mid(2, 12), Block('D', 0, 48));

    // Linearisation code 4 writes the points, reads them back and compares them.
    Prepare(1);
    CurConf.InpType = 4;
    CurConf.LinType = 4;
    CurConf.InpMin = 0;
    CurConf.InpMax = 50;
    Ulvo_WriteConfig();
    EXPECT_EQ(CommError, 0);
    // Nine B frames fall between addresses 0xD0 and 0xFF, and D00F0 reads them back.
    EXPECT_EQ(Count(QStringLiteral("B00D")) + Count(QStringLiteral("B00E")) + Count(QStringLiteral("B00F")), 9);
    EXPECT_TRUE(Sent().contains(QStringLiteral("D00F0")));
}

TEST_F(Gen1Write, SixtyHertzScalesTheCountsOfTheRotarySwitchModels)
{
    Prepare(10);
    AppSettings.FiftyHz = 0;
    test::Gen1_PutLong(sim.memD, 10, 655);
    Ulvo_WriteConfig();
    // With FiftyHz 0, CalConst gets 545 from the stored 655. With FiftyHz 1 it stays 655.
    EXPECT_EQ(CalConst.Cnt100R, 545);
    EXPECT_EQ(sim.memD[10], 655 & 0xFF); // the stored constant stays
    Prepare(10);
    AppSettings.FiftyHz = 1;
    test::Gen1_PutLong(sim.memD, 10, 655);
    Ulvo_WriteConfig();
    EXPECT_EQ(CalConst.Cnt100R, 655);
}

TEST_F(Gen1Write, FailuresStopTheBlocksAndAreReportedAfterTheClosingFrames)
{
    // A frame that goes unanswered: in the constants, the parameter block, the copy.
    for (const char* at : {"D000C", "B0040", "D0040", "B00B4"}) {
        Prepare(0);
        int index = -1;
        // Find the frame's position in a clean run, then fail it there.
        Ulvo_WriteConfig();
        const QStringList clean = Frames(sim);
        // The index is looked up in a clean run, because the frame's position differs between the
        // blocks.
        index = static_cast<int>(clean.indexOf(QString::fromLatin1(at)));
        ASSERT_GE(index, 0) << at;
        Prepare(0);
        test::fakes().messages.shown.clear();
        sim.SetFault(test::SimFault::Silence, 2, index);
        const TransConfRecord before = TransConf;
        Ulvo_WriteConfig();
        EXPECT_EQ(CommError, -1) << at;
        EXPECT_FALSE(Succeeded()) << at;
        // The closing J0000 and F0000 are still sent after the failure.
        EXPECT_EQ(Sent().mid(Sent().size() - 2), Fixed({"J0000", "F0000"})) << at;
        EXPECT_EQ(TransConf.TagNo, before.TagNo);
        EXPECT_EQ(CurConf.InpMax, 100.0f);
    }
    // A transmitter that stores a byte wrongly fails the comparison of model 0's block.
    Prepare(0);
    // Stores the four bytes like a normal write, but flips bit 0 of byte 0x51 whenever the frame
    // at 0x50 arrives, so the read-back comparison finds a difference.
    sim.SetHandler('B', [](test::SimTransmitter& t, const test::SimFrame& f) -> std::optional<QByteArray> {
        for (int k = 0; k < 4; ++k)
            t.memD[static_cast<std::size_t>(f.addr + k)] = f.data[static_cast<std::size_t>(k)];
        if (f.addr == 0x50)
            t.memD[0x51] ^= 1;
        return test::SimTransmitter::MakeFrame('B', f.addr, f.data);
    });
    Ulvo_WriteConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_FALSE(Succeeded());
    // B00B0 is address 176, so the block after the parameter block is never written.
    EXPECT_FALSE(Sent().contains(QStringLiteral("B00B0")));
    EXPECT_EQ(Sent().mid(Sent().size() - 2), Fixed({"J0000", "F0000"}));
}

TEST_F(Gen1Write, ARefusedComputationWritesNothing)
{
    Prepare(1);
    // A zero at D 10 leaves CalConst.Cnt100R at 0, which refuses the computation.
    test::Gen1_PutLong(sim.memD, 10, 0); // a transmitter never calibrated
    Ulvo_WriteConfig();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(UlvoWriteRefused, -1);
    EXPECT_EQ(WriteRefused, -1); // the flag shared with the second generation
    EXPECT_EQ(Count(QStringLiteral("B")), 0);
    EXPECT_EQ(Sent().mid(Sent().size() - 2), Fixed({"J0000", "F0000"}));
    // The refusal text is the only message shown.
    EXPECT_EQ(test::fakes().messages.texts(), QStringList{Ulvo_RefusedText()});
    EXPECT_EQ(CurConf.InpMax, 100.0f);
    // The next write starts unrefused.
    test::Gen1_PutLong(sim.memD, 10, 123456);
    Ulvo_WriteConfig();
    EXPECT_EQ(UlvoWriteRefused, 0);
    EXPECT_EQ(WriteRefused, 0);
    EXPECT_EQ(CommError, 0);
}

TEST_F(Gen1Write, AnotherModelGetsNothing)
{
    Prepare(1);
    // The configuration names model 2 while the simulated transmitter is model 1.
    CurConf.TransType = 2;
    Ulvo_WriteConfig();
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(TypeMatch, 0);
    EXPECT_TRUE(test::fakes().messages.shown.empty());
}

TEST_F(Gen1Transfer, ForcedOutputFrames)
{
    struct Case {
        float minutes;
        const char* duration;
    };
    // The duration field is 10 for 2.6 and 2.625 minutes and 120 (0x78) for 30, four per minute,
    // so 10.4 and 10.5 both give 10.
    for (const Case& c : {Case{2.6f, ":L00000A000000F6!"}, Case{2.625f, ":L00000A000000F6!"},
                          Case{30, ":L00007800000088!"}, Case{0, ":L00000000000000!"}}) {
        Use(1);
        test::Gen1_PutLong(sim.memD, 32, 10000);
        test::Gen1_PutLong(sim.memD, 34, 50001);
        ForceMinutesValue = c.minutes;
        Ulvo_ForceOutput();
        EXPECT_EQ(CommError, 0);
        // The three A frames carry the counts 10000, 30000 and 50001, low byte first. These are
        // the points at D 32 and D 34 and their midpoint 30000.5, taken as 30000.
        std::vector<QByteArray> expected = {":I00000000000000!", ":D002000000000E0!", ":G00000000000000!",
                                            ":A00431027000086!", ":A00463075000015!", ":A004951C30000A3!",
                                            ":J00000000000000!", c.duration};
        EXPECT_EQ(sim.received, expected) << c.minutes;
    }
    // After a duration the transmitter answers "y" until the mode is ended.
    ForceMinutesValue = 1;
    Ulvo_ForceOutput();
    Identify_Transmitter();
    // CalModeActive becomes -1 after identifying the transmitter that answers "y".
    EXPECT_EQ(CalModeActive, -1);
    Quit_InstrumentCal();
    Identify_Transmitter();
    EXPECT_EQ(CalModeActive, 0);

    // Model 4, current output of type 3: the low end is the DAC count of 0 mA.
    Use(4);
    sim.memD[83] = 0x10;
    sim.memD[140] = 3;
    ForceMinutesValue = 1;
    Ulvo_ForceOutput();
    EXPECT_EQ(sim.received.at(5), QByteArray(":A004300000000BD!")); // 8000 - 32000 / 4 = 0
    // Model 4, voltage output of type 6: 2 V, 6 V, 10 V.
    Use(4);
    sim.memD[83] = 0x00;
    sim.memD[140] = 6;
    Ulvo_ForceOutput();
    // The three A frames come just before the J and L frames at the end.
    std::vector<QByteArray> tail(sim.received.end() - 5, sim.received.end() - 2);
    EXPECT_EQ(tail[0].mid(6, 6), QByteArray("001900")); // 6400
    EXPECT_EQ(tail[1].mid(6, 6), QByteArray("004B00")); // 19200
    EXPECT_EQ(tail[2].mid(6, 6), QByteArray("007D00")); // 32000
}

TEST_F(Gen1Transfer, AFailedForcedOutputReadForcesNothing)
{
    for (int failAt : {1, 2, 3}) {
        Use(4);
        sim.memD[83] = 0x10;
        sim.SetFault(test::SimFault::Silence, 2, failAt);
        Ulvo_ForceOutput();
        EXPECT_EQ(CommError, -1) << failAt;
        EXPECT_EQ(sim.CountOf('A'), 0) << failAt;
        EXPECT_EQ(sim.CountOf('G'), 0) << failAt;
        EXPECT_EQ(sim.received.back(), QByteArray(":J00000000000000!")) << failAt;
    }
    // A failed ":I" sends nothing more.
    Use(1);
    sim.SetFault(test::SimFault::Silence, 2, 0);
    Ulvo_ForceOutput();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(sim.received.size(), 2u);
}

TEST_F(Gen1Transfer, ReadOfModel4WithItsLimits)
{
    Use(4);
    std::vector<bool> units;
    {
        // The guard swaps the SetLimitUnit hook only for this block and records each call's
        // voltage flag.
        const test::HookGuard limitUnit(UlvoEditHooks.SetLimitUnit, [&units](bool voltage) { units.push_back(voltage); });
        ASSERT_TRUE(Ulvo_ReadConfig());
    }
    EXPECT_EQ(CommError, 0);
    QStringList expected = Block('C', 176, 20);
    // After the D block at 176, model 4 also reads D008C, D0088, D0020 and D00F8 before closing.
    expected << Fixed({"I0000", "D0020"}) << Block('D', 144, 16) << Block('D', 176, 32) << Fixed({"D008C", "D0088"})
             << Fixed({"D0020", "D00F8", "J0000", "C003C"});
    EXPECT_EQ(Frames(sim), expected);
    EXPECT_EQ(TransConf.OutType, 0);
    EXPECT_FLOAT_EQ(TransConf.MinLimit, 3.8f); // (7600 - 8000) / 32000 x 16 + 4
    EXPECT_FLOAT_EQ(TransConf.MaxLimit, 20.5f);
    // The hook is called once, with a current output.
    EXPECT_EQ(units, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(TransConf.SensBreakOutMa, 21.6f); // D 196 goes to the current output's break value
    EXPECT_FLOAT_EQ(TransConf.SensBreakOut, 21.6f);
}
