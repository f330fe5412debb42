#include "link/frames.h"

#include "link/codecs.h"
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "core/numeric.h"
#include "core/shared_state.h"

#include <algorithm>
#include <cmath>

namespace calvex {

FixedText<17> SendBuf;
FixedText<14> FrameBody;
FixedText<4> AddrField;
FixedText<8> DataField;
FixedText<2> ChkField;
FixedText<8> HexField;
QByteArray ReplyBuf;
std::int16_t CommError = 0;
std::int16_t CommTimeout = 0;
int HexHi = 0;
int HexLo = 0;

namespace {

// The longest the USB wait blocks between two passes of the event loop.
constexpr int kUsbWaitSliceMs = 20;
// One character on the serial line: 11 bits (start, 8 data, 2 stop) at 2400 baud.
constexpr double kCharMs = 11.0 * 1000.0 / 2400.0;
constexpr int kFrameLength = 17;

template <std::size_t N>
QByteArray bytesOf(const FixedText<N>& t)
{
    return QByteArray(t.bytes().data(), static_cast<qsizetype>(N));
}

// The USB adapter carries the frames when it has an interface text and a port name and is
// connected; otherwise the serial port does. Decided anew for every frame.
bool usbCarriesFrames()
{
    platform::UsbAdapter& usb = platform::usbAdapter();
    if (usb.InterfaceText().isEmpty() || usb.PortName().isEmpty())
        return false;
    return usb.Connected();
}

bool replyComplete() { return !ReplyBuf.isEmpty() && ReplyBuf.back() == '!'; }

// The state at the start of an exchange and of each attempt: no failure, no reply yet.
void clearExchange()
{
    CommError = 0;
    CommTimeout = 0;
    ReplyBuf.clear();
}

// Milliseconds left until the limit, at least 1.
int remainingMs(std::int64_t start, int limitMs)
{
    const std::int64_t left = limitMs - (platform::NowMs() - start);
    return static_cast<int>(std::clamp<std::int64_t>(left, 1, limitMs));
}

// While a reply frame is under way and nothing is waiting, the time before its "!" can arrive at
// the earliest: the line carries one character per kCharMs, so the frame cannot end before the
// characters it still lacks have passed. Sleeping through most of that time wakes the program a
// few times per reply instead of once per character; it never delays the end of a reply.
int msBeforeFrameCanEnd()
{
    const qsizetype colon = ReplyBuf.lastIndexOf(':');
    if (colon < 0)
        return 0;
    const qsizetype lacking = kFrameLength - (ReplyBuf.size() - colon);
    if (lacking < 2)
        return 0;
    return static_cast<int>(static_cast<double>(lacking - 1) * kCharMs);
}

// One attempt on the serial port: send SendBuf, then gather characters one at a time until the
// last one is "!" or the limit has passed. The wait blocks on the port (no window events).
void serialAttempt(platform::SerialPort& port, int limitMs)
{
    clearExchange();
    bool complete = false;
    const bool sent = port.Write(bytesOf(SendBuf));
    const std::int64_t start = platform::NowMs();
    if (!sent) {
        CommTimeout = -1; // the line refused the frame: no reply can come
        return;
    }
    do {
        if (platform::NowMs() - start >= limitMs)
            CommTimeout = -1;
        const QByteArray c = port.Read(1);
        if (!c.isEmpty()) {
            ReplyBuf += c;
            complete = replyComplete();
        } else if (CommTimeout == 0) {
            const int ahead = std::min(msBeforeFrameCanEnd(), remainingMs(start, limitMs) - 1);
            if (ahead > 0)
                platform::SleepMs(ahead);
            if (port.WaitForInput(remainingMs(start, limitMs)) == platform::WaitResult::Gone)
                CommTimeout = -1; // the device went away: this attempt cannot succeed
        }
    } while (!complete && CommTimeout == 0);
}

// One attempt on the USB adapter. Bytes still waiting from an earlier exchange are thrown away
// before the frame goes out; the wait hands control to the event loop on every pass.
void usbAttempt(platform::UsbAdapter& usb, int limitMs)
{
    clearExchange();
    bool complete = false;
    while (usb.ByteWaiting())
        usb.ReadByte();
    QByteArray frame = bytesOf(SendBuf);
    usb.SendFrame(frame);
    SendBuf.assignBytes(frame);
    platform::DoEvents();
    const std::int64_t start = platform::NowMs();
    do {
        if (platform::NowMs() - start >= limitMs)
            CommTimeout = -1;
        if (usb.ByteWaiting()) {
            ReplyBuf += static_cast<char>(usb.ReadByte());
            complete = replyComplete();
        } else if (CommTimeout == 0) {
            const int slice = std::min(kUsbWaitSliceMs, remainingMs(start, limitMs));
            if (usb.WaitForByte(slice) == platform::WaitResult::Gone)
                CommTimeout = -1;
        }
        platform::DoEvents();
    } while (!complete && CommTimeout == 0);
}

// Makes sure the serial port is open on AppSettings.ComPort; false when there is no port.
bool serialPortReady(platform::SerialPort& port)
{
    if (AppSettings.ComPort == 0)
        return false;
    if (port.IsOpen())
        return true;
    if (!platform::OpenComPort(AppSettings.ComPort).ok())
        return false;
    port.DiscardInput();
    return true;
}

// Waits more than ms while handling events, sleeping at most sliceMs between rounds.
void waitWithEvents(double ms, double sliceMs, bool finalYield)
{
    if (!(ms >= 0))
        ms = 0; // a negative or undefined time waits for the next clock reading
    const std::int64_t start = platform::NowMs();
    for (;;) {
        platform::DoEvents();
        const std::int64_t elapsed = platform::NowMs() - start;
        if (static_cast<double>(elapsed) > ms)
            break;
        const double left = std::floor(ms - static_cast<double>(elapsed)) + 1; // to the first reading past ms
        platform::SleepMs(static_cast<int>(std::clamp(left, 1.0, sliceMs)));
    }
    if (finalYield)
        platform::DoEvents();
}

} // namespace

int Nibble2Asc(int v)
{
    if (v >= 0 && v <= 9)
        return '0' + v;
    if (v >= 10 && v <= 15)
        return 'A' + (v - 10);
    return 0;
}

int Asc2Nibble(int code)
{
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    return 0;
}

void Byte2Hex(int v)
{
    const int hi = static_cast<int>(num::FloorDiv(v, 16));
    HexHi = Nibble2Asc(hi);
    HexLo = Nibble2Asc(v - 16 * hi);
}

int Hex2Byte(int lowCode, int highCode) { return Asc2Nibble(lowCode) + 16 * Asc2Nibble(highCode); }

QByteArray Byte2HexText(int v)
{
    Byte2Hex(v);
    QByteArray out;
    out += static_cast<char>(HexHi);
    out += static_cast<char>(HexLo);
    return out;
}

void Put_AddrHex(int addr)
{
    const int hi = static_cast<int>(num::FloorDiv(addr, 256));
    const int lo = addr - 256 * hi;
    RxByte1 = static_cast<std::int16_t>(hi);
    RxByte2 = static_cast<std::int16_t>(lo);
    AddrField.assignBytes(Byte2HexText(hi) + Byte2HexText(lo));
}

void Calc_Checksum()
{
    const auto& body = FrameBody.bytes();
    int sum = 0;
    for (std::size_t k = 2; k + 1 < 14; k += 2)
        sum += Hex2Byte(static_cast<unsigned char>(body[k + 1]), static_cast<unsigned char>(body[k]));
    const int r = sum % 256;
    ChkField.assignBytes(Byte2HexText(r == 0 ? 0 : 256 - r));
}

void Assemble_Frame(char letter)
{
    QByteArray body(1, ':');
    body += letter;
    body += bytesOf(AddrField);
    body += bytesOf(DataField);
    FrameBody.assignBytes(body);
    Calc_Checksum();
    SendBuf.assignBytes(bytesOf(FrameBody) + bytesOf(ChkField) + QByteArray(1, '!'));
}

void SendFrame()
{
    clearExchange();
    int attempts = 0;
    if (usbCarriesFrames()) {
        platform::UsbAdapter& usb = platform::usbAdapter();
        do {
            usbAttempt(usb, kReplyTimeoutMs);
            if (CommTimeout == -1) {
                CommError = -1;
                ++attempts;
            }
        } while (attempts < 2 && CommError == -1);
    } else {
        platform::SerialPort& port = platform::serialPort();
        if (port.IsOpen())
            port.DiscardInput();
        do {
            if (!serialPortReady(port)) {
                CommError = -1; // no port: nothing is sent and nothing repeated
                break;
            }
            serialAttempt(port, kReplyTimeoutMs);
            if (CommTimeout == -1) {
                CommError = -1;
                ++attempts;
            }
        } while (attempts < 2 && CommError == -1);
    }
    // The pause is short: one sleep through it keeps the processor time of an exchange low.
    waitWithEvents(kSettlePauseMs, kSettlePauseMs + 1, false);
}

void SendFrameLong()
{
    // A stale failure of an earlier exchange must not turn this one's success into a failure.
    clearExchange();
    if (usbCarriesFrames()) {
        usbAttempt(platform::usbAdapter(), kReplyTimeoutLongMs);
    } else {
        platform::SerialPort& port = platform::serialPort();
        if (port.IsOpen())
            port.DiscardInput();
        if (!serialPortReady(port)) {
            CommError = -1;
            return;
        }
        serialAttempt(port, kReplyTimeoutLongMs);
    }
    if (CommTimeout == -1)
        CommError = -1;
}

void Wait_ms(double ms) { waitWithEvents(ms, 5, true); }

QString ReplyText() { return cp1252::Decode(ReplyBuf); }

int ReplyCode(int n)
{
    if (n < 1 || n > ReplyBuf.size())
        return 0;
    return static_cast<unsigned char>(ReplyBuf.at(n - 1));
}

void Reset_FrameState()
{
    SendBuf = FixedText<17>();
    FrameBody = FixedText<14>();
    AddrField = FixedText<4>();
    DataField = FixedText<8>();
    ChkField = FixedText<2>();
    HexField = FixedText<8>();
    ReplyBuf.clear();
    CommError = 0;
    CommTimeout = 0;
    HexHi = 0;
    HexLo = 0;
}

} // namespace calvex
