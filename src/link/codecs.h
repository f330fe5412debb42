// The value codecs of the transmitter memory. Values pass through program-wide registers: a
// caller sets a register, calls a codec with at most an image index or a reply byte number, and
// reads a register. Every format stores its least significant byte first:
//   24-bit integer  3 bytes, two's complement (top byte 128 or more reads as value - 16777216)
//   16-bit integer  2 bytes, unsigned
//   3-byte float    mantissa low, mantissa high, exponent; the mantissa word is sign and
//                   magnitude (bit 15 the sign, magnitude / 32768 in 0.5 .. <1), the exponent a
//                   signed byte; zero is 00 00 00
//   bits            bit 0 the least significant
//   tag text        one character code per byte
// Image indices outside 0..2100 are never touched: a write there is dropped and a read gives 0.
#pragma once

#include <array>
#include <cstdint>

namespace calvex {

extern std::int32_t ValLong;  // in/out of the 24-bit codecs, result of the 16-bit decoders
extern std::int32_t ValWord;  // input of the 16-bit encoders, 0..65535
extern std::int16_t FltMantHi; // mantissa high byte made by Float2Bytes
extern std::int16_t FltMantLo; // mantissa low byte; also the last low byte of Put_Long24Image/Put_Word16Image
extern std::int16_t FltExp;    // exponent byte made by Float2Bytes
extern float RxFloat;          // the last float decoded from a reply
extern std::int16_t RxByte1;   // reply data bytes 1..4 (0..255)
extern std::int16_t RxByte2;
extern std::int16_t RxByte3;
extern std::int32_t RxByte4;
extern std::array<std::int16_t, 8> RxBits; // bit k of one reply byte
extern std::int16_t RxFlag0, RxFlag1, RxFlag2, RxFlag3, RxFlag4, RxFlag5, RxFlag6, RxFlag7;

// Reply decoders. Those that read ReplyBuf take its reply apart with Parse_Reply (the characters
// from its last ":") and do nothing when CommError is -1; characters missing from a short reply or
// not upper-case hex digits count as 0.
void Get_ReplyBytes();  // characters 7..14 -> RxByte1..RxByte4
void Get_ReplyBytes2(); // the same
void Get_ReplyLong24(); // characters 7..12 -> ValLong (signed 24-bit)
void Get_ReplyFloat();  // Get_ReplyBytes, then RxFloat from RxByte1..RxByte3 (always)
void Get_ReplyWord16(int n); // n 1: bytes 1+2, 2: bytes 2+3, other: bytes 3+4 -> ValLong
void Get_ReplyBits(int n);   // byte n (1..3, other: 4) -> RxBits
void Get_ReplyFlags(int n);  // byte n (1..3, other: 4) -> RxFlag0..RxFlag7

// Image and data-field codecs.
void Put_Long24Image(int i);  // ValLong -> WriteImage[i..i+2]; a negative ValLong becomes 16777216 + ValLong
void Get_Long24Image(int i);  // ReadImage[i..i+2] -> ValLong
void Put_Long24Hex();         // ValLong -> HexField (a negative value as 16777216 + ValLong)
void Put_Word16Image(int i);  // ValWord -> WriteImage[i..i+1]
void Get_Word16Image(int i);  // ReadImage[i..i+1] -> ValLong
void Put_Word16Hex();         // ValWord -> HexField
void Float2Bytes(float x);    // x -> FltMantLo, FltMantHi, FltExp
void Put_FloatImage(int i);   // FltMantLo, FltMantHi, FltExp -> WriteImage[i..i+2]
double Get_FloatImage(int i); // ReadImage[i..i+2] -> the value
void Put_TextImage(int i);    // CurConf.TagNo -> WriteImage[i..i+14], WriteImage[i+15..i+16] := 0
void Get_TextImage(int i);    // ReadImage[i..i+14] -> TransConf.TagNo

// The value of three float bytes (mantissa low, mantissa high, exponent).
double Float24Value(int b0, int b1, int b2);

// Resets the codec registers.
void Reset_CodecState();

} // namespace calvex
