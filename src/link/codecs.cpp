/*
 * Encodes and decodes the transmitter's value formats between the program-wide registers defined
 * here, the byte images (through ReadImageAt and SetWriteImage) and the hex data field. Reply
 * decoders split ReplyBuf with Parse_Reply into RxByte1..RxByte4 or ValLong. The image codecs move
 * ValLong, ValWord or the three float bytes to and from two- or three-byte slots, least
 * significant byte first. Float2Bytes must run before Put_FloatImage, which only copies FltMantLo,
 * FltMantHi and FltExp. The 24-bit and 16-bit encoders also leave their low byte in FltMantLo, so
 * a float has to be encoded again after them.
 */
#include "link/codecs.h"

#include "link/frames.h"
#include "link/memory_image.h"
#include "core/numeric.h"
#include "core/shared_state.h"

#include <cfloat>
#include <cmath>

namespace calvex {

std::int32_t ValLong = 0;
std::int32_t ValWord = 0;
std::int16_t FltMantHi = 0;
std::int16_t FltMantLo = 0;
std::int16_t FltExp = 0;
float RxFloat = 0;
std::int16_t RxByte1 = 0;
std::int16_t RxByte2 = 0;
std::int16_t RxByte3 = 0;
std::int32_t RxByte4 = 0;
std::array<std::int16_t, 8> RxBits{};
std::int16_t RxFlag0 = 0, RxFlag1 = 0, RxFlag2 = 0, RxFlag3 = 0, RxFlag4 = 0, RxFlag5 = 0, RxFlag6 = 0, RxFlag7 = 0;

namespace {

// Reply byte n as a wider value; any n other than 1..3 selects RxByte4.
std::int64_t replyRegister(int n)
{
    switch (n) {
    case 1: return RxByte1;
    case 2: return RxByte2;
    case 3: return RxByte3;
    default: return RxByte4;
    }
}

// Bits of one reply register; a value outside 0..255 contributes its low eight bits.
int replyByteBits(int n) { return static_cast<int>(replyRegister(n) & 0xFF); }

struct Split24 {
    std::int64_t hi, mid, lo;
};
// For v in 0..16777215 each part is one byte: 1193046 splits into hi 18, mid 52 and lo 86.
Split24 split24(std::int64_t v)
{
    const std::int64_t hi = num::FloorDiv(v, 65536);
    const std::int64_t mid = num::FloorDiv(v - 65536 * hi, 256);
    return {hi, mid, v - 65536 * hi - 256 * mid};
}

void positiveMantissa(float f)
{
    // f is in 0.5..<1, so the high byte is 64..127 and the word f * 32768 is cut towards zero: f
    // 0.75 gives high 96, low 0.
    FltMantHi = static_cast<std::int16_t>(num::TowardZero(f * 128.0f));
    FltMantLo = static_cast<std::int16_t>(static_cast<int>(num::TowardZero(f * 32768.0f)) - 256 * FltMantHi);
}

void negativeMantissa(float f)
{
    // f is the negated magnitude, -1 .. -0.5, and the word is 32768 plus the magnitude, which sets
    // bit 15: f -0.75 gives 57344, that is high 224 and low 0.
    int w = 32768 - static_cast<int>(num::Down(f * 32768.0f)); // magnitude rounded up
    // A magnitude rounded up to 32768 would need a seventeenth bit, so the word is held at 65535.
    if (w >= 65536)
        w = 65535;
    FltMantHi = static_cast<std::int16_t>(w / 256);
    FltMantLo = static_cast<std::int16_t>(w - 256 * FltMantHi);
}

} // namespace

double Float24Value(int b0, int b1, int b2)
{
    const int w = b0 + 256 * b1;
    // Bit 15 set means negative, and 32768 - w gives minus the magnitude: w 57344 gives -24576.
    const int m = w < 32768 ? w : 32768 - w;
    const int e = b2 < 128 ? b2 : b2 - 256;
    // The mantissa is a fraction of 32768: bytes 00 60 01 give 24576 * 2 / 32768 = 1.5.
    return std::ldexp(static_cast<double>(m), e) / 32768.0;
}

void Get_ReplyBytes()
{
    // A failed exchange leaves the registers from the previous reply untouched.
    if (CommError == -1)
        return;
    const FrameReply reply = Parse_Reply(ReplyBuf);
    RxByte1 = static_cast<std::int16_t>(reply.data[0]);
    RxByte2 = static_cast<std::int16_t>(reply.data[1]);
    RxByte3 = static_cast<std::int16_t>(reply.data[2]);
    RxByte4 = reply.data[3];
}

void Get_ReplyBytes2() { Get_ReplyBytes(); }

void Get_ReplyLong24()
{
    if (CommError == -1)
        return;
    const FrameReply reply = Parse_Reply(ReplyBuf);
    const int b0 = reply.data[0];
    const int b1 = reply.data[1];
    const int b2 = reply.data[2];
    // Sign extension from the top byte: bytes 00 00 FF give 16711680 - 16777216 = -65536.
    ValLong = b0 + 256 * b1 + 65536 * b2 - (b2 >= 128 ? 16777216 : 0);
}

void Get_ReplyFloat()
{
    Get_ReplyBytes();
    RxFloat = static_cast<float>(Float24Value(RxByte1, RxByte2, RxByte3));
}

void Get_ReplyWord16(int n)
{
    // Adjacent reply bytes, the lower-numbered one as the low byte: n 2 with RxByte2 16 and
    // RxByte3 1 gives 272.
    const std::int64_t v = n == 1 ? RxByte1 + 256 * static_cast<std::int64_t>(RxByte2)
                           : n == 2 ? RxByte2 + 256 * static_cast<std::int64_t>(RxByte3)
                                    : RxByte3 + 256 * static_cast<std::int64_t>(RxByte4);
    ValLong = static_cast<std::int32_t>(v);
}

void Get_ReplyBits(int n)
{
    const int b = replyByteBits(n);
    for (int k = 0; k < 8; ++k)
        RxBits[static_cast<std::size_t>(k)] = static_cast<std::int16_t>((b >> k) & 1);
}

void Get_ReplyFlags(int n)
{
    RxFlag0 = RxFlag1 = RxFlag2 = RxFlag3 = RxFlag4 = RxFlag5 = RxFlag6 = RxFlag7 = 0;
    const int b = replyByteBits(n);
    std::int16_t* flags[8] = {&RxFlag0, &RxFlag1, &RxFlag2, &RxFlag3, &RxFlag4, &RxFlag5, &RxFlag6, &RxFlag7};
    for (int k = 0; k < 8; ++k) {
        if ((b >> k) & 1)
            *flags[k] = 1;
    }
}

void Put_Long24Image(int index)
{
    const std::int64_t i = index;
    // The register itself is rewritten, so afterwards a negative input reads back as its 24-bit
    // two's complement: -1 becomes 16777215, stored FF FF FF.
    if (ValLong < 0)
        ValLong = 16777216 + ValLong;
    const Split24 s = split24(ValLong);
    FltMantLo = static_cast<std::int16_t>(s.lo);
    SetWriteImage(i, static_cast<int>(s.lo));
    SetWriteImage(i + 1, static_cast<int>(s.mid));
    // The mask keeps a value above 24 bits to one byte at i + 2; the higher bits are lost.
    SetWriteImage(i + 2, static_cast<int>(s.hi & 0xFF));
}

void Get_Long24Image(int index)
{
    const std::int64_t i = index;
    // A top byte above 127 marks a negative value, and 16777216 is subtracted to sign-extend it.
    const std::int64_t b2 = ReadImageAt(i + 2);
    const std::int64_t v = ReadImageAt(i) + 256 * static_cast<std::int64_t>(ReadImageAt(i + 1)) + 65536 * b2 -
                           (b2 > 127 ? 16777216 : 0);
    ValLong = static_cast<std::int32_t>(v);
}

void Put_Long24Hex()
{
    // A negative value goes out as its 24-bit two's complement (16777216 + value), as in the
    // image; the register keeps the value.
    const Split24 s = split24(ValLong < 0 ? 16777216 + static_cast<std::int64_t>(ValLong) : ValLong);
    // Hex text in image order, low byte first, then a zero fourth byte.
    HexField.assignBytes(Byte2HexText(static_cast<int>(s.lo)) + Byte2HexText(static_cast<int>(s.mid)) +
                         Byte2HexText(static_cast<int>(s.hi & 0xFF)) + QByteArray("00"));
}

void Put_Word16Image(int index)
{
    const std::int64_t i = index;
    // For ValWord in 0..65535, hi and lo are its two bytes: 1000 gives hi 3 and lo 232.
    const std::int64_t hi = num::FloorDiv(ValWord, 256);
    const std::int64_t lo = ValWord - 256 * hi;
    FltMantLo = static_cast<std::int16_t>(lo);
    SetWriteImage(i, static_cast<int>(lo));
    SetWriteImage(i + 1, static_cast<int>(hi & 0xFF));
}

void Get_Word16Image(int index)
{
    const std::int64_t i = index;
    ValLong = static_cast<std::int32_t>(ReadImageAt(i) + 256 * static_cast<std::int64_t>(ReadImageAt(i + 1)));
}

void Put_Word16Hex()
{
    const std::int64_t hi = num::FloorDiv(ValWord, 256);
    const std::int64_t lo = ValWord - 256 * hi;
    // Low byte first, then the hex text of two zero bytes.
    HexField.assignBytes(Byte2HexText(static_cast<int>(lo)) + Byte2HexText(static_cast<int>(hi)) +
                         QByteArray("0000"));
}

void Float2Bytes(float x)
{
    // No finite encoding exists for these; keep the loops below finite.
    if (std::isnan(x))
        x = 0.0f;
    else if (std::isinf(x))
        x = x > 0 ? FLT_MAX : -FLT_MAX;

    if (x == 0.0f) {
        FltMantHi = 0;
        FltMantLo = 0;
        FltExp = 0;
        return;
    }
    // Normalise the magnitude into 0.5 .. <1 in single precision (halving and doubling are exact,
    // so the sign plays no part in it), then round the mantissa: a positive one is cut towards
    // zero, a negative one rounded away from zero.
    float f = std::fabs(x);
    int exponent = 0;
    // Halving reaches 0.5..<1, and exponent counts the halvings: 1.5 gives 0.75 and exponent 1.
    if (f >= 1.0f) {
        do {
            f = f / 2.0f;
            ++exponent;
        } while (f >= 1.0f);
    } else {
        int doublings = 0;
        // Doubling runs one step too far, to 1..<2, and the halving below undoes it: 0.25 doubles
        // twice to 1.0 and goes back to 0.5, with exponent 255, which reads as -1.
        while (f < 1.0f) {
            f = f * 2.0f;
            ++doublings;
        }
        f = f / 2.0f;
        // A value already in 0.5..<1 doubles once and keeps exponent 0, since 257 - 1 would not
        // fit in a byte.
        exponent = doublings == 1 ? 0 : 257 - doublings; // -(doublings - 1) as a two's complement byte
    }
    if (x > 0.0f)
        positiveMantissa(f);
    else
        negativeMantissa(-f);
    FltExp = static_cast<std::int16_t>(exponent);
}

void Put_FloatImage(int index)
{
    const std::int64_t i = index;
    // Mantissa low, mantissa high, exponent: the order Float24Value reads them in.
    SetWriteImage(i, FltMantLo);
    SetWriteImage(i + 1, FltMantHi);
    SetWriteImage(i + 2, FltExp);
}

double Get_FloatImage(int index)
{
    const std::int64_t i = index;
    return Float24Value(ReadImageAt(i), ReadImageAt(i + 1), ReadImageAt(i + 2));
}

void Put_TextImage(int i)
{
    const auto& tag = CurConf.TagNo.bytes();
    for (int k = 0; k < 15; ++k) {
        // Each character goes through the 24-bit encoder, which also writes two zero bytes after
        // it. Ascending k lets the next character overwrite the first of these, leaving 15
        // characters and zeros at i+15 and i+16, with ValLong holding the last code.
        ValLong = static_cast<unsigned char>(tag[static_cast<std::size_t>(k)]);
        // An index near the top of the int range must not wrap into the image.
        Put_Long24Image(i <= kImageLast ? i + k : kImageSize);
    }
}

void Get_TextImage(int index)
{
    const std::int64_t i = index;
    char codes[15];
    for (int k = 0; k < 15; ++k)
        codes[k] = static_cast<char>(ReadImageAt(i + k) & 0xFF);
    TransConf.TagNo.setRaw(codes);
}

void Reset_CodecState()
{
    ValLong = 0;
    ValWord = 0;
    FltMantHi = 0;
    FltMantLo = 0;
    FltExp = 0;
    RxFloat = 0;
    RxByte1 = 0;
    RxByte2 = 0;
    RxByte3 = 0;
    RxByte4 = 0;
    RxBits.fill(0);
    RxFlag0 = RxFlag1 = RxFlag2 = RxFlag3 = RxFlag4 = RxFlag5 = RxFlag6 = RxFlag7 = 0;
}

} // namespace calvex
