#include "sim/sim_gen2.h"

#include <cmath>
#include <memory>
#include <utility>

namespace calvex::test {

namespace {

struct DefaultReadings {
    const char* word;
    std::vector<std::int32_t> perStep; // the readings of the steps that use the word, in order
};

// Readings inside every window for the nominal references: the expected counts of the
// resistance and millivolt steps, 250000 at 3200 ohm (stored as 500000), 426098 at 500 mV
// (stored as 477230 at 560 mV), a zero count of 3000 ohm-side and 6000 mV-side, and a cold
// junction of 300000.
const DefaultReadings kDefaults[] = {
    {"15050060", {300000}},
    {"99150060", {524288 + 300000}},
    {"25650060", {3000, 493116}},
    {"35650060", {493116}},
    {"34640060", {492869}},
    {"24640060", {492869}},
    {"33630060", {492625}},
    {"23630060", {492625}},
    {"32620060", {492297}},
    {"22620060", {492297}},
    {"31610060", {491811}},
    {"21610060", {491811}},
    {"30600060", {250000}},
    {"20600060", {250000}},
    {"65050060", {6000, 477856}},
    {"64040060", {477856}},
    {"63030060", {477856}},
    {"62020060", {477856}},
    {"61010060", {426098}},
};

constexpr int kReadingsPerStep = 25;

QByteArray WordOf(const SimFrame& f) { return f.raw.mid(6, 8); }

using Memory = std::array<std::uint8_t, 65536>;

// A 24-bit count in memory, low byte first, with its sign.
std::int32_t LongAt(const Memory& m, int addr)
{
    std::int32_t v = m[static_cast<std::size_t>(addr)] | (m[static_cast<std::size_t>(addr + 1)] << 8) |
                     (m[static_cast<std::size_t>(addr + 2)] << 16);
    return (v & 0x800000) != 0 ? v - 0x1000000 : v;
}

// A float in memory: a 16-bit mantissa (sign bit, then fifteen bits of a fraction from 1/2 up to
// 1) and a signed exponent byte.
double FloatAt(const Memory& m, int addr)
{
    const int mant = m[static_cast<std::size_t>(addr)] | (m[static_cast<std::size_t>(addr + 1)] << 8);
    const int exponent = static_cast<std::int8_t>(m[static_cast<std::size_t>(addr + 2)]);
    const double v = std::ldexp((mant & 0x7FFF) / 32768.0, exponent);
    return (mant & 0x8000) != 0 ? -v : v;
}

// The terminal sensor, a Pt100, from 0 degC up.
double Pt100Ohm(double degC) { return 100.0 * (1.0 + 3.9083e-3 * degC - 5.775e-7 * degC * degC); }

// An RTD input's excitation shares its reference with the terminal sensor, which then reads low
// by this factor (rc: the terminal sensor's resistance at the calibration temperature).
double RtdInputLoad(double rc)
{
    const double e = 0.36 / 1000.0;
    const double x = 511.0 * (1.23 / (rc + 6810.0) + e);
    const double y = 511.0 / (rc + 6810.0) + 1.0;
    return (x / y / 511.0 - e) / (1.23 / (rc + 7321.0));
}

} // namespace

std::int32_t Gen2_DefaultReading(const QByteArray& word, int request, int firmwareVersion)
{
    for (const DefaultReadings& d : kDefaults) {
        if (word != d.word)
            continue;
        std::size_t step = static_cast<std::size_t>((request - 1) / kReadingsPerStep);
        // Before version 14 the zero-millivolt step is skipped: the word's first use is 35 mV.
        if (firmwareVersion < 14 && word == "65050060")
            ++step;
        return d.perStep[std::min(step, d.perStep.size() - 1)];
    }
    return 0;
}

Gen2CalScript& Gen2_CalibrationMode(SimTransmitter& t)
{
    auto script = std::make_shared<Gen2CalScript>();
    for (const char letter : {'I', 'D', 'B', 'J', 'F', 'G', 'K', 'P', 'a', 'g', 'h', 'Q'}) {
        SimTransmitter::Handler before = t.HandlerFor(letter);
        t.SetHandler(letter, [script, before](SimTransmitter& sim, const SimFrame& f) -> std::optional<QByteArray> {
            const QByteArray key = f.letter == 'a' ? WordOf(f) : QByteArray(1, f.letter);
            const int request = ++script->requests[key];
            if (f.letter == 'K')
                script->runRequests.clear();
            const int runRequest = ++script->runRequests[key];
            if (f.letter == 'g')
                script->dacCounts.push_back(f.data[0] + 256 * f.data[1]);
            if (script->silentRequests[key].count(request) != 0)
                return std::nullopt;
            switch (f.letter) {
            case 'a': {
                std::deque<std::int32_t>& queue = script->counts[key];
                std::int32_t v = 0;
                if (queue.empty()) {
                    v = Gen2_DefaultReading(key, runRequest, sim.firmwareVersion);
                } else {
                    v = queue.front();
                    queue.pop_front();
                }
                return SimTransmitter::MakeFrame('a', f.addr, SimTransmitter::CountData(v));
            }
            case 'g':
                return SimTransmitter::MakeFrame('g', f.addr, f.data);
            case 'K': sim.calibrationMode = true; break;
            case 'h': sim.calibrationMode = false; break;
            default: break;
            }
            return before ? before(sim, f) : sim.DefaultAnswer(f);
        });
    }
    return *script;
}

void Gen2_BenchTerminal(SimTransmitter& t, double degC)
{
    SimTransmitter::Handler before = t.HandlerFor('C');
    t.SetHandler('C', [before, degC](SimTransmitter& sim, const SimFrame& f) -> std::optional<QByteArray> {
        const double rc = Pt100Ohm(FloatAt(sim.memD, 40));
        const int input = sim.memD[288];
        const bool rtd = input <= 3 || (input >= 18 && input <= 20);
        const double count = Pt100Ohm(degC) / rc * LongAt(sim.memD, 37) * (rtd ? RtdInputLoad(rc) : 1.0);
        sim.SetCjcCount(524288 + static_cast<std::int32_t>(std::lround(count)));
        return before ? before(sim, f) : sim.DefaultAnswer(f);
    });
}

} // namespace calvex::test
