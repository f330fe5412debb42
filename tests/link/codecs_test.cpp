// The value codecs: exact byte tables, the decoders' handling of short or failed replies, and
// image indices from outside.
#include "link/codecs.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace calvex;

namespace {

// Returns the three write-image entries from i onwards, so that a whole 24-bit field compares
// against one table row.
std::array<int, 3> writeBytes(int i) { return {WriteImageAt(i), WriteImageAt(i + 1), WriteImageAt(i + 2)}; }

// Copies WriteImage[i..i+n-1] into ReadImage, as a write and its read-back would.
void readBack(int i, int n)
{
    // Copies each entry through the setter, so the decoders below see exactly the bytes the
    // encoder wrote.
    for (int k = i; k < i + n; ++k)
        SetReadImage(k, WriteImageAt(k));
}

} // namespace

TEST(Float24, EncodesAndDecodesExactly)
{
    // Each case pairs an input with the three bytes the encoder must write and the value the
    // decoder gives back from them. The decoded value can differ from the input, as 0.1 comes back
    // as 0.0999984741, because only the encoded precision survives.
    struct Case { float x; std::array<int, 3> bytes; double decoded; };
    const Case cases[] = {
        {100.0f, {0x00, 0x64, 0x07}, 100.0},
        {-100.0f, {0x00, 0xE4, 0x07}, -100.0},
        {1.0f, {0x00, 0x40, 0x01}, 1.0},
        {0.5f, {0x00, 0x40, 0x00}, 0.5},
        {0.0f, {0x00, 0x00, 0x00}, 0.0},
        {0.1f, {0x66, 0x66, 0xFD}, 0.0999984741},
        {-0.1f, {0x67, 0xE6, 0xFD}, -0.100002289},
        {-273.15f, {0x4A, 0xC4, 0x09}, -273.15625},
        // Rounded up, the magnitude would reach 32768: it stays at 32767.
        {-0.99999f, {0xFF, 0xFF, 0x00}, -0.999969482},
        {0.25f, {0x00, 0x40, 0xFF}, 0.25},
        {-1.0f, {0x00, 0xC0, 0x01}, -1.0},
        {-0.25f, {0x00, 0xC0, 0xFF}, -0.25},
        {-0.0f, {0x00, 0x00, 0x00}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Float2Bytes fills the encoder's registers and Put_FloatImage writes them at index 100,
        // so the two calls must stay in this order.
        Float2Bytes(c.x);
        Put_FloatImage(100);
        EXPECT_EQ(writeBytes(100), c.bytes);
        readBack(100, 3);
        // The 1e-9 tolerance only covers how the expected doubles are written. The decoder must
        // reproduce the truncated values, not the inputs.
        EXPECT_NEAR(Get_FloatImage(100), c.decoded, 1e-9);
    }
}

TEST(Float24, RoundTripKeepsFifteenBitsAndSurvivesOddInput)
{
    // Exponents -40 to 40, with mantissas from a half up to just below one in both signs, cover
    // both ends of the mantissa range at every scale.
    for (int e = -40; e <= 40; ++e) {
        for (double m : {0.5, 0.6180339887, 0.75, 0.99997, -0.5, -0.7071067812, -0.99997}) {
            const float x = static_cast<float>(std::ldexp(m, e));
            Float2Bytes(x);
            Put_FloatImage(0);
            readBack(0, 3);
            // The tolerance |x|·2^-14 allows about one unit in the last kept bit. For x = 0.75
            // that is about 0.0000458.
            ASSERT_NEAR(Get_FloatImage(0), x, std::fabs(x) * std::ldexp(1.0, -14)) << x;
        }
    }
    // Outside every encoding: no defined bytes, but the encoder returns.
    for (float odd : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(), 1e38f})
        Float2Bytes(odd);
    // NaN is encoded again on its own, so the registers checked below hold what NaN left and not
    // what the previous odd input left.
    Float2Bytes(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(FltExp, 0);
    EXPECT_EQ(FltMantHi, 0);
}

TEST(Integers, TwentyFourAndSixteenBitTables)
{
    // Encoding keeps the low 24 bits and decoding extends the sign from bit 23. That is why
    // 16777215 and -1 share one byte pattern and both decode to -1.
    struct Case24 { std::int32_t v; std::array<int, 3> bytes; std::int32_t decoded; };
    const Case24 cases24[] = {
        {100000, {0xA0, 0x86, 0x01}, 100000},   {-1, {0xFF, 0xFF, 0xFF}, -1},
        {-100000, {0x60, 0x79, 0xFE}, -100000}, {8388607, {0xFF, 0xFF, 0x7F}, 8388607},
        {-8388608, {0x00, 0x00, 0x80}, -8388608}, {16777215, {0xFF, 0xFF, 0xFF}, -1}, // large values come back negative
    };
    for (const Case24& c : cases24) {
        SCOPED_TRACE(c.v);
        ValLong = c.v;
        Put_Long24Image(10);
        EXPECT_EQ(writeBytes(10), c.bytes);
        // FltMantLo is left holding the lowest byte, which must equal the first image byte.
        EXPECT_EQ(FltMantLo, c.bytes[0]);
        readBack(10, 3);
        Get_Long24Image(10);
        EXPECT_EQ(ValLong, c.decoded);
    }
    // Put_Long24Image also masks the register itself: -1 becomes 16777215, so code that reuses
    // ValLong after a put sees the unsigned 24-bit value.
    ValLong = -1;
    Put_Long24Image(10);
    EXPECT_EQ(ValLong, 16777215); // the register keeps the changed value

    ValLong = 100000;
    // The hex field holds four bytes as eight digits, low byte first, with a zero fourth byte:
    // 100000 gives A0 86 01, then 00. Unlike the image put, this leaves ValLong unchanged.
    Put_Long24Hex();
    EXPECT_EQ(HexField.str(), QStringLiteral("A0860100"));
    EXPECT_EQ(ValLong, 100000);
    // A negative value goes into the data field as in the image; the register keeps it.
    struct Hex24 { std::int32_t v; const char* field; };
    // Only the low 24 bits reach the field. 16777216 + 5 keeps just the 5, and the smallest int32
    // has all of its low 24 bits zero.
    for (const Hex24 c : {Hex24{-1, "FFFFFF00"}, Hex24{-100000, "6079FE00"}, Hex24{-8388608, "00008000"},
                          Hex24{16777216 + 5, "05000000"}, Hex24{std::numeric_limits<std::int32_t>::min(), "00000000"}}) {
        ValLong = c.v;
        Put_Long24Hex();
        EXPECT_EQ(HexField.str(), QString::fromLatin1(c.field)) << c.v;
        EXPECT_EQ(ValLong, c.v);
    }

    // Sixteen-bit values are written low byte first: 1000 is 0x03E8, so 0xE8 goes to entry 20 and
    // 0x03 to entry 21.
    ValWord = 1000;
    Put_Word16Image(20);
    EXPECT_EQ(WriteImageAt(20), 0xE8);
    EXPECT_EQ(WriteImageAt(21), 0x03);
    Put_Word16Hex();
    EXPECT_EQ(HexField.str(), QStringLiteral("E8030000"));
    SetReadImage(30, 0xFF);
    SetReadImage(31, 0xFF);
    // The 16-bit decoder reads the value as unsigned, so two 0xFF bytes give 65535 in ValLong, not
    // -1.
    Get_Word16Image(30);
    EXPECT_EQ(ValLong, 65535);
}

TEST(TagText, FifteenCodesThenTwoZeros)
{
    CurConf.TagNo = QStringLiteral("TT-101");
    // A marker byte fills the area so the checks can tell written entries from untouched ones,
    // such as entry 217 just after the two zeros.
    for (int i = 200; i < 220; ++i)
        SetWriteImage(i, 0x55);
    Put_TextImage(200);
    const char expected[] = "TT-101         ";
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(WriteImageAt(200 + k), static_cast<unsigned char>(expected[k])) << k;
    EXPECT_EQ(WriteImageAt(215), 0);
    EXPECT_EQ(WriteImageAt(216), 0);
    EXPECT_EQ(WriteImageAt(217), 0x55);
    // ValLong and FltMantLo are left holding the code of the last character written, a space (32).
    EXPECT_EQ(ValLong, 32);
    EXPECT_EQ(FltMantLo, 32);

    readBack(200, 15);
    // The fourth character is replaced, and Get_TextImage maps that byte through Windows-1252.
    SetReadImage(203, 0xB0); // a Windows-1252 degree sign
    Get_TextImage(200);
    EXPECT_EQ(TransConf.TagNo.str(), QStringLiteral("TT-°01         "));
}

TEST(ReplyDecoders, BytesWordsBitsAndFlags)
{
    CommError = 0;
    ReplyBuf = ":D00B0A0860195C3!";
    // The four bytes come from the hex pairs at character positions 6 to 13. The letter and the
    // four address digits before them are skipped, as are the two characters before the closing
    // mark.
    Get_ReplyBytes();
    EXPECT_EQ(RxByte1, 0xA0);
    EXPECT_EQ(RxByte2, 0x86);
    EXPECT_EQ(RxByte3, 0x01);
    EXPECT_EQ(RxByte4, 0x95);
    // RxByte1 to RxByte3 are combined low byte first: 0x0186A0 is 100000.
    Get_ReplyLong24();
    EXPECT_EQ(ValLong, 100000);
    struct Word { int n; std::int32_t v; };
    // Word n combines RxByte n (low) with RxByte n+1 (high). Numbers 4 and 0 give the same result
    // as 3.
    for (const Word w : {Word{1, 0x86A0}, Word{2, 0x0186}, Word{3, 0x9501}, Word{4, 0x9501}, Word{0, 0x9501}})
    {
        Get_ReplyWord16(w.n);
        EXPECT_EQ(ValLong, w.v) << w.n;
    }

    // Bits are stored least significant first, so RxBits[0] is bit 0 of RxByte4.
    Get_ReplyBits(4); // 0x95 = 1001 0101
    EXPECT_EQ(RxBits, (std::array<std::int16_t, 8>{1, 0, 1, 0, 1, 0, 0, 1}));
    // Preset to 7 to show that Get_ReplyFlags writes 0 or 1 into every flag rather than leaving
    // the clear bits alone.
    RxFlag1 = 7;
    Get_ReplyFlags(1); // 0xA0 = 1010 0000
    EXPECT_EQ(RxFlag0 + RxFlag1 + RxFlag2 + RxFlag3 + RxFlag4, 0);
    EXPECT_EQ(RxFlag5, 1);
    EXPECT_EQ(RxFlag6, 0);
    EXPECT_EQ(RxFlag7, 1);

    // Sign extension works as in the image decoder. The trailing characters lie outside the four
    // bytes that are read.
    ReplyBuf = ":D0000FFFFFF00xy!";
    Get_ReplyLong24();
    EXPECT_EQ(ValLong, -1);
    ReplyBuf = ":D00000040FD0000!";
    Get_ReplyFloat();
    EXPECT_FLOAT_EQ(RxFloat, 0.0625f);
}

TEST(ReplyDecoders, ShortOrGarbledRepliesGiveZerosForTheMissingDigits)
{
    CommError = 0;
    struct Case { const char* reply; std::array<int, 4> bytes; };
    const Case cases[] = {
        {"!", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
        {":D0000A", {0xA0, 0, 0, 0}},        // the low digit is missing
        {":D0000ab1G2F", {0, 0x10, 0x2F, 0}}, // lower case and other characters count as 0
        {":k0000\xff\x80zzzz!", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Every register is preset to 99, so each expected zero proves the decoder wrote that
        // register.
        RxByte1 = RxByte2 = RxByte3 = 99;
        RxByte4 = 99;
        ReplyBuf = QByteArray(c.reply);
        Get_ReplyBytes();
        EXPECT_EQ((std::array<int, 4>{RxByte1, RxByte2, RxByte3, RxByte4}), c.bytes) << c.reply;
    }
}

TEST(ReplyDecoders, AFailedExchangeLeavesTheRegisters)
{
    CommError = 0;
    ReplyBuf = ":D00000040010000!"; // 1.0
    Get_ReplyFloat();
    ValLong = 5;
    // With CommError at -1, Get_ReplyBytes and Get_ReplyLong24 leave RxByte and ValLong alone, so
    // the values from the last good reply stay, such as RxByte2 = 0x40.
    CommError = -1;
    ReplyBuf = ":D00000060020000!";
    Get_ReplyBytes();
    Get_ReplyLong24();
    EXPECT_EQ(RxByte2, 0x40);
    EXPECT_EQ(ValLong, 5);
    RxFloat = 0;
    Get_ReplyFloat(); // still sets RxFloat, from the earlier bytes
    EXPECT_FLOAT_EQ(RxFloat, 1.0f);
}

TEST(ImageIndices, OutsideTheImagesNothingIsTouched)
{
    ValLong = 0x123456;
    // Writes stop byte by byte at the end of the image, which has entries 0 to 2100, so a field
    // that straddles the end is written in part.
    Put_Long24Image(2099); // 2099 and 2100 inside, 2101 outside
    EXPECT_EQ(WriteImageAt(2099), 0x56);
    EXPECT_EQ(WriteImageAt(2100), 0x34);
    EXPECT_EQ(WriteImageAt(2101), 0);
    // One of these indices lies near INT_MAX, where adding 2 would overflow int. Every call must
    // leave the images alone, and the float getter must return 0.0.
    for (int i : {-5, -1, 2101, 5000, std::numeric_limits<int>::max() - 1}) {
        Put_Long24Image(i);
        Put_Word16Image(i);
        Put_FloatImage(i);
        Put_TextImage(i);
        Get_Long24Image(i);
        Get_Word16Image(i);
        Get_TextImage(i);
        EXPECT_EQ(Get_FloatImage(i), 0.0);
    }
    SetReadImage(0, 7);
    // Entry -1 reads as 0 and entry 0 holds 7, so the result is 0 + 7·256 = 1792.
    Get_Word16Image(-1); // entry -1 reads as 0
    EXPECT_EQ(ValLong, 7 * 256);
}
