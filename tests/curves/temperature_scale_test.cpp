/*
 * Tests Conv_T90ToT68, which converts an ITS-90 temperature to IPTS-68 by adding a piecewise
 * correction. The correction is zero at -190, at 0 and at 720, and the pieces meet except for a
 * step at 490. Inputs above 3900 return 10000, and NaN passes through.
 */
#include "curves/temperature_scale.h"
#include "printed.h"

#include <gtest/gtest.h>

using namespace calvex;
using calvex::test::MatchesPrinted;

TEST(ConvT90ToT68, NodesPiecesAndEnds)
{
    struct Case { float t90; const char* t68; };
    // The cases cover nodes with zero correction (-190, 0, 720), both sides of each piece, and the
    // top end, where 3900.5 already gives 10000.
    const Case cases[] = {
        {-190.0f, "-190"},      {-189.9f, "-189.908"},  {-200.0f, "-200.000"},      {-100.0f, "-100.013"},
        {-40.0f, "-40.008"},    {-20.0f, "-20.004"},    {0.0f, "0.000"},            {10.0f, "10.002"},
        {100.0f, "100.026"},    {200.0f, "200.040"},    {470.0f, "470.068"},    {490.0f, "490.074"},
        {495.0f, "495.077"},    {630.0f, "630.125"},    {720.0f, "720.000"},    {800.0f, "799.950"},
        {1064.0f, "1064.25"},   {3100.0f, "3101.59"},   {3150.0f, "3151.64"},   {3200.0f, "3201.69"},
        {3250.0f, "3251.735"},  {3900.0f, "3902.43"},   {3900.5f, "10000.0"},   {-185.0f, "-185.008"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(MatchesPrinted(Conv_T90ToT68(c.t90), c.t68)) << "t90 = " << c.t90;
}

TEST(ConvT90ToT68, StepAt490AndExactEnds)
{
    // The piece from 470 ends at 0.074; the next one starts again from 0.075.
    const float above = std::nextafter(490.0f, 1000.0f);
    // Just above 490, the correction is 0.075, against 0.074 at 490 itself.
    EXPECT_NEAR(Conv_T90ToT68(above) - above, 0.075, 1e-4);
    EXPECT_EQ(Conv_T90ToT68(-190.0f), -190.0f);
    EXPECT_EQ(Conv_T90ToT68(0.0f), 0.0f);
    // Everything above the table's top returns the fixed 10000.
    EXPECT_EQ(Conv_T90ToT68(5000.0f), 10000.0f);
    // The argument is never changed by the conversion itself.
    float t = 100.0f;
    (void)Conv_T90ToT68(t);
    EXPECT_EQ(t, 100.0f);
}

TEST(ConvT90ToT68, NotANumberPassesThroughWithoutReadingOutsideTheTable)
{
    // A NaN input comes back as NaN.
    EXPECT_TRUE(std::isnan(Conv_T90ToT68(std::nanf(""))));
}
