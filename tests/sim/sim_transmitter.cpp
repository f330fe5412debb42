/*
 * Plays the transmitter's side of the frame protocol. Feed collects characters up to '!', cuts the
 * request at its last ':', and parses the 17-character frame: ':', letter, four hex digits of
 * address, eight of data, two of checksum, '!'. A frame that passes the optional checksum test is
 * answered by the handler set for its letter, or by DefaultAnswer. The fault set by SetFault and
 * the replyTiming hook then turn the answer into SimReply records with their delays. Gen1 and Gen2
 * build transmitters with model code, D memory and live registers, and the Poke helpers write
 * bytes, longs and floats into C and D.
 */
#include "sim/sim_transmitter.h"

#include "sim/sim_gen1.h"

#include <cmath>

namespace calvex::test {
namespace {

// Lower-case letters give -1, so a frame written in lower-case hex is rejected by parse.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The byte of two hex digits, or -1 when they are not upper-case hex.
int hexByte(const QByteArray& s, int pos)
{
    const int hi = hexDigit(s.at(pos));
    const int lo = hexDigit(s.at(pos + 1));
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
}

void appendHex(QByteArray& out, int v)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(v >> 4) & 0xF];
    out += digits[v & 0xF];
}

std::optional<SimFrame> parse(const QByteArray& raw)
{
    // For example, ":D012000000000DF!" reads four bytes of D from address 0x0120; its checksum DF
    // is traced at Checksum.
    if (raw.size() != 17 || raw.at(0) != ':' || raw.at(16) != '!')
        return std::nullopt;
    SimFrame f;
    f.raw = raw;
    f.letter = raw.at(1);
    const int a1 = hexByte(raw, 2);
    const int a2 = hexByte(raw, 4);
    if (a1 < 0 || a2 < 0)
        return std::nullopt;
    f.addr = a1 * 256 + a2;
    for (int k = 0; k < 4; ++k) {
        const int b = hexByte(raw, 6 + 2 * k);
        if (b < 0)
            return std::nullopt;
        f.data[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(b);
    }
    // The checksum digits only have to be hex here; whether they match is left to Feed.
    if (hexByte(raw, 14) < 0)
        return std::nullopt;
    return f;
}

// Addresses wrap at 0xFFFF, so a read at 65534 returns bytes 65534, 65535, 0 and 1.
std::array<std::uint8_t, 4> readArea(const std::array<std::uint8_t, 65536>& area, int addr)
{
    std::array<std::uint8_t, 4> out{};
    for (int k = 0; k < 4; ++k)
        out[static_cast<std::size_t>(k)] = area[static_cast<std::size_t>((addr + k) & 0xFFFF)];
    return out;
}

} // namespace

SimTransmitter SimTransmitter::Gen1(int modelCode)
{
    SimTransmitter t;
    t.SetModelCode('m', modelCode);
    Gen1_Load(t, modelCode);
    return t;
}

SimTransmitter SimTransmitter::Gen2(int modelCode)
{
    SimTransmitter t;
    t.SetModelCode('n', modelCode);
    // Set before LoadGen2Memory, which writes set A and the zero counts only from version 14 on.
    t.firmwareVersion = 14;
    t.LoadGen2Memory();
    for (int k = 0; k < 3; ++k)
        t.PokeFloatD(728 + 3 * k, kGen2TempCoef[k]);
    // The mirror of a valid configuration.
    t.PokeD(288, {0});
    t.PokeFloatD(289, 0);
    t.PokeFloatD(292, 100);
    t.PokeD(295, {4, 0, 0, 0});
    t.PokeFloatD(299, 0);
    t.PokeFloatD(302, 22.8);
    t.PokeFloatD(305, 3.5);
    t.PokeFloatD(308, 0);
    t.PokeFloatD(311, 100);
    t.PokeFloatD(314, 100);
    t.PokeFloatD(317, 100);
    t.PokeFloatD(320, 4);
    t.PokeFloatD(323, 20);
    const QByteArray tag = "SIM-TT-01      ";
    for (int k = 0; k < tag.size(); ++k)
        t.memD[static_cast<std::size_t>(336 + k)] = static_cast<std::uint8_t>(tag.at(k));
    t.PokeFloatD(701, 3.8);
    t.PokeFloatD(704, 20.5);
    for (int a = 707; a < 715; ++a)
        t.memD[static_cast<std::size_t>(a)] = ' ';
    t.PokeD(715, {1});
    t.PokeFloatD(779, 100);
    t.PokeD(72, {16 + 32 + 64});
    const QByteArray text = QByteArray("Simulated transmitter").leftJustified(128, ' ');
    for (int k = 0; k < 128; ++k)
        t.memD[static_cast<std::size_t>(384 + k)] = static_cast<std::uint8_t>(text.at(k));
    // Live registers.
    t.SetStatus(0);
    t.SetOutputCount((kGen2Cal.dac4 + kGen2Cal.dac20) / 2);
    t.SetInputCount((kGen2Cal.dac20 - kGen2Cal.dac4) / 2);
    t.SetCjcCount(524288 + kGen2Cal.cjc);
    t.SetHandler('N', [](SimTransmitter& s, const SimFrame& f) -> std::optional<QByteArray> {
        // With first data byte 1, the output is forced to the count in data bytes 1..2, low byte
        // first. The measured count in C 44..46 is kept only on the first force, so repeated
        // forces still restore the original. With first data byte 0, that count comes back and
        // forcedCount returns to -1.
        if (f.addr == 0x45 && f.data[0] == 1) {
            if (s.forcedCount < 0) // keep the measured count for the release
                s.forcedCount = s.memC[44] + 256 * s.memC[45] + 65536 * s.memC[46];
            s.SetOutputCount(f.data[1] + 256 * f.data[2]);
        } else if (f.addr == 0x45 && f.data[0] == 0 && s.forcedCount >= 0) {
            s.SetOutputCount(s.forcedCount);
            s.forcedCount = -1;
        }
        return MakeFrame('N', f.addr, f.data);
    });
    return t;
}

void SimTransmitter::LoadGen2Memory()
{
    const SimGen2Cal& c = kGen2Cal;
    PokeD(0, {22});
    for (int k = 0; k < 6; ++k)
        PokeLongD(16 + 3 * k, c.resB[static_cast<std::size_t>(k)]);
    PokeLongD(34, c.mv[1]);
    PokeLongD(37, c.cjc);
    PokeFloatD(40, c.calTemp);
    PokeLongD(43, c.dac4);
    PokeLongD(45, c.dac20);
    PokeLongD(740, c.mv[0]);
    PokeLongD(743, c.mv[2]);
    PokeLongD(746, c.mv[3]);
    PokeLongD(749, c.mv[4]);
    // Cleared first, so a firmware version below 14 leaves set A and the zero counts at zero
    // rather than at old contents.
    for (int a = 801; a < 848; ++a)
        memD[static_cast<std::size_t>(a)] = 0;
    if (firmwareVersion < 14)
        return;
    for (int k = 0; k < 6; ++k)
        PokeLongD(801 + 3 * k, c.resA[static_cast<std::size_t>(k)]);
    PokeLongD(841, c.zeroOhm);
    PokeLongD(844, c.zeroMv);
}

void SimTransmitter::PokeLongC(int addr, std::int32_t v) { Gen1_PutLong(memC, addr, v); }

void SimTransmitter::PokeFloatD(int addr, double v) { Gen1_PutFloat(memD, addr, v); }

void SimTransmitter::PokeLongD(int addr, std::int32_t v) { Gen1_PutLong(memD, addr, v); }

void SimTransmitter::SetModelCode(char memoryLetter, int code)
{
    // 'l' places the code at D 1509, 'm' at D 245, any other letter at D 773; the letter also
    // becomes the identification answer.
    const int addr = memoryLetter == 'l' ? 1508 : memoryLetter == 'm' ? 244 : 772;
    memD[static_cast<std::size_t>(addr + 1)] = static_cast<std::uint8_t>(code);
    answerLetter = memoryLetter;
}

void SimTransmitter::PokeD(int addr, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        memD[static_cast<std::size_t>((addr++) & 0xFFFF)] = static_cast<std::uint8_t>(b);
}

void SimTransmitter::PokeC(int addr, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        memC[static_cast<std::size_t>((addr++) & 0xFFFF)] = static_cast<std::uint8_t>(b);
}

void SimTransmitter::SetFault(SimFault fault, int count, int after)
{
    fault_ = fault;
    faultCount_ = count;
    faultAfter_ = after;
}

int SimTransmitter::CountOf(char letter) const
{
    int n = 0;
    for (const QByteArray& r : received)
        n += (r.size() > 1 && r.at(1) == letter) ? 1 : 0;
    return n;
}

// First lets faultAfter_ requests pass untouched, then applies the fault faultCount_ times. A
// negative count never runs out, so SetFault(Silence, -1) lasts until ClearFault.
SimFault SimTransmitter::nextFault()
{
    if (fault_ == SimFault::None)
        return SimFault::None;
    if (faultAfter_ > 0) {
        --faultAfter_;
        return SimFault::None;
    }
    if (faultCount_ == 0)
        return SimFault::None;
    if (faultCount_ > 0)
        --faultCount_;
    return fault_;
}

int SimTransmitter::Checksum(const QByteArray& frame14)
{
    int sum = 0;
    for (int pos = 2; pos + 1 < 14 && pos + 1 < frame14.size(); pos += 2) {
        const int b = hexByte(frame14, pos);
        sum += b < 0 ? 0 : b;
    }
    // Makes the six address and data bytes plus the checksum sum to 0 modulo 256. For example,
    // 0x01 + 0x20 = 33 gives (256 - 33) % 256 = 223 = 0xDF.
    return (256 - sum % 256) % 256;
}

QByteArray SimTransmitter::MakeFrame(char letter, int addr, const std::array<std::uint8_t, 4>& data)
{
    QByteArray f(1, ':');
    f += letter;
    appendHex(f, (addr >> 8) & 0xFF);
    appendHex(f, addr & 0xFF);
    for (std::uint8_t b : data)
        appendHex(f, b);
    appendHex(f, Checksum(f));
    f += '!';
    return f;
}

std::optional<QByteArray> SimTransmitter::answer(const SimFrame& f)
{
    // A handler replaces the default for its letter entirely; handlers that want the usual answer
    // call DefaultAnswer, or the handler they wrapped, themselves.
    if (auto it = handlers_.find(f.letter); it != handlers_.end())
        return it->second(*this, f);
    return DefaultAnswer(f);
}

std::optional<QByteArray> SimTransmitter::DefaultAnswer(const SimFrame& f)
{
    switch (f.letter) {
    // Identification gets address and data of zero, with 'y' in calibration mode and otherwise the
    // model's letter.
    case 'x': return MakeFrame(calibrationMode ? 'y' : answerLetter, 0, {});
    case 'D': return MakeFrame('D', f.addr, readArea(memD, f.addr));
    case 'C': return MakeFrame('C', f.addr, readArea(memC, f.addr));
    case 'P':
        // A negative firmwareVersion makes 'P' echo the request like any unknown letter.
        if (firmwareVersion >= 0)
            return MakeFrame('P', 0, {static_cast<std::uint8_t>(firmwareVersion), 0, 0, 0});
        return MakeFrame(f.letter, f.addr, f.data);
    case 'B':
        for (int k = 0; k < 4; ++k)
            memD[static_cast<std::size_t>((f.addr + k) & 0xFFFF)] = f.data[static_cast<std::size_t>(k)];
        return MakeFrame('B', f.addr, f.data);
    default: return MakeFrame(f.letter, f.addr, f.data);
    }
}

std::vector<SimReply> SimTransmitter::Feed(const QByteArray& bytes)
{
    std::vector<SimReply> out;
    for (char c : bytes) {
        pending_ += c;
        if (c != '!')
            continue;
        // A request runs from its last ":" to the "!"; anything before it is line noise.
        const qsizetype start = pending_.lastIndexOf(':');
        // Without any ':', the whole pending text is logged but then fails parse, since it does
        // not start with ':'.
        const QByteArray raw = start < 0 ? pending_ : pending_.mid(start);
        pending_.clear();
        if (keepLog)
            received.push_back(raw);
        const std::optional<SimFrame> f = parse(raw);
        if (!f)
            continue;
        // Identification requests skip the check; any other frame with a wrong checksum gets no
        // reply.
        if (checkChecksums && f->letter != 'x' && hexByte(raw, 14) != Checksum(raw.left(14)))
            continue;
        std::optional<QByteArray> reply = answer(*f);
        // Advances for every frame that reached answer, even when the handler stayed silent, so
        // faultAfter_ and faultCount_ count requests, not replies.
        const SimFault fault = nextFault();
        if (!reply || fault == SimFault::Silence)
            continue;
        SimReply r;
        r.bytes = *reply;
        r.firstByteMs = replyDelayMs;
        if (lineTiming) {
            r.charMs = kCharMs;
            r.firstByteMs += kCharMs * 17; // the request itself on the line, then the first reply character
        }
        switch (fault) {
        case SimFault::Late: r.firstByteMs += lateDelayMs; break;
        case SimFault::Garbage: r.bytes.prepend(garbage); break;
        case SimFault::WrongChecksum:
            // Bumps the checksum by one modulo 256, but only on full-length replies; a shorter
            // reply is left as it is.
            if (r.bytes.size() >= 17) {
                QByteArray cs;
                appendHex(cs, (hexByte(r.bytes, 14) + 1) & 0xFF);
                r.bytes.replace(14, 2, cs);
            }
            break;
        case SimFault::Partial: r.bytes.truncate(partialLength); break;
        default: break;
        }
        if (replyTiming) {
            const SimReplyTiming timing = replyTiming(*f);
            r.firstByteMs += timing.delayMs;
            r.outOfTurn = timing.outOfTurn;
            // The reply goes out twice: once in turn, then a copy copyAfterMs later that is marked
            // out of turn.
            if (timing.copyAfterMs) {
                SimReply copy = r;
                copy.firstByteMs += *timing.copyAfterMs;
                copy.outOfTurn = true;
                out.push_back(r);
                out.push_back(copy);
                continue;
            }
        }
        out.push_back(r);
    }
    return out;
}

} // namespace calvex::test
