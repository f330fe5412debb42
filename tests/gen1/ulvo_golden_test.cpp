// Parameter images compared byte for byte with images worked out independently of the program
// (golden/*.py, which print the lines held here).
#include "gen1/ulvo_image.h"
#include "gen1/ulvo_params.h"
#include "gen1_fixture.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace calvex;

namespace {

// Compares WriteImage from first on with a line of hex bytes; ".." matches any byte.
void ExpectImage(int first, const char* line)
{
    // Tokens are split on blanks with empty ones dropped, so a double space is harmless. Token k
    // is checked against address first + k.
    const QStringList bytes = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int k = 0; k < bytes.size(); ++k) {
        // A ".." token still moves the address on by one; only the comparison is skipped.
        if (bytes[k] == QLatin1String(".."))
            continue;
        // Each token is read as base-16. A failure names the D address, not the token index.
        EXPECT_EQ(WriteImage[static_cast<std::size_t>(first + k)], bytes[k].toInt(nullptr, 16)) << "D " << first + k;
    }
}

} // namespace

TEST(UlvoGolden, Model4MillivoltInputVoltageOutput)
{
    // golden/model4_mv.py
    test::SetFixedCalConst();
    test::SetPt100Config(4);
    TransConfRecord& c = CurConf;
    c.InpType = 4;
    c.InpMin = -15;
    c.InpMax = 50;
    c.LinType = 1;
    c.Connection = 3;
    c.OutType = 5;
    c.OutMin = 0;
    c.OutMax = 10;
    c.MinLimit = 0;
    c.MaxLimit = 10.5f;
    c.EngUnit = 12;
    c.EngMin = -15;
    c.EngMax = 50;
    c.SensBreakOutV = -1;
    c.LowIsoOut = -1;
    c.IsoResLimit = 100;
    c.TagNo = QStringLiteral("MV-4711");
    // 0xEE marks every byte that no writer touched.
    WriteImage.fill(0xEE);
    ASSERT_TRUE(Calc_UlvoParams());
    Put_ConfigImage();
    // The ".." positions are bytes these tests leave unchecked. The block runs from D 52 through
    // the tag, which is padded with 20 bytes and ends in 00.
    ExpectImage(52, "01 00 00 BC 02 BC 02 BC 02 44 44 00 00 00 00 04 00 F8 04 14 00 00 83 00 57 17 14 14 14 14 00 20 59 4D FD FC 33 FD 4C 1D 98 3A E4 57 30 75 7C 92 C8 AF 14 CD 00 C0 01 00 C0 01 00 C0 01 A0 86 01 A0 86 01 A0 86 01 CD F3 FF 9B 97 F4 .. .. E2 .. .. E3 E7 45 F2 00 64 06 05 00 00 00 4D 56 2D 34 37 31 31 20 20 20 20 20 20 20 20 00");
    ExpectImage(176, "1F 00 00 00 00 00 00 0C 00 F8 04 00 64 06 00 00 00 00 50 04 00 C0 01 00 C0 01 00 64 07 00 00 00");
    // The output limits of model 4 with output type 5 and limits 0..10.5 V, using Dac2V 6400 and
    // Dac10V 32000: 6400 + R(25600 x -2 / 8) = 0 gives 00 00, and 6400 + R(25600 x 8.5 / 8) =
    // 33600 = 0x8340 gives 40 83.
    ExpectImage(248, "00 00 40 83");
}

TEST(UlvoGolden, Pt100OnAGeneralAndOnARotarySwitchModel)
{
    // golden/pt100.py 1 and golden/pt100.py 0 (the configuration copy is the same for both)
    struct Case {
        std::int16_t model;
        const char* block;
    };
    // The two blocks differ at D 55..60 (BC 02 against CC 01) and at D 71..73. There model 1 has
    // AdCode6 and two zeros (50 00 00), while model 0 has the float 100 (00 64 07). The model-0
    // block is 16 bytes shorter because its tag starts at D 128 instead of D 144.
    for (const Case& c : {Case{1, "01 00 00 BC 02 BC 02 BC 02 44 44 00 40 1F 00 00 00 00 00 50 00 00 A9 00 36 16 56 30 50 50 15 30 C7 50 01 40 E2 01 F5 1C 03 3A 2E 57 75 74 C6 91 31 AF BA CC 00 C0 01 00 C0 01 00 C0 01 A0 86 01 A0 86 01 A0 86 01 CD F3 FF 9B 97 F4 00 00 00 00 00 00 E7 45 F2 00 64 07 00 00 00 00 54 54 2D 31 30 31 20 20 20 20 20 20 20 20 20 00"},
                          Case{0, "01 00 00 CC 01 CC 01 CC 01 44 44 00 40 1F 00 00 00 00 00 00 64 07 A9 00 36 16 56 30 50 50 15 30 C7 50 01 40 E2 01 F5 1C 03 3A 2E 57 75 74 C6 91 31 AF BA CC 00 C0 01 00 C0 01 00 C0 01 A0 86 01 A0 86 01 A0 86 01 CD F3 FF 9B 97 F4 54 54 2D 31 30 31 20 20 20 20 20 20 20 20 20 00"}}) {
        test::SetFixedCalConst();
        test::SetPt100Config(c.model);
        WriteImage.fill(0xEE);
        ASSERT_TRUE(Calc_UlvoParams());
        Put_ConfigImage();
        ExpectImage(52, c.block);
        // The same copy is expected for both models, so the model does not change the bytes from D
        // 176 on.
        ExpectImage(176, "1F 00 00 00 00 00 00 01 00 00 00 00 64 07 00 40 03 00 50 05 66 56 05 00 C0 01 00 64 07 00 00 00");
    }
}

TEST(UlvoGolden, PresetSlotsOfTheRotarySwitchModels)
{
    // The slots hold D 76.. of golden/pt100.py 0: slot 1 28 bytes, slot 25 52 bytes, slot 34 14
    // bytes and two zeros.
    test::SetFixedCalConst();
    test::SetPt100Config(0);
    // WriteImage is filled only after the calculation, so the only bytes checked are the ones the
    // slot writer itself puts down.
    ASSERT_TRUE(Calc_UlvoParams());
    WriteImage.fill(0xEE);
    // No Put_ConfigImage call comes first: each slot is written from the calculated parameters
    // alone.
    for (int n : {34, 25, 1})
        Put_CalibSlotImage(n);
    ExpectImage(284, "36 16 56 30 50 50 15 30 C7 50 01 40 E2 01 F5 1C 03 3A 2E 57 75 74 C6 91 31 AF BA CC");
    ExpectImage(956, "36 16 56 30 50 50 15 30 C7 50 01 40 E2 01 F5 1C 03 3A 2E 57 75 74 C6 91 31 AF BA CC 00 C0 01 00 C0 01 00 C0 01 A0 86 01 A0 86 01 A0 86 01 CD F3 FF 9B 97 F4");
    // The last two bytes of slot 34 are zeros, not the next two bytes of the D 76 block (F5 1C).
    ExpectImage(1476, "36 16 56 30 50 50 15 30 C7 50 01 40 E2 01 00 00");
}

TEST(UlvoGolden, ThermocoupleKWithIsolationMonitoring)
{
    // golden/tc_k.py
    test::SetFixedCalConst();
    test::SetPt100Config(1);
    TransConfRecord& c = CurConf;
    // Input type 9 appears as 09 at D 67. Cold-junction mode 2 and LowIsoOut 3.6 change the bytes
    // from D 71 on, compared with the Pt100 image.
    c.InpType = 9;
    c.InpMin = 0;
    c.InpMax = 1000;
    c.CjcMode = 2;
    c.IsoResLimit = 150;
    c.LowIsoOut = 3.6f;
    WriteImage.fill(0xEE);
    ASSERT_TRUE(Calc_UlvoParams());
    Put_ConfigImage();
    // D 75 holds 1D here, where the Pt100 image with LowIsoOut -1 has 00.
    ExpectImage(52, "01 00 00 BC 02 08 02 BC 02 44 44 00 40 1F 00 09 00 00 00 13 00 00 A9 1D 56 16 14 53 40 13 12 35 CF 79 FD 00 00 00 89 1D 9F 3B C2 58 4D 75 A9 91 67 AE EA CB .. .. F8 .. .. F8 .. .. F8 A8 05 00 A8 05 00 C5 05 00 CD F3 FF 9B 97 F4 .. .. E2 .. .. E3 E7 45 F2 00 7D 0A 00 00 00 00 54 54 2D 31 30 31 20 20 20 20 20 20 20 20 20 00");
    // This copy differs from the Pt100 copy only at D 199..204, the two fields after the break
    // output. The input type and cold-junction mode also changed but leave no trace here.
    ExpectImage(176, "1F 00 00 00 00 00 00 01 00 00 00 00 64 07 00 40 03 00 50 05 66 56 05 33 73 02 00 4B 08 00 00 00");
}

TEST(UlvoGolden, CurrentInputWithCustomLinearisationOnModel2)
{
    // golden/current_custom.py
    test::SetFixedCalConst();
    test::SetPt100Config(2);
    TransConfRecord& c = CurConf;
    c.InpType = 5;
    c.InpMin = 4;
    c.InpMax = 20;
    c.LinType = 3;
    c.EngUnit = 0;
    // The points are 12.5, 25, .., 87.5.
    for (std::size_t k = 0; k < 7; ++k)
        c.LinPoints[k] = 12.5f * static_cast<float>(k + 1);
    // Clearing CjcEmf makes the bytes after the seven points come out zero.
    c.CjcEmf = {};
    WriteImage.fill(0xEE);
    ASSERT_TRUE(Calc_UlvoParams());
    Put_ConfigImage();
    Put_ImageLinPoints();
    // D 67 holds the input type 05.
    ExpectImage(52, "01 00 00 BC 02 BC 02 BC 02 44 44 00 40 1F 00 05 00 40 03 14 00 00 A0 00 54 14 14 14 14 14 10 32 14 7D FD B0 DF 01 56 1D AB 3A 01 58 56 75 99 92 DB AF 1E CD 00 C0 01 00 C0 01 00 C0 01 A0 86 01 A0 86 01 A0 86 01 CD F3 FF 9B 97 F4 .. .. E2 .. .. E3 E7 45 F2 00 50 05 00 00 00 00 54 54 2D 31 30 31 20 20 20 20 20 20 20 20 20 00");
    // D 183 holds 00 because EngUnit was set to 0.
    ExpectImage(176, "1F 00 00 00 00 00 00 00 00 00 00 00 64 07 00 40 03 00 50 05 66 56 05 00 C0 01 00 64 07 00 00 00");
    // Seven 3-byte points fill D 208..228, and the zero CjcEmf and the trailing bytes fill D
    // 229..243. 12.5 (00 64 04) and 100 (00 64 07 elsewhere) share their mantissa bytes, and their
    // exponent bytes differ by 3.
    ExpectImage(208, "00 64 04 00 64 05 00 4B 06 00 64 06 00 7D 06 00 4B 07 80 57 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}
