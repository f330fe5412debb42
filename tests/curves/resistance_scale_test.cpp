/*
 * Tests the scaling of a resistance given in milliohm to ohm. Scale_Resistance decides from
 * CurConf's InpType and TransType, and Scale_ResistanceRead decides from TransConf's. Eight input
 * codes are scaled according to the model; other codes are only divided by 1000. Code 22 is scaled
 * only on the transmitter side.
 */
#include "gen1/resistance_scale.h"
#include "printed.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

using namespace calvex;
using calvex::test::MatchesPrinted;

TEST(ScaleResistance, ModelsAndRanges)
{
    struct Case { std::int16_t model; double ohm; const char* scaled; };
    const Case cases[] = {
        {1, 1000.0, "1000"}, {1, 1500.0, "1499.625"}, {1, 2000.0, "1999"},    {1, 6000.0, "5985"},
        {1, 500.0, "500"},   {4, 2000.0, "1999"},     {4, 2500.0, "2500"},    {4, 6000.0, "6000"},
        {4, 7000.0, "7010.5156"}, {4, 8000.0, "8012.018"}, {4, 9000.0, "9000"}, {4, 1500.0, "1499.625"},
    };
    // The same table holds for every code listed, so the result depends on the model and not on
    // which of these codes is set.
    for (std::int16_t inpType : {1, 2, 18, 19, 20, 23, 24, 29}) {
        for (const Case& c : cases) {
            CurConf.InpType = inpType;
            CurConf.TransType = c.model;
            // A copied record lets the read variant see the same codes, so both variants must
            // agree.
            TransConf = CurConf;
            // Ohm to milliohm; for example, 1500 ohm becomes 1500000.
            const double v = c.ohm * 1000.0;
            EXPECT_TRUE(MatchesPrinted(Scale_Resistance(v), c.scaled)) << inpType << " " << c.model << " " << c.ohm;
            EXPECT_EQ(Scale_ResistanceRead(v), Scale_Resistance(v));
        }
    }
    // The last record left by the loop is code 29 with model 4, which also maps 1500 ohm to
    // 1499.625.
    EXPECT_EQ(Scale_Resistance(1500000.0), 1499.625f);
}

TEST(ScaleResistance, OtherInputsPassUnchanged)
{
    CurConf.TransType = 1;
    TransConf.TransType = 1;
    for (std::int16_t inpType : {0, 3, 4, 5, 9, 16, 17, 30, 31, -1}) {
        CurConf.InpType = inpType;
        TransConf.InpType = inpType;
        // Unscaled codes just divide: 1500123 milliohm gives 1500.123.
        EXPECT_EQ(Scale_Resistance(1500123.0), 1500.123f) << inpType;
        EXPECT_EQ(Scale_ResistanceRead(1500123.0), 1500.123f) << inpType;
    }
    // The Ni120 is scaled on the transmitter record only.
    CurConf.InpType = 22;
    TransConf.InpType = 22;
    EXPECT_EQ(Scale_Resistance(1500000.0), 1500.0f);
    EXPECT_EQ(Scale_ResistanceRead(1500000.0), 1499.625f);
}
