// The frame exchange with the transmitter: every request is one 17-character ASCII frame
//   ":" + command letter + 4 hex digits address + 8 hex digits data + 2 hex digits checksum + "!"
// and the transmitter answers with characters that end in "!". The buffers and flags below are
// program-wide and shared by every caller; only one exchange may run at a time.
//
// Building a frame: AddrField (Put_AddrHex or a literal), DataField ("00000000", an encoder's
// HexField, image bytes or a literal), FrameBody := ":" + letter + AddrField + DataField,
// Calc_Checksum, SendBuf := FrameBody + ChkField + "!", then SendFrame (Assemble_Frame does the
// middle three steps). Afterwards CommError -1 means the exchange failed; 0 means ReplyBuf ends
// with "!".
//
// A reply is a whole frame: the 17 characters from a ":" to its "!". Characters before a ":"
// (line noise, the tail of a frame whose start was missed) and a frame cut short are no reply.
// The link owes no reply to earlier exchanges: it remembers only which frame went out before the
// current one. An attempt takes the first whole frame that
//   - began after the attempt went out: what arrived before it (late replies, the tail of a reply
//     cut by the time-out, a repeated reply) is dropped, so a repeat never finishes a reply begun
//     for the first attempt; and
//   - can be the reply to its request by what the transmitter's replies repeat of it:
//     identification ("x") any frame but the echo (letter and address) of the request sent
//     before it; the calibration steps the step their reply names ("a", "e": letter and digit;
//     "f": letter; "g": letter and whether the digit is "1") and, for the trims "g" and "e", the
//     DAC word; every other request its letter and address, and ":N" its data too.
// Any other frame is dropped and the wait goes on until the time-out; it counts as a frame that no
// exchange took (Link_UntakenFrames), as does every frame dropped before an attempt went out. On a
// good line there is none: each whole frame that comes is the reply of the exchange under way. A
// reply that comes so late that it lands in a later attempt of an identical frame carries what
// that attempt asks, and is taken: on the line it cannot be told from the transmitter having
// missed the first sending.
// No reply checksum is checked.
#pragma once

#include "core/fixed_text.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace calvex::platform {
class SerialPort;
}

namespace calvex {

extern FixedText<17> SendBuf;  // the frame to send
extern FixedText<14> FrameBody; // ":" + letter + AddrField + DataField: the input of the checksum
extern FixedText<4> AddrField;  // frame address, 4 hex digits, high byte first
extern FixedText<8> DataField;  // frame data, 8 hex digits, lowest address first
extern FixedText<2> ChkField;   // frame checksum, 2 hex digits
extern FixedText<8> HexField;   // a data field made by the encoders; callers copy it into DataField
extern QByteArray ReplyBuf;     // the reply of the current exchange; after a failure, what came in its last attempt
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
// 10 ms with events handled. Clears CommError first. Holds the link (exchange_guard.h): started
// by a handler while another exchange waits, it sends nothing and sets CommError := -1.
void SendFrame();
// The same with a 30 s time-out, one attempt and no pause (slow calibration steps).
void SendFrameLong();
// Sending a frame: a complete fixed frame goes through Send_FixedFrame; a frame with fields is
// built (Assemble_Frame) and sent with SendFrame or SendFrameLong; a run of frames whose first
// failure must count at its end notes each exchange in a CommSequence (link/sequence.h).
enum class FrameWait { Normal, Long };
// Sends a complete fixed 17-character frame (a request without fields, ":I...!", ":J...!") with
// SendFrame, or SendFrameLong when wait is Long; true when the exchange went through (CommError 0).
bool Send_FixedFrame(const char* frame, FrameWait wait = FrameWait::Normal);

// One attempt of a frame on an open line other than the exchange's (the adapter's device probe):
// sends it once and waits up to limitMs for its reply by the same rule; the reply frame, or ""
// when none came. Leaves the buffers and flags above alone; the caller holds the link.
[[nodiscard]] QByteArray Exchange_OnLine(platform::SerialPort& line, const QByteArray& frame, int limitMs);

// The whole frames that came on the line and that no exchange took since the frame layer was
// reset: a reply that came twice, a reply after its time-out, a frame that answers nothing sent.
// Some of them cannot be told from a reply on the wire (a copy of a measuring reply answers the
// next measuring frame as well as its own), so a run of readings that saw one anywhere cannot
// trust them: which exchange took which reply is no longer known.
[[nodiscard]] std::uint64_t Link_UntakenFrames();
// The attempts whose reply did not come in time, since the frame layer was reset. Such a reply may
// still come, at any later moment.
[[nodiscard]] std::uint64_t Link_TimedOutAttempts();
// Waits, holding the link, until nothing has been sent or received for quietMs (at most limitMs
// in all), with window events handled; what arrives meanwhile is taken onto the line, so that a
// reply still on its way counts among the frames no exchange took. Returns at once without a line.
void Link_AwaitQuietLine(int quietMs, int limitMs);
// Fails the current work on the line: CommError := -1, with the reason that the replies were out
// of step with the requests (Comm_ErrorText tells it).
void Link_FailOutOfStep();

// Waits more than ms milliseconds on the monotonic clock while window events are handled (at
// least twice), without spinning a core.
void Wait_ms(double ms);

// One reply taken apart. Fields are read at their frame positions within the reply; characters
// missing from a short reply, or not upper-case hex digits, count as 0.
struct FrameReply {
    QByteArray text;           // from the last ":" to the end; all of it when no ":" came
    char letter = 0;           // character 2; the last one of a shorter reply; 0 when nothing came
    int address = 0;           // characters 3..6
    std::array<int, 4> data{}; // characters 7..14, the byte of the lowest address first
};
// Takes apart the received characters (ReplyBuf, or what a probe gathered).
[[nodiscard]] FrameReply Parse_Reply(const QByteArray& received);

// ReplyBuf as text (one character per byte).
QString ReplyText();
// The character code at position n (counted from 1) of the reply in ReplyBuf, counted from its
// ":"; 0 outside the reply.
int ReplyCode(int n);

// Why the last exchange could not reach the transmitter, when the line said why: no serial port
// chosen, the device refused (permission, another program holds it, missing), the device went
// away, or the frame was not taken. "" when the frame went out (a silent transmitter or cable).
[[nodiscard]] QString Link_FailureReason();
// The communication error message: LangErr[80] "Communication Error, Check Communication Port and
// Communication Cable", followed by the reason above when there is one.
[[nodiscard]] QString Comm_ErrorText();

// Resets the buffers and flags of the frame layer.
void Reset_FrameState();

} // namespace calvex
