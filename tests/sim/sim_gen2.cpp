#include "sim/sim_gen2.h"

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
            if (f.letter == 'g')
                script->dacCounts.push_back(f.data[0] + 256 * f.data[1]);
            if (script->silentRequests[key].count(request) != 0)
                return std::nullopt;
            switch (f.letter) {
            case 'a': {
                std::deque<std::int32_t>& queue = script->counts[key];
                std::int32_t v = 0;
                if (queue.empty()) {
                    v = Gen2_DefaultReading(key, request, sim.firmwareVersion);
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

} // namespace calvex::test
