// The frame exchange with the transmitter: every request is one 17-character ASCII frame
//   ":" + command letter + 4 hex digits address + 8 hex digits data + 2 hex digits checksum + "!"
// and the transmitter answers with characters that end in "!". The buffers and flags below are
// program-wide and shared by every caller; only one exchange may run at a time.
//
// Building a frame: AddrField (Put_AddrHex or a literal), DataField ("00000000", an encoder's
// HexField, image bytes or a literal), FrameBody := ":" + letter + AddrField + DataField,
// Calc_Checksum, SendBuf := FrameBody + ChkField + "!", then SendFrame (Assemble_Frame does the
// middle three steps). Afterwards CommError -1 means the exchange failed; 0 means ReplyBuf ends
// with "!". Replies are taken as they arrive: neither their checksum nor their letter is checked.
#pragma once

#include "core/fixed_text.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace calvex {

extern FixedText<17> SendBuf;  // the frame to send
extern FixedText<14> FrameBody; // ":" + letter + AddrField + DataField: the input of the checksum
extern FixedText<4> AddrField;  // frame address, 4 hex digits, high byte first
extern FixedText<8> DataField;  // frame data, 8 hex digits, lowest address first
extern FixedText<2> ChkField;   // frame checksum, 2 hex digits
extern FixedText<8> HexField;   // a data field made by the encoders; callers copy it into DataField
extern QByteArray ReplyBuf;     // the characters received in the current exchange, in arrival order
extern std::int16_t CommError;  // -1 when the last exchange failed, else 0
extern std::int16_t CommTimeout; // -1 when a reply time-out occurred during the current call, else 0
extern int HexHi;               // character code of the high digit made by Byte2Hex (0 = none)
extern int HexLo;               // character code of the low digit made by Byte2Hex (0 = none)

// Reply time-outs and the pause after SendFrame, in milliseconds.
constexpr int kReplyTimeoutMs = 4000;
constexpr int kReplyTimeoutLongMs = 30000;
constexpr int kSettlePauseMs = 10;

// Hex digits: 0..15 -> the code of "0".."9", "A".."F"; anything else -> 0 (no code).
int Nibble2Asc(int v);
// The code of "0".."9" or "A".."F" -> 0..15; anything else (lower case included) -> 0.
int Asc2Nibble(int code);
// v 0..255 -> HexHi, HexLo.
void Byte2Hex(int v);
// The byte of two hex digits; the low digit comes first.
int Hex2Byte(int lowCode, int highCode);
// The two hex digits of v as text (through Byte2Hex; a missing code is character 0).
QByteArray Byte2HexText(int v);

// AddrField := the address as four hex digits, high byte first; leaves the high byte in RxByte1
// and the low byte in RxByte2.
void Put_AddrHex(int addr);
// ChkField := the checksum of FrameBody characters 3 to 14: the six bytes and the checksum add
// up to a multiple of 256.
void Calc_Checksum();
// FrameBody := ":" + letter + AddrField + DataField; Calc_Checksum; SendBuf := FrameBody + ChkField + "!".
void Assemble_Frame(char letter);

// Sends SendBuf and collects the reply: 4 s per attempt, two attempts, then a pause of just over
// 10 ms with events handled. Clears CommError first.
void SendFrame();
// The same with a 30 s time-out, one attempt and no pause (slow calibration steps).
void SendFrameLong();

// Waits more than ms milliseconds on the monotonic clock while window events are handled (at
// least twice), without spinning a core.
void Wait_ms(double ms);

// ReplyBuf as text (one character per byte).
QString ReplyText();
// The character code at position n (counted from 1) of ReplyBuf; 0 outside the reply.
int ReplyCode(int n);

// Resets the buffers and flags of the frame layer.
void Reset_FrameState();

} // namespace calvex
