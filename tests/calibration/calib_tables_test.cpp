// The first-generation basic-calibration save data: the constant block per model, the preset
// slots and the standard working configuration, built alone and sent to the simulated transmitter.
#include "calibration/calib_tables.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "../gen1/gen1_fixture.h"
#include "sim/sim_gen1.h"
#include "sim/sim_line.h"

#include <gtest/gtest.h>

using namespace calvex;

namespace {

// The fixture for the first-generation save data. SetUp loads the language texts, a fixed
// calibration and a Pt100 configuration, then clears WriteImage, so each test builds on the same
// zeroed image. Use connects a simulated transmitter of one model.
class CalibTables : public testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        Init_SensorLimits();
        test::SetFixedCalConst();
        test::SetPt100Config(1);
        WriteImage.fill(0);
    }
    void Use(int model)
    {
        // The old line is dropped before sim is replaced, because it was made over sim. A new one
        // is then made over the new transmitter.
        line.reset();
        sim = test::SimTransmitter::Gen1(model);
        sim.SetModelCode('l', model);
        line = std::make_unique<test::ScopedSimSerial>(sim);
        TransConf.TransType = static_cast<std::int16_t>(model);
        // Cleared here so that the CommError checks read only this test's transfers.
        CommError = 0;
    }
    // Takes characters 1 to 5 of each received frame: the command letter and the four that follow
    // it. For example, a D frame compares as "D0024".
    QStringList Frames() const
    {
        QStringList out;
        for (const auto& f : sim.received)
            out << QString::fromLatin1(f.mid(1, 5));
        return out;
    }
    test::SimTransmitter sim;
    std::unique_ptr<test::ScopedSimSerial> line;
};

} // namespace

TEST_F(CalibTables, Model3CarriesTheCurrentCountsAndZeroesTheVoltageFields)
{
    CalConst.Cnt4mA = 0x010203;
    CalConst.Cnt8mA = 0x040506;
    CalConst.Cnt40mA = 0x070809;
    CalConst.Cnt100R = CalConst.Cnt200R = CalConst.Cnt1000R = 0x555555;
    // The voltage bytes get a marker first. This way, the zeros expected below prove that the fill
    // wrote them, not that the image was merely left cleared.
    for (int i = 19; i <= 24; ++i)
        WriteImage[static_cast<std::size_t>(i)] = 0xEE;
    WriteImage[39] = 0x5A;
    Fill_CalibConstImage(3);
    EXPECT_EQ(test::WrittenBytes(0, 2), (std::vector<int>{22, 1, 1}));
    // Each count takes three bytes, low byte first: 0x010203 lands at bytes 10 to 12 as 3, 2, 1.
    EXPECT_EQ(test::WrittenBytes(10, 18), (std::vector<int>{3, 2, 1, 6, 5, 4, 9, 8, 7}));
    EXPECT_EQ(test::WrittenBytes(19, 24), std::vector<int>(6, 0));
    EXPECT_EQ(WriteImage[39], 0x5A);
    EXPECT_EQ(CalibConstBlockLength(3), 40);
}

TEST_F(CalibTables, Model4OverlapsTheOutputTrimsToTheirLow16Bits)
{
    // Only the low 16 bits are kept. 70000 is 0x11170, so bytes 6 and 7 get 0x70 and 0x11. 80000
    // is 0x13880, so bytes 8 and 9 get 0x80 and 0x38.
    CalConst.Dac2V = 70000;
    CalConst.Dac10V = 80000;
    Fill_CalibConstImage(4);
    EXPECT_EQ(test::WrittenBytes(6, 9), (std::vector<int>{0x70, 0x11, 0x80, 0x38}));
    EXPECT_EQ(test::WrittenBytes(42, 43), (std::vector<int>{0, 0}));
    EXPECT_EQ(CalibConstBlockLength(4), 44);
}

TEST_F(CalibTables, RotaryModelSendsOnly36BytesWithoutReadBack)
{
    Use(0);
    CalConst.CntA5 = 0x123456;
    Build_CalibConstBlock();
    EXPECT_EQ(CommError, 0);
    const QStringList f = Frames();
    // 36 bytes at four data bytes per B frame give exactly nine frames. No D frame of a read-back
    // is among them.
    EXPECT_EQ(f.size(), 9);
    EXPECT_TRUE(f.first().startsWith(QLatin1Char('B')));
    EXPECT_FALSE(f.join(QString()).contains(QLatin1Char('D')));
    EXPECT_EQ(sim.memD[10], CalConst.Cnt100R & 0xFF);
    EXPECT_NE(sim.memD[36], 0x56); // A5 is not part of this block
}

TEST_F(CalibTables, GeneralModelKeepsTheTransmittersByte39AndVerifies)
{
    Use(1);
    // The value is set in the transmitter, not in the image. It must survive the write unchanged.
    sim.memD[39] = 0x77;
    Build_CalibConstBlock();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(sim.memD[39], 0x77);
    EXPECT_EQ(sim.memD[36], CalConst.CntA5 & 0xFF);
    // The block is bracketed by the same D frame, sent before the writes and again after them.
    EXPECT_EQ(Frames().first(), QStringLiteral("D0024"));
    EXPECT_EQ(Frames().back(), QStringLiteral("D0024"));
}

TEST_F(CalibTables, SlotsLandAtTheirAddressesAndGroupsCoverThemExactly)
{
    EXPECT_EQ(Ulvo_SlotBase(26), 1008);
    EXPECT_EQ(Ulvo_SlotBase(34), 1476);
    // Slot 34 starts at 1476 and slot 35 at 1492, so slot 34 is 16 bytes long.
    EXPECT_EQ(Ulvo_SlotBase(35), 1492);
    const CalibSlotDef& s26 = CalibSlot(26);
    EXPECT_EQ(s26.inpType, 8);
    EXPECT_EQ(s26.inpMax, 400.0f);
    EXPECT_EQ(s26.cjcMode, 1);
    // For each group, the first block starts at its first slot. A second block, when present,
    // follows the first without a gap. Together the blocks end exactly where the last slot ends,
    // so no slot byte is left out or written twice.
    for (int g = 0; g < 7; ++g) {
        const CalibSlotGroup& grp = CalibGroup(g);
        const int first = Ulvo_SlotBase(grp.firstSlot);
        const int end = Ulvo_SlotBase(grp.lastSlot) + Ulvo_SlotLength(grp.lastSlot);
        const int covered = grp.blockLen[0] + grp.blockLen[1];
        EXPECT_EQ(grp.blockAddr[0], first) << g;
        if (grp.blockLen[1] > 0) {
            EXPECT_EQ(grp.blockAddr[1], grp.blockAddr[0] + grp.blockLen[0]) << g;
        }
        EXPECT_EQ(first + covered, end) << g;
    }
}

TEST_F(CalibTables, EveryGroupComputesAndIsWritten)
{
    Use(0);
    for (int g = 0; g < 7; ++g)
        ASSERT_TRUE(Send_CalibGroup(g)) << g;
    EXPECT_EQ(CommError, 0);
    // These are what the last computed group leaves in CurConf.
    EXPECT_EQ(CurConf.RotarySwitch, 1);
    EXPECT_EQ(CurConf.LinType, 2);
    // The transmitter's memory must match the built image over both written ranges. The bytes
    // between 1424 and 1475 are not compared.
    for (int a = 284; a < 1424; ++a)
        ASSERT_EQ(sim.memD[static_cast<std::size_t>(a)], WriteImage[static_cast<std::size_t>(a)]) << a;
    for (int a = 1476; a < 1508; ++a)
        ASSERT_EQ(sim.memD[static_cast<std::size_t>(a)], WriteImage[static_cast<std::size_t>(a)]) << a;
}

TEST_F(CalibTables, WorkingConfigurationPerModel)
{
    struct Case { int model; int inp; float max; int lin; };
    for (const Case c : {Case{3, 5, 20, 1}, Case{1, 0, 600, 0}, Case{0, 0, 600, 0}}) {
        TransConf.TransType = static_cast<std::int16_t>(c.model);
        // Set to 1 beforehand so that the expected 0 shows the working configuration resets it.
        CurConf.RotarySwitch = 1;
        ASSERT_TRUE(Set_CalibBaseConfig()) << c.model;
        EXPECT_EQ(CurConf.InpType, c.inp) << c.model;
        EXPECT_EQ(CurConf.InpMax, c.max) << c.model;
        EXPECT_EQ(CurConf.LinType, c.lin) << c.model;
        EXPECT_EQ(CurConf.RotarySwitch, 0) << c.model;
        EXPECT_EQ(CurConf.TagNo.trimmed(), QString()) << c.model;
        // The same byte value is expected for every model.
        EXPECT_EQ(WriteImage[176], 31) << c.model;
    }
}
