/*
 * Tests the first-generation image writers and readers byte by byte. Put_ConfigImage places
 * UlvoParams and CurConf fields at fixed D addresses of WriteImage, and the layout depends on the
 * model. Put_SensBreakImage writes the output limits, Put_CalibSlotImage writes preset slots, and
 * the Get_ functions read ReadImage back into ValLong, TransConf or CalConst. Words and long24
 * values are stored low byte first, and floats take the three bytes that Float2Bytes leaves in
 * FltMantLo, FltMantHi and FltExp. Writers and readers use separate arrays, so each round trip
 * copies WriteImage into ReadImage by hand.
 */
#include "gen1/ulvo_image.h"
#include "gen1_fixture.h"
#include "link/codecs.h"

#include <gtest/gtest.h>

using namespace calvex;
using calvex::test::WrittenBytes;

namespace {

// UlvoParams with distinct, recognisable values in every member.
void SetRecognisableParams()
{
    UlvoParamsRec& p = UlvoParams;
    // 700 and 520 come out as BC 02 and 08 02, so a swapped range constant shows at once.
    p.RangeConst1 = 700;
    p.RangeConst2 = 520;
    p.RangeConst3 = 700;
    p.OutScale = 0.5f;
    p.ZeroDac = 8000;
    p.SavedInpType = 0;
    p.SavedInpMin = 0.0f;
    p.SavedInpMax = 100.0f;
    p.BreakDac = 169;
    p.LowIsoDac = 28;
    for (int n = 1; n <= 6; ++n)
        p.AdCode(n) = 0x10 + n;
    p.Flags1 = 0x95;
    p.Flags2 = 0x3F;
    p.Gain = 1.5f;
    // -1 tests the sign handling of the 24-bit field at D 87..89.
    p.ZeroOffset = -1;
    for (int n = 1; n <= 7; ++n)
        p.Breakpoint(n) = 7500 * n + n;
    p.CjcSlope1 = p.CjcSlope2 = p.CjcSlope3 = -1.0f;
    p.CjcIntercept1 = p.CjcIntercept2 = p.CjcIntercept3 = 100000;
    p.CjcCount25 = 40000;
    p.CjcCount50 = 39939;
    p.CurrentTerm1 = 0.25f;
    p.CurrentTerm2 = 0.75f;
    p.InvCntA5 = 0.5f;
}

class UlvoImage : public testing::Test {
protected:
    void SetUp() override
    {
        // The configuration goes in before the parameters, and Put_ConfigImage reads both.
        test::SetPt100Config(1);
        SetRecognisableParams();
        WriteImage.fill(0xEE); // bytes no field covers must not keep this
    }
};

} // namespace

TEST_F(UlvoImage, NegativeLong24IsStoredAsTwosComplementAndReadBack)
{
    Put_ConfigImage();
    EXPECT_EQ(WrittenBytes(87, 89), (std::vector<int>{0xFF, 0xFF, 0xFF}));
    // Get_Long24Image reads ReadImage, not WriteImage, so the three bytes are copied across.
    for (int i = 87; i <= 89; ++i)
        ReadImage[static_cast<std::size_t>(i)] = WriteImage[static_cast<std::size_t>(i)];
    Get_Long24Image(87);
    EXPECT_EQ(ValLong, -1);
    // With bytes FF FF 80 the value is 0x80FFFF. Because bit 23 is set, it must still come back
    // negative.
    ReadImage[89] = 0x80;
    Get_Long24Image(87);
    EXPECT_LT(ValLong, 0);
}

TEST_F(UlvoImage, KeepLow16)
{
    struct Case {
        std::int32_t in, out;
    };
    // The cases match a remainder by 65536 that keeps the input's sign. 3148800 = 48 x 65536 +
    // 3072, -5 stays -5, and -65537 gives -1 rather than 65535.
    for (const Case& c : {Case{3148800, 3072}, Case{-5, -5}, Case{65536, 0}, Case{-65537, -1}, Case{65535, 65535}}) {
        ValLong = c.in;
        Keep_Low16();
        EXPECT_EQ(ValLong, c.out) << c.in;
    }
}

TEST_F(UlvoImage, LayoutOfTheRotarySwitchModels)
{
    // Models 0 and 10 share the rotary-switch layout.
    for (std::int16_t model : {0, 10}) {
        CurConf.TransType = model;
        WriteImage.fill(0xEE);
        Put_ConfigImage();
        // The range maximum at D 71 as a float; no AdCode6 copy there.
        Float2Bytes(100.0f);
        EXPECT_EQ(WrittenBytes(71, 73), (std::vector<int>{FltMantLo, FltMantHi, FltExp})) << model;
        // The tag at D 128, blank-padded, and the two bytes after it 0.
        EXPECT_EQ(WrittenBytes(128, 144),
                  (std::vector<int>{'T', 'T', '-', '1', '0', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0}))
            << model;
    }
}

TEST_F(UlvoImage, LayoutOfTheOtherModels)
{
    Put_ConfigImage();
    // D 71 holds AdCode6 and two zero bytes; the range maximum is at D 137.
    EXPECT_EQ(WrittenBytes(71, 73), (std::vector<int>{0x16, 0, 0}));
    Float2Bytes(100.0f);
    EXPECT_EQ(WrittenBytes(137, 139), (std::vector<int>{FltMantLo, FltMantHi, FltExp}));
    // Current terms before it, nothing packed in D 140..143 but zeros, the tag at D 144.
    Float2Bytes(0.25f);
    EXPECT_EQ(WrittenBytes(128, 130), (std::vector<int>{FltMantLo, FltMantHi, FltExp}));
    EXPECT_EQ(WrittenBytes(140, 143), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(WrittenBytes(144, 160),
              (std::vector<int>{'T', 'T', '-', '1', '0', '1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0}));
    // Model 4 keeps its output type at D 140 and a zero at D 143.
    CurConf.TransType = 4;
    CurConf.OutType = 6;
    WriteImage.fill(0xEE);
    Put_ConfigImage();
    EXPECT_EQ(WrittenBytes(140, 143), (std::vector<int>{6, 0, 0, 0}));
}

TEST_F(UlvoImage, FieldsOverlapInAscendingOrder)
{
    Put_ConfigImage();
    // Flags2 keeps only its low byte; the gain follows whole.
    Float2Bytes(1.5f);
    // Flags1 0x95 sits at D 82 and the low byte of Flags2 at D 83. The gain's float at D 84..86
    // overwrites whatever a wider write of Flags2 would have left.
    EXPECT_EQ(WrittenBytes(82, 86), (std::vector<int>{0x95, 0x3F, FltMantLo, FltMantHi, FltExp}));
    // Byte fields and word fields from D 52 on.
    EXPECT_EQ(WrittenBytes(52, 60), (std::vector<int>{1, 0, 0, 0xBC, 0x02, 0x08, 0x02, 0xBC, 0x02}));
    // BreakDac and LowIsoDac are single bytes at D 74 and 75, followed by AdCode1..6.
    EXPECT_EQ(WrittenBytes(74, 81), (std::vector<int>{169, 28, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}));
    // Breakpoints as words; the last one's spill is replaced by the first slope.
    EXPECT_EQ(WrittenBytes(90, 93), (std::vector<int>{7501 & 0xFF, 7501 >> 8, 15002 & 0xFF, 15002 >> 8}));
    EXPECT_EQ(WrittenBytes(102, 103), (std::vector<int>{52507 & 0xFF, 52507 >> 8}));
    Float2Bytes(-1.0f);
    EXPECT_EQ(WrittenBytes(104, 106), (std::vector<int>{FltMantLo, FltMantHi, FltExp}));
    // 60 Hz mains writes 0 at D 52.
    AppSettings.FiftyHz = 0;
    Put_ConfigImage();
    // Only this one setting changes between the two writes, so D 52 is the mains byte.
    EXPECT_EQ(WriteImage[52], 0);
}

TEST_F(UlvoImage, ConfigurationCopyAndCustomPoints)
{
    CurConf.EngUnit = 3;
    CurConf.SensBreakOut = 3.6f;
    CurConf.InpType = 20;
    CurConf.PtXR0 = 500.0f;
    Put_ConfigImage();
    // D 176 begins the configuration copy with 31.
    EXPECT_EQ(WriteImage[176], 31);
    // EngUnit 3 sits at D 183.
    EXPECT_EQ(WriteImage[183], 3);
    Float2Bytes(3.6f);
    EXPECT_EQ(WrittenBytes(196, 198), (std::vector<int>{FltMantLo, FltMantHi, FltExp}));
    Float2Bytes(500.0f);
    // For input type 20, PtXR0 is stored at D 202..204, and D 205..207 are zero.
    EXPECT_EQ(WrittenBytes(202, 207), (std::vector<int>{FltMantLo, FltMantHi, FltExp, 0, 0, 0}));
    // Model 4 takes the break output of its output kind.
    CurConf.TransType = 4;
    CurConf.SensBreakOutV = 11.0f;
    CurConf.SensBreakOutMa = 23.0f;
    for (std::int16_t out : {6, 2}) {
        CurConf.OutType = out;
        Put_ConfigImage();
        // Output types above 4 take SensBreakOutV, and the others take SensBreakOutMa, so type 6
        // gives 11 and type 2 gives 23.
        Float2Bytes(out > 4 ? 11.0f : 23.0f);
        EXPECT_EQ(WrittenBytes(196, 198), (std::vector<int>{FltMantLo, FltMantHi, FltExp})) << out;
    }

    for (std::size_t k = 0; k < 7; ++k)
        CurConf.LinPoints[k] = 12.5f * static_cast<float>(k + 1);
    // Distinct emf values make a round trip that mixes them up visible.
    CurConf.CjcEmf = {0.0f, 1.0f, 2.0f, 3.0f};
    Put_ImageLinPoints();
    // Get_ImageLinPoints reads ReadImage, so the written points are copied across first.
    for (int i = 208; i <= 243; ++i)
        ReadImage[static_cast<std::size_t>(i)] = WriteImage[static_cast<std::size_t>(i)];
    // Seven points (D 208..228) and four emf values (D 229..240) end before D 241, and the bytes
    // left over are zero.
    EXPECT_EQ(WrittenBytes(241, 243), (std::vector<int>{0, 0, 0}));
    Get_ImageLinPoints();
    EXPECT_EQ(TransConf.LinPoints, CurConf.LinPoints);
    EXPECT_EQ(TransConf.CjcEmf, CurConf.CjcEmf);
}

TEST_F(UlvoImage, WorkingBreakpointsAsPercent)
{
    // Set beforehand so the check below shows that the 16-bit reader leaves CjcEmf alone.
    TransConf.CjcEmf = {1.0f, 2.0f, 3.0f, 4.0f};
    for (int k = 0; k < 7; ++k) {
        const int w = 7500 * (k + 1);
        // Words from D 202, low byte first. 7500 x k with full scale 60000 gives 12.5 x k percent.
        ReadImage[static_cast<std::size_t>(202 + 2 * k)] = static_cast<std::int16_t>(w & 0xFF);
        ReadImage[static_cast<std::size_t>(203 + 2 * k)] = static_cast<std::int16_t>(w >> 8);
    }
    Get_ImageLinPoints16();
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_FLOAT_EQ(TransConf.LinPoints[k], 12.5f * static_cast<float>(k + 1));
    EXPECT_EQ(TransConf.CjcEmf, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST_F(UlvoImage, OutputLimitsOfModel4)
{
    CurConf.TransType = 4;
    CalConst.Dac4mA = 8000;
    CalConst.Dac20mA = 40000;
    CalConst.Dac2V = 6400;
    CalConst.Dac10V = 32000;
    CurConf.OutType = 0;
    CurConf.MinLimit = 3.8f;
    CurConf.MaxLimit = 20.5f;
    // Output type 0 uses Dac4mA and Dac20mA over a span of 16 mA.
    Put_SensBreakImage();
    // 8000 + R(32000 x -0.2 / 16) = 7600; 8000 + R(32000 x 16.5 / 16) = 41000; D 250 replaces
    // the third byte of D 248.
    EXPECT_EQ(WrittenBytes(248, 252), (std::vector<int>{7600 & 0xFF, 7600 >> 8, 41000 & 0xFF, 41000 >> 8, 0}));
    CurConf.OutType = 5;
    CurConf.MinLimit = 0.0f;
    CurConf.MaxLimit = 10.5f;
    // Output type 5 uses Dac2V and Dac10V over a span of 8 V, so the 25600-count span is 32000 -
    // 6400.
    Put_SensBreakImage();
    // 6400 + R(25600 x -2 / 8) = 0; 6400 + R(25600 x 8.5 / 8) = 33600.
    EXPECT_EQ(WrittenBytes(248, 251), (std::vector<int>{0, 0, 33600 & 0xFF, 33600 >> 8}));
    // Output type 10 has no rule: D 248..252 stay as they were.
    WriteImage.fill(0xEE);
    CurConf.OutType = 10;
    Put_SensBreakImage();
    // The fill happens before the call, so unchanged 0xEE proves nothing was written.
    EXPECT_EQ(WrittenBytes(248, 252), (std::vector<int>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(UlvoImage, PresetSlots)
{
    struct Case {
        int n, base, length;
    };
    // Slots 1..24 are 28 bytes from D 284 (284 + 23 x 28 = 928). Slots 25..33 are 52 bytes from D
    // 956 (956 + 8 x 52 = 1372). Slots 34 and 35 are 16 bytes from D 1476. Slots 0 and 36 give
    // base 0 and length 0.
    for (const Case& c : {Case{1, 284, 28}, Case{24, 928, 28}, Case{25, 956, 52}, Case{33, 1372, 52},
                          Case{34, 1476, 16}, Case{35, 1492, 16}, Case{0, 0, 0}, Case{36, 0, 0}}) {
        EXPECT_EQ(Ulvo_SlotBase(c.n), c.base) << c.n;
        EXPECT_EQ(Ulvo_SlotLength(c.n), c.length) << c.n;
    }
    // The last 28-byte slot ends at D 955, right before slot 25 at D 956.
    EXPECT_EQ(Ulvo_SlotBase(24) + 27, 955);
    EXPECT_EQ(Ulvo_SlotBase(33) + 51, 1423);

    // Each slot holds the fields of D 76 on at the same offsets.
    Put_ConfigImage();
    for (int n : {1, 25, 34}) {
        WriteImage.fill(0xEE);
        Put_ConfigImage();
        // The 52 bytes from D 76 are the reference that every slot copies from its start.
        const std::vector<int> block = WrittenBytes(76, 127);
        const int b = Ulvo_SlotBase(n);
        Put_CalibSlotImage(n);
        const int len = Ulvo_SlotLength(n);
        const std::vector<int> slot = WrittenBytes(b, b + len - 1);
        if (n == 34) {
            EXPECT_EQ(std::vector<int>(slot.begin(), slot.begin() + 14), std::vector<int>(block.begin(), block.begin() + 14));
            EXPECT_EQ(slot[14], 0);
            EXPECT_EQ(slot[15], 0);
        } else {
            EXPECT_EQ(slot, std::vector<int>(block.begin(), block.begin() + len)) << n;
        }
    }
    // A 28-byte slot spills the last breakpoint's third byte into the next address.
    WriteImage.fill(0xEE);
    Put_CalibSlotImage(1);
    EXPECT_EQ(WriteImage[284 + 28], 0);
    // No slot outside 1..35.
    WriteImage.fill(0xEE);
    Put_CalibSlotImage(36);
    Put_CalibSlotImage(0);
    // The whole image up to kImageLast is checked, not only the slot areas.
    for (int i = 0; i <= kImageLast; ++i)
        ASSERT_EQ(WriteImage[static_cast<std::size_t>(i)], 0xEE) << i;
}

TEST_F(UlvoImage, CalibrationConstantsByModel)
{
    // A distinct long24 at each of D 3, 10, .., 39 and words at D 6, 8, 32, 34.
    ReadImage.fill(0);
    // Writes three bytes low first, the layout Get_ImageCalibData reads as a long24.
    auto putLong = [](int i, std::int32_t v) {
        ReadImage[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v & 0xFF);
        ReadImage[static_cast<std::size_t>(i + 1)] = static_cast<std::int16_t>((v >> 8) & 0xFF);
        ReadImage[static_cast<std::size_t>(i + 2)] = static_cast<std::int16_t>((v >> 16) & 0xFF);
    };
    putLong(3, 5003);
    putLong(6, 6006); // word: the third byte is overwritten below
    putLong(8, 8008);
    putLong(10, 1010);
    putLong(13, 1313);
    putLong(16, 1616);
    putLong(19, 1919);
    putLong(22, 2222);
    putLong(25, 0xFFFFFE); // -2
    ReadImage[28] = 0;
    ReadImage[29] = 0x40; // 0.5 x 2^exponent
    ReadImage[30] = 6;    // 32
    // The word at D 34 overwrites the third byte of the long at D 32, so each word keeps its own
    // two bytes.
    putLong(32, 3232);
    putLong(34, 3434);
    putLong(36, 3636);
    putLong(39, 3939);
    // Every model shares the checks on D 10..34. Only CntA5 and the model-4 constants depend on
    // the model.
    for (std::int16_t model : {0, 1, 3, 4}) {
        CalConst = CalConstRec{};
        CurConf.TransType = model;
        Get_ImageCalibData();
        const CalConstRec& k = CalConst;
        // The same D 10 value fills both Cnt100R and Cnt4mA, and D 16 fills both Cnt1000R and
        // Cnt40mA.
        EXPECT_EQ(k.Cnt100R, 1010);
        EXPECT_EQ(k.Cnt4mA, 1010);
        EXPECT_EQ(k.Cnt8mA, 1313);
        EXPECT_EQ(k.Cnt1000R, 1616);
        EXPECT_EQ(k.Cnt40mA, 1616);
        EXPECT_EQ(k.Cnt50mV, 1919);
        EXPECT_EQ(k.Cnt20mA, 2222);
        EXPECT_EQ(k.CntCjc, -2);
        EXPECT_FLOAT_EQ(k.CalTermTemp, 32.0f);
        EXPECT_EQ(k.Dac4mA, 3232);
        EXPECT_EQ(k.Dac20mA, 3434);
        // CntA5 from D 36 is read for models 1, 3 and 4 but not model 0. D 3, 6, 8 and 39 are read
        // only for model 4, so the other models keep the zeros set at the start of each pass.
        EXPECT_EQ(k.CntA5, model == 0 ? 0 : 3636) << model;
        EXPECT_EQ(k.Cnt5000R, model == 4 ? 5003 : 0) << model;
        EXPECT_EQ(k.Dac2V, model == 4 ? 6006 : 0) << model;
        EXPECT_EQ(k.Dac10V, model == 4 ? 8008 : 0) << model;
        EXPECT_EQ(k.Cnt5V, model == 4 ? 3939 : 0) << model;
    }
}
