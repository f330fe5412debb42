// Memory map of the second generation: calibration area, mirror, filter code, connection word,
// byte 860 and the date stamp.
#include "gen2/image_map.h"
#include "gen2_fixture.h"
#include "link/codecs.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace calvex;
using namespace calvex::test;

namespace {

// The write image as read back: every byte of WriteImage copied into ReadImage.
void ReadBackImage()
{
    // Tests call this between a Put_ step and a Get_ step, so the reading side sees exactly the
    // bytes the writing side left in WriteImage.
    for (int i = 0; i < kImageSize; ++i)
        ReadImage[static_cast<std::size_t>(i)] = WriteImage[static_cast<std::size_t>(i)];
}

// Arguments follow CustPolyRec's aggregate order: the four coefficients P0 to P3, then the
// section's low and high limit.
CustPolyRec Poly(double p0, double p1, double p2, double p3, double lo, double hi)
{
    return CustPolyRec{p0, p1, p2, p3, lo, hi};
}

} // namespace

// With TransVersion 13 bytes 801 to 847 stay untouched; version 14 stores CalResA there in
// three-byte steps, followed by CalZeroOhm at 841 and CalZeroMv at 844.
TEST(Gen2Image, CalibrationAreaByFirmwareVersion)
{
    SetRoundCalConsts();
    CalResA = {11, 12, 13, 14, 15, 16};
    CalZeroOhm = 1000;
    CalZeroMv = -5;
    CalMv = {35, 70, 140, 280, 560};
    CalTemp = 25.0f;
    TransVersion = 13;
    Put_CalConstImage();
    EXPECT_EQ(ImgByte(0), 22);
    EXPECT_EQ(ImgLong(16), 1048576);
    // 33554432 is 2^25, whose low 24 bits are all zero, so the sixth range keeps only 0 in its
    // three bytes at 31.
    EXPECT_EQ(ImgLong(31), 33554432 & 0xFFFFFF); // six counts, three bytes each
    // Offset 34 holds CalMv[1], the 70 mV constant; the other four millivolt constants are checked
    // at 740 to 749.
    EXPECT_EQ(ImgLong(34), 70);
    EXPECT_EQ(ImgLong(37), 1000000);
    // The float check goes through ReadImage, so the written bytes are copied across first.
    ReadBackImage();
    EXPECT_EQ(Get_FloatImage(40), 25.0);
    // 4 mA count at 43 loses its top byte to the 20 mA count at 45.
    EXPECT_EQ(ImgWord(43), 8192);
    EXPECT_EQ(ImgLong(45), 40960);
    EXPECT_EQ((std::vector<int>{ImgLong(740), ImgLong(743), ImgLong(746), ImgLong(749)}),
              (std::vector<int>{35, 140, 280, 560}));
    for (int i = 801; i < 848; ++i)
        EXPECT_EQ(ImgByte(i), 0) << "older layout leaves " << i;

    TransVersion = 14;
    Put_CalConstImage();
    EXPECT_EQ(ImgLong(801), 11);
    // 816 is 801 + 5 x 3, the sixth CalResA entry.
    EXPECT_EQ(ImgLong(816), 16);
    EXPECT_EQ(ImgLong(841), 1000);
    // -5 is stored as 0xFFFFFB; ImgLong takes 8388608 and above as negative, so 16777211 -
    // 16777216 = -5.
    EXPECT_EQ(ImgLong(844), -5);
}

// The tag takes 15 bytes from 336; the 0x55 preset in 351 and 352 shows that Put_ConfigMirror
// zeroes those two bytes after the blank padding.
TEST(Gen2Image, TagPaddedWithBlanks)
{
    CurConf.TagNo = QStringLiteral("TT-12");
    WriteImage[351] = 0x55;
    WriteImage[352] = 0x55;
    Put_ConfigMirror();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&WriteImage[336]), 15), QByteArray("TT-12          "));
    EXPECT_EQ(ImgByte(350), ' ');
    EXPECT_EQ(ImgByte(351), 0);
    EXPECT_EQ(ImgByte(352), 0);
}

// CurConf is written with Put_ConfigMirror and read back into TransConf by Get_ConfigMirror; model
// 103 lies in the accepted range, and the values put into TransConf beforehand show which fields
// the read overwrites.
TEST(Gen2Image, MirrorRoundTrip)
{
    TransConfRecord& c = CurConf;
    c.InpType = 9;
    c.InpMin = -50.0f;
    c.InpMax = 1000.0f;
    c.Connection = 3;
    c.CjcMode = 1;
    c.LinType = 1;
    c.OutType = 2;
    c.Filter = TaggedValue::text(QStringLiteral("2.5"));
    c.SensBreakOut = 22.8f;
    c.LowIsoOut = 3.5f;
    c.EngMin = -50;
    c.EngMax = 1000;
    c.PtXR0 = 500;
    c.IsoResLimit = 1500;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensorErrorMin = 0.25f;
    c.SensorErrorMax = -0.5f;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.CustEngUnit = QStringLiteral("kg/h");
    c.EngUnit = 18;
    c.ExtRefTemp = 20;
    c.CustNoOfPoly = 8;
    c.CustNoOfCJCPoly = 4;
    c.CustLinIsPoly = 0; // data pairs: stale polynomials are still stored
    for (int i = 0; i < 10; ++i)
        c.CustPoly[static_cast<std::size_t>(i)] = Poly(i, 0.5, 0.25, 0.125, 10 * i, 10 * i + 7); // limits with gaps
    for (int i = 0; i < 6; ++i)
        c.CustCJCPoly[static_cast<std::size_t>(i)] = Poly(1, 2, 3, 4, i, i + 1);
    c.DispMin = 0;
    c.DispMax = 100;
    Put_ConfigMirror();
    EXPECT_EQ(ImgByte(2), 10);
    EXPECT_EQ(ImgByte(514), 0);
    for (int i = 638; i < 701; ++i)
        ASSERT_EQ(ImgByte(i), 0) << i;
    // the display range comes from the display encoder; here it is put in place by hand
    Float2Bytes(0.0f);
    // Float2Bytes takes the value and Put_FloatImage places it, here at 776 and 779, three bytes
    // apart.
    Put_FloatImage(776);
    Float2Bytes(100.0f);
    Put_FloatImage(779);

    ReadBackImage();
    TransConf.TransType = 103;
    TransConf.PtXR0 = 1234;
    // 1234 and the nines must be replaced by the read, which shows it writes PtXR0 and clears the
    // cold junction sections.
    TransConf.CustCJCPoly[0] = Poly(9, 9, 9, 9, 9, 9);
    ASSERT_TRUE(Get_ConfigMirror());
    const TransConfRecord& t = TransConf;
    EXPECT_EQ(t.InpType, 9);
    EXPECT_EQ(t.InpMin, -50.0f);
    EXPECT_EQ(t.InpMax, 1000.0f);
    EXPECT_EQ((std::vector<int>{t.Connection, t.CjcMode, t.LinType, t.OutType}), (std::vector<int>{3, 1, 1, 2}));
    EXPECT_EQ(t.Filter.kind(), TaggedValue::Kind::Single);
    // The text 2.5 written as filter comes back as a Single, not as text.
    EXPECT_EQ(t.Filter.asSingle(), 2.5f);
    EXPECT_NEAR(t.SensBreakOut, 22.8f, 1e-3);
    EXPECT_EQ(t.IsoResLimit, 1500.0f);
    EXPECT_EQ(t.PtXR0, 500.0f); // not a PtX input: taken all the same
    EXPECT_EQ(t.SensorErrorMin, 0.25f);
    EXPECT_EQ(t.SensorErrorMax, -0.5f);
    EXPECT_EQ(t.MinLimit, 3.8f); // display rounding of the stored float
    EXPECT_EQ(t.MaxLimit, 20.5f);
    // The user unit comes back padded with blanks to eight characters.
    EXPECT_EQ(t.CustEngUnit.str(), QStringLiteral("kg/h    "));
    EXPECT_EQ(t.EngUnit, 18);
    EXPECT_EQ(t.ExtRefTemp, 20.0f);
    EXPECT_EQ(t.DispMax, 100.0f);
    EXPECT_EQ(t.TagNo, c.TagNo);
    EXPECT_EQ(t.CustLinIsPoly, 0);
    EXPECT_EQ(t.CustNoOfPoly, 8);
    // Chained limits: each high limit is the next section's low limit.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(t.CustPoly[static_cast<std::size_t>(i)].HighLimit, 10.0 * (i + 1)) << i;
    // The last section has no successor, so it keeps its own high limit, 10 x 7 + 7 = 77.
    EXPECT_EQ(t.CustPoly[7].HighLimit, 77.0);
    EXPECT_EQ(t.CustPoly[3].P3, 0.125);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.CustCJCPoly[static_cast<std::size_t>(i)], CustPolyRec{}) << i;

    // A PtX input takes R0 and the isolation limit too.
    WriteImage[288] = 20;
    ReadBackImage();
    TransConf.IsoResLimit = 777;
    ASSERT_TRUE(Get_ConfigMirror());
    EXPECT_EQ(TransConf.PtXR0, 500.0f);
    EXPECT_EQ(TransConf.IsoResLimit, 1500.0f);
}

// With CustLinIsPoly -1 the cold junction sections are stored; limits run from -50 to 50 in steps
// of 25, so section 2 reads back P0 3 and high limit 25, and the last keeps its own 50.
TEST(Gen2Image, MirrorOfPolynomialsWritesTheColdJunctionSections)
{
    CurConf.CustLinIsPoly = -1;
    for (int i = 0; i < 4; ++i)
        CurConf.CustCJCPoly[static_cast<std::size_t>(i)] = Poly(i + 1, 0, 0, 0, 25 * i - 50, 25 * i - 25);
    Put_ConfigMirror();
    ReadBackImage();
    TransConf.TransType = 101;
    ASSERT_TRUE(Get_ConfigMirror());
    EXPECT_EQ(TransConf.CustLinIsPoly, -1);
    EXPECT_EQ(TransConf.CustCJCPoly[2].P0, 3.0);
    EXPECT_EQ(TransConf.CustCJCPoly[2].HighLimit, 25.0);
    EXPECT_EQ(TransConf.CustCJCPoly[3].HighLimit, 50.0);
}

// Each model outside 101 to 104 makes Get_ConfigMirror return false and leaves TransConf a default
// record, even with every image byte set to 7.
TEST(Gen2Image, MirrorReadOnlyForModels101To104)
{
    ReadImage.fill(7);
    for (int model : {100, 105, 1, 999}) {
        TransConf = TransConfRecord{};
        TransConf.TransType = static_cast<std::int16_t>(model);
        EXPECT_FALSE(Get_ConfigMirror()) << model;
        TransConfRecord untouched;
        untouched.TransType = static_cast<std::int16_t>(model);
        EXPECT_TRUE(TransConf.InpType == untouched.InpType && TransConf.InpMin == untouched.InpMin &&
                    TransConf.TagNo == untouched.TagNo && TransConf.MinLimit == untouched.MinLimit)
            << model;
    }
}

TEST(Gen2Image, FilterCode)
{
    struct Case { TaggedValue filter; int code; };
    // The code goes to byte 864: 0.49, a negative value, text that is no number and an empty value
    // all give 9, while integers 10 and 60 both give 100.
    const Case cases[] = {
        {TaggedValue::single(0.49f), 9}, {TaggedValue::single(0.5f), 10}, {TaggedValue::single(9.99f), 67},
        {TaggedValue::integer(10), 100}, {TaggedValue::integer(60), 100}, {TaggedValue::single(-1), 9},
        {TaggedValue::text(QStringLiteral("3")), 14}, {TaggedValue::text(QStringLiteral("none")), 9},
        {TaggedValue{}, 9},
    };
    for (const Case& k : cases) {
        CurConf.Filter = k.filter;
        Set_ImageFilter();
        EXPECT_EQ(ImgByte(864), k.code) << k.filter.number() << " " << k.filter.asText().toStdString();
    }
}

TEST(Gen2Image, ConnectionWordAndByte860)
{
    struct Case { int inp; int conn; int b863; bool written; };
    // Among these cases byte 863 becomes 8 only for inputs 0 and 24 with connection 3 or 5;
    // connection 6 leaves bytes 861 to 863 as they were.
    const Case cases[] = {{0, 3, 8, true}, {0, 5, 8, true}, {24, 3, 8, true}, {2, 4, 0, true},
                          {9, 3, 0, true}, {4, 4, 0, true}, {0, 6, 0x55, false}, {20, 6, 0x55, false}};
    for (const Case& k : cases) {
        // 0x55 before each case shows whether Set_ImageConnWord wrote the bytes at all.
        WriteImage[861] = WriteImage[862] = WriteImage[863] = 0x55;
        CurConf.InpType = static_cast<std::int16_t>(k.inp);
        CurConf.Connection = static_cast<std::int16_t>(k.conn);
        Set_ImageConnWord();
        EXPECT_EQ(ImgByte(863), k.b863) << k.inp << "/" << k.conn;
        EXPECT_EQ(ImgByte(861), k.written ? 0 : 0x55) << k.inp << "/" << k.conn;
    }
    Set_ImageByte860();
    EXPECT_EQ(ImgByte(860), 255);
}

TEST(Gen2Image, DateStampFromTheDateFields)
{
    struct Case { QDateTime at; std::vector<int> bytes; };
    // Bytes 900 to 905 hold year minus 2000, a month count 12 x (year - 2000) + month modulo 256,
    // then day, hour, minute and second; 2020-03 gives 12 x 20 + 3 = 243.
    const Case cases[] = {
        {QDateTime(QDate(2020, 3, 15), QTime(14, 5, 9)), {20, 243, 15, 14, 5, 9}},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), {0, 1, 1, 0, 0, 0}},
        {QDateTime(QDate(2021, 3, 31), QTime(23, 59, 59)), {21, 255, 31, 23, 59, 59}},
        // From April 2021 the month count wraps: 256 -> 0, and with the year byte the month follows.
        {QDateTime(QDate(2021, 4, 2), QTime(8, 0, 0)), {21, 0, 2, 8, 0, 0}},
        {QDateTime(QDate(2026, 12, 14), QTime(17, 3, 0)), {26, (12 * 26 + 12) % 256, 14, 17, 3, 0}},
    };
    // For December 2026 the count is 12 x 26 + 12 = 324, which wraps to 68.
    for (const Case& k : cases) {
        test::fakes().clock.localNow = k.at;
        Set_ImageDateStamp();
        EXPECT_EQ(ImgBytes(900, 6), k.bytes) << k.at.toString().toStdString();
    }
    // With the fake time reset the stamp comes from the PC clock, where only the year byte is
    // stable enough to check.
    test::fakes().clock.localNow.reset();
    Set_ImageDateStamp(); // the PC's clock
    EXPECT_EQ(ImgByte(900), QDate::currentDate().year() - 2000);
}
