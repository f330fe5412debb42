// A simulated transmitter of either generation, independent of the transport that carries its
// frames (in-process lines: sim_line.h; a pseudo-terminal: pty_sim.h).
//
// It answers 17-character frames ":" + letter + 4 hex address + 8 hex data + 2 hex checksum + "!":
//   "x"  identification: ":" + answer letter + zeros ("y" while calibrationMode is set)
//   "D"  the four bytes of the D area at the address      "B"  writes four bytes into the D area
//   "C"  the four bytes of the C area at the address
//   any other letter ("I", "J", "G", "H", "F", ...): acknowledged, address and data echoed
// A handler per letter replaces or extends this (drivers' command sets, calibration steps).
// Frames with a wrong checksum (other than the identification request, which carries "00") or
// the wrong length get no answer. Faults on demand: silence, a late reply, garbage before ":",
// a wrong checksum, a partial frame; and the line gone (unplugged).
#pragma once

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

namespace calvex::test {

enum class SimFault { None, Silence, Late, Garbage, WrongChecksum, Partial };

// One request as received.
struct SimFrame {
    char letter = 0;
    int addr = 0;
    std::array<std::uint8_t, 4> data{};
    QByteArray raw; // the 17 characters
};

// One reply as the line delivers it: byte k has arrived firstByteMs + (k + 1) x charMs after the
// request was handed to the line. A transmitter answers in order: its reply never overtakes one
// it gave before. A reply out of turn (a copy made on the way, a line that reorders) comes at its
// own time, between the others.
struct SimReply {
    QByteArray bytes;
    double firstByteMs = 0;
    double charMs = 0;
    bool outOfTurn = false;
};

// The timing of single replies, for tests of a line out of step with its requests: an extra delay
// of the reply, whether it comes out of turn, and a copy of it that comes once more, out of turn,
// copyAfterMs after it.
struct SimReplyTiming {
    double delayMs = 0;
    bool outOfTurn = false;
    std::optional<double> copyAfterMs;
};

// The reply bytes on their way, earliest first, each with the time it arrives. Replies never
// interleave: one that is due while another is under way waits for its end.
template <typename Time>
class SimReplyQueue {
public:
    struct Byte {
        Time at;
        char c;
        std::uint64_t reply;
    };
    // Puts a reply that the transmitter gave at t0; at(t0, ms) is the time ms after t0.
    template <typename At>
    void Put(const SimReply& r, Time t0, At at)
    {
        if (r.bytes.isEmpty())
            return;
        const std::uint64_t id = ++replies_;
        // A reply in turn comes after the transmitter's reply before it, wherever that one waits.
        std::optional<Time> notBefore;
        auto pos = bytes.begin();
        if (!r.outOfTurn) {
            notBefore = lastInTurn_;
            const auto before = std::find_if(bytes.rbegin(), bytes.rend(),
                                             [this](const Byte& b) { return b.reply == lastInTurnReply_; });
            if (before != bytes.rend()) {
                notBefore = before->at;
                pos = before.base();
            }
        }
        const auto timeOf = [&](qsizetype k) {
            const Time t = at(t0, r.firstByteMs + static_cast<double>(k + 1) * r.charMs);
            return notBefore ? std::max(t, *notBefore) : t;
        };
        // After every byte due by then, and never inside another reply.
        pos = std::upper_bound(pos, bytes.end(), timeOf(0), [](const Time& t, const Byte& b) { return t < b.at; });
        while (pos != bytes.begin() && pos != bytes.end() && pos->reply == std::prev(pos)->reply)
            ++pos;
        const std::size_t from = static_cast<std::size_t>(pos - bytes.begin());
        for (qsizetype k = 0; k < r.bytes.size(); ++k)
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(from + static_cast<std::size_t>(k)),
                         Byte{timeOf(k), r.bytes.at(k), id});
        // One byte at a time on the line: what comes after waits for what is before it.
        for (std::size_t j = std::max<std::size_t>(from, 1); j < bytes.size(); ++j)
            bytes[j].at = std::max(bytes[j].at, bytes[j - 1].at);
        if (!r.outOfTurn) {
            lastInTurnReply_ = id;
            lastInTurn_ = bytes[from + static_cast<std::size_t>(r.bytes.size()) - 1].at;
        }
    }
    std::vector<Byte> bytes;

private:
    std::uint64_t replies_ = 0;
    std::uint64_t lastInTurnReply_ = 0;
    std::optional<Time> lastInTurn_;
};

// The calibration constants of a simulated second-generation transmitter.
struct SimGen2Cal {
    std::array<std::int32_t, 6> resB{1040000, 1041000, 1042000, 1043000, 1044000, 1045000};
    std::array<std::int32_t, 6> resA{1040500, 1041500, 1042500, 1043500, 1044500, 1045500};
    std::int32_t zeroOhm = 8000;
    std::int32_t zeroMv = 6000;
    std::array<std::int32_t, 5> mv{1030000, 1031000, 1032000, 1033000, 1034000}; // 35 .. 560 mV
    std::int32_t cjc = 300000;
    double calTemp = 23.5;
    int dac4 = 9000;
    int dac20 = 45000;
};

class SimTransmitter {
public:
    // Milliseconds per character at 2400 baud with 11 bits a character (start, 8 data, 2 stop).
    static constexpr double kCharMs = 11.0 * 1000.0 / 2400.0;

    // A first-generation transmitter answering "m" with the model code in memory (D 245) and the
    // calibrated memory of sim_gen1.h (layout code 31 at D 176, rotary switch 0 at C 60).
    static SimTransmitter Gen1(int modelCode = 1);
    // A second-generation transmitter answering "n" with the model code in memory (D 773),
    // firmware version 14 (":P"), a calibrated memory (LoadGen2Memory), the temperature-
    // compensation coefficients at D 728..736 (kGen2TempCoef), a mirror of a valid configuration
    // (Pt100 0..100 degC four-wire, 4-20 mA, tag "SIM-TT-01"), a text, and live registers: status
    // C 38 = 0, output C 44 at 12 mA, input C 58 at half the span, cold junction C 61 at the
    // calibration temperature. ":N" 0045 with mode 01 forces C 44 to its count until a release
    // (mode 00) puts the previous count back.
    static SimTransmitter Gen2(int modelCode = 101);
    // The calibration constants of a Gen2() transmitter.
    static inline const SimGen2Cal kGen2Cal{};
    // Stores kGen2Cal in the older layout (D 16..47, 740..751) and, from firmware version 14 on,
    // also in the newer one (set A at D 801..818, zero counts at 841 and 844); below 14 the newer
    // area is cleared.
    void LoadGen2Memory();
    // Live registers of the second generation (C 38 byte, the others 24-bit counts).
    void SetStatus(int bits) { PokeC(38, {bits & 0xFF}); }
    void SetOutputCount(std::int32_t count) { PokeLongC(44, count); }
    void SetInputCount(std::int32_t count) { PokeLongC(58, count); }
    void SetCjcCount(std::int32_t count) { PokeLongC(61, count); }
    void PokeLongC(int addr, std::int32_t v);
    // The count C 44 holds while an output is forced (-1: not forced).
    int forcedCount = -1;
    // The coefficients a Gen2() transmitter holds: the voltage-input slope at 728, the resistance
    // offset at 731 and the resistance slope at 734.
    static constexpr double kGen2TempCoef[3] = {0.5, -2.0, 1.5};

    // Answer to ":P" (reply data byte 1); below 0 the request is only echoed.
    int firmwareVersion = -1;

    // Identification.
    char answerLetter = 'k';
    bool calibrationMode = false; // answers "y" to the identification request
    // Stores the model code where identification looks for it after the memory letter ("l" D 1509,
    // "m" D 245, "n" D 773) and makes that letter the answer.
    void SetModelCode(char memoryLetter, int code);

    // Memory areas (addresses 0..65535).
    std::array<std::uint8_t, 65536> memD{};
    std::array<std::uint8_t, 65536> memC{};
    void PokeD(int addr, std::initializer_list<int> bytes);
    void PokeC(int addr, std::initializer_list<int> bytes);
    // A value as the transmitter's 3-byte float (mantissa low, mantissa high, exponent) and as a
    // 3-byte two's complement integer, at addr of the D area.
    void PokeFloatD(int addr, double v);
    void PokeLongD(int addr, std::int32_t v);

    // Timing: processing delay before a reply, and optional 2400-baud line timing (the request's
    // 17 characters and each reply character take kCharMs on the line).
    double replyDelayMs = 0;
    bool lineTiming = false;
    // When set, the timing of each reply given (after the fault below).
    std::function<SimReplyTiming(const SimFrame&)> replyTiming;

    // Faults: the next `after` requests are answered normally, then `count` requests (-1: all
    // from then on) get the fault. A new call replaces the plan.
    void SetFault(SimFault fault, int count = 1, int after = 0);
    void ClearFault() { SetFault(SimFault::None, 0, 0); }
    double lateDelayMs = 5000;          // extra delay of SimFault::Late
    QByteArray garbage = "\x7f?#";      // sent before ":" by SimFault::Garbage
    int partialLength = 9;              // characters sent by SimFault::Partial
    // The line gone: the transports report the device gone while this is set.
    bool unplugged = false;
    bool checkChecksums = true;

    // Own behaviour for a letter: return the reply (any bytes) or nothing for silence.
    using Handler = std::function<std::optional<QByteArray>(SimTransmitter&, const SimFrame&)>;
    void SetHandler(char letter, Handler handler) { handlers_[letter] = std::move(handler); }
    // The letter's handler (empty when it has none), so that a new one can pass frames on to it.
    Handler HandlerFor(char letter) const
    {
        const auto it = handlers_.find(letter);
        return it == handlers_.end() ? Handler() : it->second;
    }
    // The built-in answer, handlers aside.
    std::optional<QByteArray> DefaultAnswer(const SimFrame& f);

    // Every complete request received (also those refused), in order, while keepLog is set.
    std::vector<QByteArray> received;
    bool keepLog = true;
    // How many requests with this letter arrived.
    int CountOf(char letter) const;

    // Feeds received bytes; returns the replies to the requests they completed.
    std::vector<SimReply> Feed(const QByteArray& bytes);

    // A frame with its checksum: ":" + letter + address + data + checksum + "!".
    static QByteArray MakeFrame(char letter, int addr, const std::array<std::uint8_t, 4>& data);
    // A count as reply data: three bytes two's complement, low byte first, then 0.
    static std::array<std::uint8_t, 4> CountData(std::int32_t count)
    {
        const auto u = static_cast<std::uint32_t>(count) & 0xFFFFFFu;
        return {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>((u >> 8) & 0xFF),
                static_cast<std::uint8_t>((u >> 16) & 0xFF), 0};
    }
    static int Checksum(const QByteArray& frame14);

private:
    std::optional<QByteArray> answer(const SimFrame& f);
    SimFault nextFault();

    QByteArray pending_;
    std::map<char, Handler> handlers_;
    SimFault fault_ = SimFault::None;
    int faultAfter_ = 0;
    int faultCount_ = 0;
};

} // namespace calvex::test
