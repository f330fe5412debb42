#include "link/frames.h"

#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"

#include <algorithm>
#include <optional>
#include <utility>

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

// The longest the USB wait, and the wait for a quiet line, block between two passes of the event
// loop.
constexpr int kUsbWaitSliceMs = 20;
// One character on the serial line: 11 bits (start, 8 data, 2 stop) at 2400 baud.
constexpr double kCharMs = 11.0 * 1000.0 / 2400.0;
constexpr int kFrameLength = 17;
constexpr std::size_t kNoSerialPort = 84; // LangErr: "Communication Port is not available, ..."
constexpr std::size_t kCommError = 80;    // LangErr: "Communication Error, Check Communication Port ..."

QString g_failureReason;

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

// Whether a whole frame can be the reply to the request, by what the transmitter's replies show
// of their request:
//   - identification ("x"): any frame but one that repeats the letter and address of the request
//     sent before it (that request's late reply); its letter names the model, calibration mode or
//     the memory that holds the model code;
//   - the calibration steps, whose reply names the step: "a" and "e" their letter and digit,
//     "f" its letter, "g" its letter and whether the digit is "1" (the 4 mA trim; any other digit
//     is the 20 mA trim); the trims "g" and "e" also the DAC word, which their reply repeats in
//     reply bytes 1 to 3;
//   - every other request: its letter and address, which the reply repeats; the forced output
//     ":N" its data as well (force and release, one count and the next).
bool canAnswer(const QByteArray& request, const QByteArray& frame, const QByteArray& before)
{
    const char command = request.at(1);
    const auto same = [&](qsizetype from, qsizetype n) { return frame.mid(from, n) == request.mid(from, n); };
    switch (command) {
    case 'x': return before.size() < 6 || frame.mid(1, 5) != before.mid(1, 5);
    case 'f': return frame.at(1) == 'f';
    case 'a': return same(1, 2);
    case 'e': return same(1, 2) && same(6, 6);
    case 'g': return frame.at(1) == 'g' && (frame.at(2) == '1') == (request.at(2) == '1') && same(6, 6);
    case 'N': return same(1, 13);
    default: return same(1, 5);
    }
}

// The line as the program reads it. Characters are gathered on the line, not per attempt, so
// that a frame begun before an attempt went out is known as such when it ends during that
// attempt (its tail is never finished by the repeat).
QByteArray g_lineFrame;             // the frame under way: from its ":" on; empty between frames
std::uint64_t g_lineFrameSince = 0; // the number of the last attempt sent when it began
std::uint64_t g_lastAttempt = 0;    // attempts are numbered in the order they are sent
QByteArray g_lastRequest;           // the frame last sent
QByteArray g_requestBefore;         // the frame sent before the request of the attempt under way
QString g_lineId;                   // the transport and device the frame under way came on
std::uint64_t g_untakenFrames = 0;  // whole frames that no attempt took
std::uint64_t g_timedOutAttempts = 0; // attempts whose reply did not come in time
std::int64_t g_lastActivityMs = 0;  // when the last frame went out or the last character came in

// The frame under way belongs to one line: another transport or device starts afresh.
void useLine(const QString& id)
{
    if (id != g_lineId) {
        g_lineFrame.clear();
        g_lineFrameSince = 0;
    }
    g_lineId = id;
}

// Notes a request just sent; returns the number of its attempt. A repeat keeps the request before
// it.
std::uint64_t noteSent(const QByteArray& request)
{
    g_lastActivityMs = platform::NowMs();
    if (request != g_lastRequest)
        g_requestBefore = std::exchange(g_lastRequest, request);
    return ++g_lastAttempt;
}

// Takes one received character onto the line; returns the whole frame it completed, or nothing.
// Characters before a ":" (noise, the tail of a frame whose start was missed) are no part of any
// frame; a ":" starts a frame anew; a "!" before the 17th character, or a 17th character that is
// not "!", ends a broken frame that answers nothing.
std::optional<QByteArray> lineCharacter(char c)
{
    g_lastActivityMs = platform::NowMs();
    if (c == ':') {
        g_lineFrame = QByteArray(1, ':');
        g_lineFrameSince = g_lastAttempt;
        return std::nullopt;
    }
    if (g_lineFrame.isEmpty())
        return std::nullopt;
    g_lineFrame += c;
    if (c != '!' && g_lineFrame.size() < kFrameLength)
        return std::nullopt;
    QByteArray frame = std::exchange(g_lineFrame, QByteArray());
    if (c == '!' && frame.size() == kFrameLength)
        return frame;
    return std::nullopt;
}

// Takes a character that no attempt waits for onto the line: a frame it completes is one that no
// attempt took.
void lineCharacterUntaken(char c)
{
    if (lineCharacter(c))
        ++g_untakenFrames;
}

// What an attempt has received: the reply it takes, or after a time-out what came since the last
// frame it dropped.
struct Attempt {
    QByteArray received;
    bool complete = false; // the reply is taken
    bool timedOut = false; // no reply in time
    bool failed = false;   // timed out or refused by the line
    QString reason;        // why the line refused, when it said why
};

// Takes a character received during the attempt numbered `number` that sent `request`; true when
// it completed the reply that attempt takes, which `a.received` then holds. A frame that began
// before the attempt went out, or that cannot be the reply to the request, is dropped with
// whatever came before it.
bool takeCharacter(Attempt& a, char c, std::uint64_t number, const QByteArray& request)
{
    a.received += c;
    const bool begunNow = g_lineFrameSince == number;
    const std::optional<QByteArray> frame = lineCharacter(c);
    if (!frame)
        return false;
    if (begunNow && canAnswer(request, *frame, g_requestBefore)) {
        a.received = *frame;
        return true;
    }
    ++g_untakenFrames;
    a.received.clear();
    return false;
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
    if (g_lineFrame.isEmpty())
        return 0;
    const qsizetype lacking = kFrameLength - g_lineFrame.size();
    if (lacking < 2)
        return 0;
    return static_cast<int>(static_cast<double>(lacking - 1) * kCharMs);
}

// A line is a port object on a device: another port put in place (or another device) starts afresh.
QString serialLineId(const platform::SerialPort& port)
{
    return QStringLiteral("serial:%1:").arg(reinterpret_cast<quintptr>(&port)) + port.Device();
}

// Before an attempt goes out: what has arrived is no reply to it. It is taken onto the line (a
// frame under way is then known to have begun before the attempt) and dropped.
void dropSerialBacklog(platform::SerialPort& port)
{
    if (port.WaitForInput(0) != platform::WaitResult::Ready)
        return;
    for (QByteArray chunk = port.Read(256); !chunk.isEmpty(); chunk = port.Read(256)) {
        for (const char c : chunk)
            lineCharacterUntaken(c);
    }
}

// The same on the USB adapter.
void dropUsbBacklog(platform::UsbAdapter& usb)
{
    while (usb.ByteWaiting())
        lineCharacterUntaken(static_cast<char>(usb.ReadByte()));
}

QString usbLineId(platform::UsbAdapter& usb)
{
    return QStringLiteral("usb:%1:").arg(reinterpret_cast<quintptr>(&usb)) + usb.PortName();
}

// One attempt on an open serial line: send the request, then gather characters until the reply is
// taken or the limit has passed. The wait blocks on the port (no window events).
Attempt serialAttempt(platform::SerialPort& port, const QByteArray& request, int limitMs)
{
    Attempt a;
    useLine(serialLineId(port));
    dropSerialBacklog(port);
    if (!port.Write(request)) {
        a.reason = QStringLiteral("The serial device %1 did not take the frame.").arg(port.Device());
        a.failed = true; // no reply can come
        return a;
    }
    const std::uint64_t number = noteSent(request);
    const std::int64_t start = platform::NowMs();
    do {
        if (platform::NowMs() - start >= limitMs)
            a.timedOut = true;
        const QByteArray c = port.Read(1);
        if (!c.isEmpty()) {
            a.complete = takeCharacter(a, c.at(0), number, request);
        } else if (!a.timedOut) {
            const int ahead = std::min(msBeforeFrameCanEnd(), remainingMs(start, limitMs) - 1);
            if (ahead > 0)
                platform::SleepMs(ahead);
            if (port.WaitForInput(remainingMs(start, limitMs)) == platform::WaitResult::Gone) {
                // The device went away: this attempt cannot succeed.
                a.reason = QStringLiteral("The serial device %1 is no longer there.").arg(port.Device());
                a.timedOut = true;
            }
        }
    } while (!a.complete && !a.timedOut);
    a.failed = a.timedOut;
    return a;
}

// One attempt on the USB adapter, the same way; the wait hands control to the event loop on every
// pass.
Attempt usbAttempt(platform::UsbAdapter& usb, int limitMs)
{
    Attempt a;
    useLine(usbLineId(usb));
    dropUsbBacklog(usb);
    const QByteArray request = bytesOf(SendBuf);
    QByteArray frame = request;
    const bool sent = usb.SendFrame(frame);
    SendBuf.assignBytes(frame);
    if (!sent) {
        a.reason = QStringLiteral("The USB interface adapter %1 did not take the frame.").arg(usb.PortName());
        a.failed = true;
        return a;
    }
    const std::uint64_t number = noteSent(request);
    YieldToEvents();
    const std::int64_t start = platform::NowMs();
    do {
        if (platform::NowMs() - start >= limitMs)
            a.timedOut = true;
        if (usb.ByteWaiting()) {
            a.complete = takeCharacter(a, static_cast<char>(usb.ReadByte()), number, request);
        } else if (!a.timedOut) {
            const int slice = std::min(kUsbWaitSliceMs, remainingMs(start, limitMs));
            if (usb.WaitForByte(slice) == platform::WaitResult::Gone) {
                a.reason = QStringLiteral("The USB interface adapter %1 is no longer there.").arg(usb.PortName());
                a.timedOut = true;
            }
        }
        YieldToEvents();
    } while (!a.complete && !a.timedOut);
    a.failed = a.timedOut;
    return a;
}

// Makes sure the serial port is open on AppSettings.ComPort; false (with the reason kept) when
// there is no port or it cannot be opened.
bool serialPortReady(platform::SerialPort& port)
{
    if (AppSettings.ComPort == 0) {
        g_failureReason = LangErr[kNoSerialPort];
        // An adapter that is configured but could not be opened is why the serial port was asked.
        const QString adapter = platform::usbAdapter().OpenError();
        if (!adapter.isEmpty())
            g_failureReason += QLatin1Char('\n') + adapter;
        return false;
    }
    if (port.IsOpen())
        return true;
    const platform::SerialOpenResult opened = platform::OpenComPort(AppSettings.ComPort);
    if (!opened.ok()) {
        g_failureReason = opened.message;
        return false;
    }
    // What a newly opened line held is no reply to anything.
    port.DiscardInput();
    g_lineId.clear();
    useLine(serialLineId(port));
    return true;
}

// The platform's wait, yielding the link's way.
void waitWithEvents(double ms, double sliceMs, bool finalYield)
{
    platform::WaitWithEvents(ms, sliceMs, finalYield, &YieldToEvents);
}

// Runs one exchange of SendBuf under the guard: up to maxAttempts attempts on the transport of
// the moment. Leaves ReplyBuf and the failure reason and returns the outcome; CommError and
// CommTimeout are the caller's.
Attempt exchange(int limitMs, int maxAttempts)
{
    ReplyBuf.clear();
    g_failureReason.clear();
    Attempt a;
    int attempts = 0;
    const bool usb = usbCarriesFrames();
    platform::SerialPort& port = platform::serialPort();
    do {
        if (usb) {
            a = usbAttempt(platform::usbAdapter(), limitMs);
        } else if (serialPortReady(port)) {
            a = serialAttempt(port, bytesOf(SendBuf), limitMs);
        } else {
            a = Attempt{};
            a.failed = true; // no port: nothing is sent and nothing repeated
            break;
        }
        if (!a.reason.isEmpty())
            g_failureReason = a.reason;
        if (a.timedOut)
            ++g_timedOutAttempts;
        ++attempts;
    } while (a.failed && attempts < maxAttempts);
    ReplyBuf = a.received;
    if (!a.failed)
        g_failureReason.clear(); // a refusal of the first attempt is no reason after a good second one
    return a;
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
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    CommError = 0;
    CommTimeout = 0;
    const Attempt a = exchange(kReplyTimeoutMs, 2);
    CommTimeout = a.timedOut ? -1 : 0;
    CommError = a.failed ? -1 : 0;
    // The pause is short: one sleep through it keeps the processor time of an exchange low.
    waitWithEvents(kSettlePauseMs, kSettlePauseMs + 1, false);
}

void SendFrameLong()
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    // A stale failure of an earlier exchange must not turn this one's success into a failure.
    CommError = 0;
    CommTimeout = 0;
    const Attempt a = exchange(kReplyTimeoutLongMs, 1);
    CommTimeout = a.timedOut ? -1 : 0;
    CommError = a.failed ? -1 : 0;
}

bool Send_FixedFrame(const char* frame, FrameWait wait)
{
    SendBuf = QString::fromLatin1(frame);
    if (wait == FrameWait::Long)
        SendFrameLong();
    else
        SendFrame();
    return CommError == 0;
}

void Wait_ms(double ms) { waitWithEvents(ms, 5, true); }

QByteArray Exchange_OnLine(platform::SerialPort& line, const QByteArray& frame, int limitMs)
{
    if (!line.IsOpen())
        return {};
    const Attempt a = serialAttempt(line, frame, limitMs);
    return a.complete ? a.received : QByteArray();
}

std::uint64_t Link_UntakenFrames() { return g_untakenFrames; }
std::uint64_t Link_TimedOutAttempts() { return g_timedOutAttempts; }

void Link_AwaitQuietLine(int quietMs, int limitMs)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    const bool usb = usbCarriesFrames();
    platform::UsbAdapter& adapter = platform::usbAdapter();
    platform::SerialPort& port = platform::serialPort();
    if (!usb && !port.IsOpen())
        return; // no line: nothing can come
    useLine(usb ? usbLineId(adapter) : serialLineId(port));
    const std::int64_t end = platform::NowMs() + limitMs;
    for (;;) {
        if (usb)
            dropUsbBacklog(adapter);
        else
            dropSerialBacklog(port);
        const std::int64_t left = std::min(g_lastActivityMs + quietMs, end) - platform::NowMs();
        if (left <= 0)
            return;
        const int slice = static_cast<int>(std::min<std::int64_t>(left, kUsbWaitSliceMs));
        const platform::WaitResult r = usb ? adapter.WaitForByte(slice) : port.WaitForInput(slice);
        if (r == platform::WaitResult::Gone)
            return; // nothing more can come on a line that went away
        YieldToEvents();
    }
}

void Link_FailOutOfStep()
{
    CommError = -1;
    g_failureReason = QStringLiteral(
        "The transmitter's replies were out of step with the requests (a reply came twice, or after "
        "its time-out), so the readings taken cannot be trusted.");
}

FrameReply Parse_Reply(const QByteArray& received)
{
    FrameReply r;
    const qsizetype colon = received.lastIndexOf(':');
    r.text = colon < 0 ? received : received.mid(colon);
    if (r.text.isEmpty())
        return r;
    r.letter = r.text.size() >= 2 ? r.text.at(1) : r.text.back();
    // The byte whose two digits start at position pos (counted from 1), high digit first.
    const auto byteAt = [&r](qsizetype pos) {
        const auto code = [&r](qsizetype n) {
            return n <= r.text.size() ? static_cast<unsigned char>(r.text.at(n - 1)) : 0;
        };
        return Hex2Byte(code(pos + 1), code(pos));
    };
    r.address = 256 * byteAt(3) + byteAt(5);
    for (std::size_t k = 0; k < r.data.size(); ++k)
        r.data[k] = byteAt(7 + 2 * static_cast<qsizetype>(k));
    return r;
}

QString ReplyText() { return cp1252::Decode(ReplyBuf); }

int ReplyCode(int n)
{
    const QByteArray reply = Parse_Reply(ReplyBuf).text;
    if (n < 1 || n > reply.size())
        return 0;
    return static_cast<unsigned char>(reply.at(n - 1));
}

QString Link_FailureReason() { return g_failureReason; }

QString Comm_ErrorText()
{
    QString text = LangErr[kCommError];
    if (!g_failureReason.isEmpty())
        text += QStringLiteral("\n\n") + g_failureReason;
    return text;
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
    g_failureReason.clear();
    g_lineFrame.clear();
    g_lineFrameSince = 0;
    g_lineId.clear();
    g_lastAttempt = 0;
    g_lastRequest.clear();
    g_requestBefore.clear();
    g_untakenFrames = 0;
    g_timedOutAttempts = 0;
    g_lastActivityMs = 0;
}

} // namespace calvex
