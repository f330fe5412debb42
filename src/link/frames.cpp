#include "link/frames.h"

#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "link/identify.h"
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "platform/usb_adapter.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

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

// The identification request and the calibration measurements and trims are answered with
// letters of their own (the model, the next step); every other request is answered with its
// own letter.
bool answeredWithOwnLetter(char command)
{
    switch (command) {
    case 'x':
    case 'a':
    case 'f':
    case 'g':
    case 'e': return false;
    default: return true;
    }
}

// ":" + letter + 4 address digits: what a reply to a memory command repeats of its request.
constexpr qsizetype kEchoLength = 6;

// The letters that answer identification (a model, calibration mode, a memory letter) and the
// calibration steps (the next step: a measurement, the input current, a current or voltage trim).
bool isOwnAnswerLetter(char command, char letter)
{
    if (command == 'x')
        return Is_IdentifyAnswerLetter(letter);
    return letter == 'a' || letter == 'f' || letter == 'g' || letter == 'e';
}

// Whether this whole frame can be the reply to the request: any frame for identification and the
// calibration steps, the request's letter for the others, and letter and address for the memory
// commands "C", "D" and "B".
bool canAnswer(const QByteArray& request, const QByteArray& frame)
{
    const char command = request.size() > 1 ? request.at(1) : '\0';
    if (!answeredWithOwnLetter(command))
        return true;
    if (command == 'C' || command == 'D' || command == 'B')
        return frame.left(kEchoLength) == request.left(kEchoLength);
    return frame.at(1) == command;
}

// The line as the transmitter speaks it. It answers the frames it is sent in the order they came,
// one whole reply frame each, and a reply can come after its attempt has timed out. So every
// attempt sent is owed its reply until one comes or the long time-out has passed, and a reply
// frame settles the oldest owed attempt it can answer. Owed attempts older than the one a reply
// settles will never be answered (the transmitter did not take them) and are forgotten.
//
// The current attempt takes a reply that settles an attempt of its own exchange (the same frame:
// the reply to the first attempt answers the repeat as well, and one that missed the first frame
// answers only the repeat), provided the reply began after the current attempt went out. Replies
// that settle the attempts of earlier exchanges are dropped, whatever their letters.
//
// The characters are gathered on the line, not per attempt: a frame begun before a time-out and
// finished after it is still recognised as the late reply of its own attempt, and the repeat takes
// no part of it.
struct OwedReply {
    QByteArray request;
    std::int64_t sentMs = 0;
    std::uint64_t attempt = 0;  // attempts are numbered in the order they are sent
    std::uint64_t exchange = 0; // the exchange the attempt belongs to
};
struct Settled {
    std::uint64_t attempt = 0; // 0: the reply answers no owed attempt
    std::uint64_t exchange = 0;
    char command = 0;
};
constexpr std::size_t kOwedMax = 16;
std::deque<OwedReply> g_owed;
std::uint64_t g_lastAttempt = 0;
std::uint64_t g_lastExchange = 0;
QByteArray g_lineFrame;            // the frame under way: from its ":" on; empty between frames
std::uint64_t g_lineFrameSince = 0; // the last attempt sent when the frame under way began
QString g_lineId;           // the transport and device the owed attempts went out on

void forgetLine()
{
    g_owed.clear();
    g_lineFrame.clear();
    g_lineFrameSince = 0;
}

// The owed attempts and the frame under way belong to one line: another transport or device
// starts afresh.
void useLine(const QString& id)
{
    if (id != g_lineId)
        forgetLine();
    g_lineId = id;
}

void forgetExpiredOwed()
{
    const std::int64_t now = platform::NowMs();
    std::erase_if(g_owed, [now](const OwedReply& o) { return now - o.sentMs >= kReplyTimeoutLongMs; });
}

// Notes an attempt of the current exchange just sent; returns its number.
std::uint64_t noteAttemptSent(const QByteArray& request)
{
    forgetExpiredOwed();
    if (g_owed.size() >= kOwedMax)
        g_owed.pop_front();
    g_owed.push_back({request, platform::NowMs(), ++g_lastAttempt, g_lastExchange});
    return g_lastAttempt;
}

// Settles the owed attempt a whole reply frame answers (a frame that answers none is dropped).
Settled settleOwed(const QByteArray& frame)
{
    forgetExpiredOwed();
    // A frame that repeats the letter and address of a later request, with a letter that answers
    // no identification (no calibration step), is that request's reply: an identification or step
    // owed before it was never taken (a transmitter may ignore the first identification frame and
    // answer only the second).
    const auto claimedLater = [&frame](std::deque<OwedReply>::const_iterator from) {
        return std::any_of(from, g_owed.cend(), [&frame](const OwedReply& o) {
            return answeredWithOwnLetter(o.request.at(1)) && frame.left(kEchoLength) == o.request.left(kEchoLength);
        });
    };
    auto it = g_owed.begin();
    for (; it != g_owed.end(); ++it) {
        if (!canAnswer(it->request, frame))
            continue;
        const char command = it->request.at(1);
        if (!answeredWithOwnLetter(command) && !isOwnAnswerLetter(command, frame.at(1)) && claimedLater(it + 1))
            continue;
        break;
    }
    if (it == g_owed.end())
        return {};
    const Settled settled{it->attempt, it->exchange, it->request.at(1)};
    g_owed.erase(g_owed.begin(), it + 1);
    return settled;
}

// Takes one received character onto the line; returns the whole frame it completed, or nothing.
// Characters before a ":" (noise, the tail of a frame whose start was missed) are no part of any
// frame; a ":" starts a frame anew; a "!" before the 17th character, or a 17th character that is
// not "!", ends a broken frame that answers nothing.
std::optional<QByteArray> lineCharacter(char c)
{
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

// Takes a character received while no attempt waits (before an exchange starts): a reply it
// completes settles its owed attempt and is dropped.
void takeUnasked(char c)
{
    if (const std::optional<QByteArray> frame = lineCharacter(c))
        settleOwed(*frame);
}

// Takes a character received during the attempt numbered `attempt` (of the current exchange, whose
// request has the letter `command`); true when it completed the reply that attempt takes, which
// ReplyBuf then holds. The reply of another frame is dropped with whatever came before it.
bool takeCharacter(char c, std::uint64_t attempt, char command)
{
    ReplyBuf += c;
    const std::optional<QByteArray> frame = lineCharacter(c);
    if (!frame)
        return false;
    const bool begunNow = g_lineFrameSince == attempt;
    const Settled settled = settleOwed(*frame);
    // Every identification request asks the same question: one that timed out (a transmitter may
    // not take the first identification frame, only the second) shares its answer with the next.
    const bool sameQuestion = settled.exchange == g_lastExchange || (command == 'x' && settled.command == 'x');
    if (settled.attempt != 0 && sameQuestion && begunNow) {
        ReplyBuf = *frame;
        return true;
    }
    ReplyBuf.clear();
    return false;
}

struct Attempt {
    bool timedOut = false; // no reply in time
    bool failed = false;   // timed out or refused by the line
};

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

// A line is a port object on a device: another port put in place (or another device) owes nothing.
QString serialLineId(const platform::SerialPort& port)
{
    return QStringLiteral("serial:%1:").arg(reinterpret_cast<quintptr>(&port)) + port.Device();
}

// Before a serial exchange: what arrived since the last one is no reply to it. Late replies among
// it settle their owed attempts; the rest is dropped.
void takeSerialBacklog(platform::SerialPort& port)
{
    if (!port.IsOpen())
        return;
    useLine(serialLineId(port));
    if (port.WaitForInput(0) == platform::WaitResult::Gone)
        return;
    for (QByteArray chunk = port.Read(256); !chunk.isEmpty(); chunk = port.Read(256)) {
        for (const char c : chunk)
            takeUnasked(c);
    }
}

// One attempt on the serial port: send the request, then gather characters one at a time until
// the reply is complete or the limit has passed. The wait blocks on the port (no window events).
Attempt serialAttempt(platform::SerialPort& port, const QByteArray& request, int limitMs)
{
    ReplyBuf.clear();
    Attempt a;
    bool complete = false;
    useLine(serialLineId(port));
    const bool sent = port.Write(request);
    const std::int64_t start = platform::NowMs();
    if (!sent) {
        g_failureReason = QStringLiteral("The serial device %1 did not take the frame.").arg(port.Device());
        a.failed = true; // no reply can come
        return a;
    }
    const std::uint64_t attempt = noteAttemptSent(request);
    do {
        if (platform::NowMs() - start >= limitMs)
            a.timedOut = true;
        const QByteArray c = port.Read(1);
        if (!c.isEmpty()) {
            complete = takeCharacter(c.at(0), attempt, request.at(1));
        } else if (!a.timedOut) {
            const int ahead = std::min(msBeforeFrameCanEnd(), remainingMs(start, limitMs) - 1);
            if (ahead > 0)
                platform::SleepMs(ahead);
            if (port.WaitForInput(remainingMs(start, limitMs)) == platform::WaitResult::Gone) {
                // The device went away: this attempt cannot succeed.
                g_failureReason = QStringLiteral("The serial device %1 is no longer there.").arg(port.Device());
                a.timedOut = true;
            }
        }
    } while (!complete && !a.timedOut);
    a.failed = a.timedOut;
    return a;
}

// One attempt on the USB adapter. Bytes still waiting from an earlier exchange are no reply to
// this one (late replies among them settle their owed attempts); the wait hands control to the
// event loop on every pass.
Attempt usbAttempt(platform::UsbAdapter& usb, int limitMs)
{
    ReplyBuf.clear();
    Attempt a;
    bool complete = false;
    useLine(QStringLiteral("usb:%1:").arg(reinterpret_cast<quintptr>(&usb)) + usb.PortName());
    while (usb.ByteWaiting())
        takeUnasked(static_cast<char>(usb.ReadByte()));
    const QByteArray request = bytesOf(SendBuf);
    QByteArray frame = request;
    const bool sent = usb.SendFrame(frame);
    SendBuf.assignBytes(frame);
    if (!sent) {
        g_failureReason = QStringLiteral("The USB interface adapter %1 did not take the frame.").arg(usb.PortName());
        a.failed = true;
        return a;
    }
    const std::uint64_t attempt = noteAttemptSent(request);
    YieldToEvents();
    const std::int64_t start = platform::NowMs();
    do {
        if (platform::NowMs() - start >= limitMs)
            a.timedOut = true;
        if (usb.ByteWaiting()) {
            complete = takeCharacter(static_cast<char>(usb.ReadByte()), attempt, request.at(1));
        } else if (!a.timedOut) {
            const int slice = std::min(kUsbWaitSliceMs, remainingMs(start, limitMs));
            if (usb.WaitForByte(slice) == platform::WaitResult::Gone) {
                g_failureReason = QStringLiteral("The USB interface adapter %1 is no longer there.").arg(usb.PortName());
                a.timedOut = true;
            }
        }
        YieldToEvents();
    } while (!complete && !a.timedOut);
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
    // A newly opened line owes no replies.
    port.DiscardInput();
    forgetLine();
    g_lineId = serialLineId(port);
    return true;
}

// The platform's wait, yielding the link's way.
void waitWithEvents(double ms, double sliceMs, bool finalYield)
{
    platform::WaitWithEvents(ms, sliceMs, finalYield, &YieldToEvents);
}

// Runs one exchange of SendBuf under the guard: up to maxAttempts attempts on the transport of
// the moment. Leaves ReplyBuf and returns the outcome; CommError and CommTimeout are the caller's.
Attempt exchange(int limitMs, int maxAttempts)
{
    ++g_lastExchange;
    ReplyBuf.clear();
    g_failureReason.clear();
    Attempt a;
    int attempts = 0;
    if (usbCarriesFrames()) {
        platform::UsbAdapter& usb = platform::usbAdapter();
        do {
            a = usbAttempt(usb, limitMs);
            attempts += a.failed ? 1 : 0;
        } while (a.failed && attempts < maxAttempts);
    } else {
        platform::SerialPort& port = platform::serialPort();
        takeSerialBacklog(port);
        do {
            if (!serialPortReady(port)) {
                a.failed = true; // no port: nothing is sent and nothing repeated
                break;
            }
            a = serialAttempt(port, bytesOf(SendBuf), limitMs);
            attempts += a.failed ? 1 : 0;
        } while (a.failed && attempts < maxAttempts);
    }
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
    forgetLine();
    g_lineId.clear();
    g_lastAttempt = 0;
    g_lastExchange = 0;
}

} // namespace calvex
