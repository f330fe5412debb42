/*
 * Gives a SimTransmitter the memory layout and request handlers of a first-generation transmitter.
 * Gen1_Load fills memory D with a calibration block, a parameter block and a configuration copy,
 * copies the parameter block into memory C, sets the live registers and installs the write and
 * forcing handlers. The Gen1_Set helpers place live values in memory C at addresses chosen by the
 * model byte read from D[245]. Gen1_CalibrationMode then swaps in scripted handlers that share one
 * Gen1CalScript, which the caller tunes through the returned reference.
 */
#include "sim/sim_gen1.h"

#include <cmath>

namespace calvex::test {

namespace {

// Models 0 and 10 form the rotary group; every other code uses the other register layout.
bool IsRotaryModel(int model) { return model == 0 || model == 10; }

std::optional<QByteArray> WriteC(SimTransmitter& t, const SimFrame& f)
{
    // Writes four bytes from addr, wrapping past 0xFFFF, so addr 0xFFFE writes 0xFFFE, 0xFFFF, 0
    // and 1.
    for (int k = 0; k < 4; ++k)
        t.memC[static_cast<std::size_t>((f.addr + k) & 0xFFFF)] = f.data[static_cast<std::size_t>(k)];
    return SimTransmitter::MakeFrame('A', f.addr, f.data);
}

std::optional<QByteArray> WriteD(SimTransmitter& t, const SimFrame& f)
{
    for (int k = 0; k < 4; ++k)
        t.memD[static_cast<std::size_t>((f.addr + k) & 0xFFFF)] = f.data[static_cast<std::size_t>(k)];
    // Re-mirrors after each D write so that C's copy of the parameter block matches.
    Gen1_Mirror(t);
    return SimTransmitter::MakeFrame('B', f.addr, f.data);
}

std::optional<QByteArray> StartForcing(SimTransmitter& t, const SimFrame& f)
{
    // Any nonzero data byte enters calibration mode; all zeros leave the mode as it was.
    if (f.data[0] != 0 || f.data[1] != 0 || f.data[2] != 0 || f.data[3] != 0)
        t.calibrationMode = true;
    return SimTransmitter::MakeFrame('L', f.addr, f.data);
}

std::optional<QByteArray> EndForcing(SimTransmitter& t, const SimFrame& f)
{
    t.calibrationMode = false;
    return SimTransmitter::MakeFrame('y', f.addr, f.data);
}

void PutText(std::array<std::uint8_t, 65536>& area, int addr, const char* text)
{
    // Writes exactly 15 characters, truncating longer text and padding shorter text with spaces,
    // then a zero at addr+15. "SIM-TT" takes 6 letters, 9 spaces and the zero.
    for (int k = 0; k < 15; ++k) {
        const char c = *text ? *text++ : ' ';
        area[static_cast<std::size_t>(addr + k)] = static_cast<std::uint8_t>(c);
    }
    area[static_cast<std::size_t>(addr + 15)] = 0;
}

void PutWord(std::array<std::uint8_t, 65536>& area, int addr, int value)
{
    // Stored low byte first, in 16 bits.
    area[static_cast<std::size_t>(addr)] = static_cast<std::uint8_t>(value & 0xFF);
    area[static_cast<std::size_t>(addr + 1)] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The count of a step without a count of its own: inside the step's window on the model group.
int DefaultCount(const QByteArray& name, bool rotary)
{
    static const std::map<QByteArray, int> kRotary{{"a4", 50000}, {"a0", 50000}, {"a1", 50000},
                                                   {"a2", 50000}, {"f0", 50000}, {"a3", 70000}};
    static const std::map<QByteArray, int> kOther{{"a4", 40000}, {"a0", 50000}, {"a1", 25000}, {"a2", 35000},
                                                  {"aB", 35000}, {"a3", 60000}, {"a9", 60000}, {"aA", 60000},
                                                  {"a5", 60000}, {"a6", 40000}, {"a7", 25000}, {"a8", 35000},
                                                  {"f0", 40000}};
    const auto& table = rotary ? kRotary : kOther;
    const auto it = table.find(name);
    // A name missing from the table yields a count of 0.
    return it == table.end() ? 0 : it->second;
}

// The reply as named by the script.
QByteArray Named(Gen1CalScript& script, QByteArray reply)
{
    // Characters 1 and 2 of the reply are the step name. A rename applies once and is then erased,
    // so later replies keep the original name.
    const QByteArray name = reply.mid(1, 2);
    if (auto it = script.renamed.find(name); it != script.renamed.end()) {
        reply.replace(1, 2, it->second);
        script.renamed.erase(it);
    }
    return reply;
}

} // namespace

void Gen1_PutLong(std::array<std::uint8_t, 65536>& area, int addr, int value)
{
    // Stores 24 bits low byte first and drops higher bits, so -1 becomes FF FF FF.
    const unsigned v = static_cast<unsigned>(value) & 0xFFFFFFu;
    for (int k = 0; k < 3; ++k)
        area[static_cast<std::size_t>(addr + k)] = static_cast<std::uint8_t>((v >> (8 * k)) & 0xFF);
}

void Gen1_PutFloat(std::array<std::uint8_t, 65536>& area, int addr, double value)
{
    // The value is stored as three bytes: a 16-bit mantissa with its sign in the top bit, then an
    // exponent byte. Example: 23.5 halves five times to 0.734375, giving exponent 5 and mantissa
    // 24064, which is stored as bytes 00 5E 05. A zero value writes three zero bytes.
    int mant = 0;
    int exponent = 0;
    if (value != 0) {
        double m = std::fabs(value);
        while (m >= 1) {
            m /= 2;
            ++exponent;
        }
        while (m < 0.5) {
            m *= 2;
            --exponent;
        }
        mant = static_cast<int>(m * 32768) | (value < 0 ? 0x8000 : 0);
    }
    area[static_cast<std::size_t>(addr)] = static_cast<std::uint8_t>(mant & 0xFF);
    area[static_cast<std::size_t>(addr + 1)] = static_cast<std::uint8_t>((mant >> 8) & 0xFF);
    area[static_cast<std::size_t>(addr + 2)] = static_cast<std::uint8_t>(exponent & 0xFF);
}

int Gen1_Model(const SimTransmitter& t) { return t.memD[245]; }

void Gen1_Mirror(SimTransmitter& t)
{
    // Copies D[52..127], 76 bytes, to C[164..239].
    for (int a = 52; a <= 127; ++a)
        t.memC[static_cast<std::size_t>(a + 112)] = t.memD[static_cast<std::size_t>(a)];
}

void Gen1_SetRawCount(SimTransmitter& t, int count)
{
    Gen1_PutLong(t.memC, IsRotaryModel(Gen1_Model(t)) ? 0x77 : 0x3A, count);
}

void Gen1_SetDacNow(SimTransmitter& t, int count) { PutWord(t.memC, IsRotaryModel(Gen1_Model(t)) ? 0x32 : 0x31, count); }

void Gen1_SetStatus(SimTransmitter& t, int statusByte)
{
    t.memC[IsRotaryModel(Gen1_Model(t)) ? 0x42u : 0x39u] = static_cast<std::uint8_t>(statusByte);
}

void Gen1_SetCjc(SimTransmitter& t, int signal, int offset)
{
    const bool rotary = IsRotaryModel(Gen1_Model(t));
    Gen1_PutLong(t.memC, rotary ? 0x89 : 0xF9, signal);
    Gen1_PutLong(t.memC, rotary ? 0x8C : 0xFC, offset);
}

void Gen1_SetRotarySwitch(SimTransmitter& t, int code) { t.memC[0x3C] = static_cast<std::uint8_t>(code); }

Gen1CalScript& Gen1_CalibrationMode(SimTransmitter& t)
{
    auto script = std::make_shared<Gen1CalScript>();
    // Counts each step's requests from 1 and gives no reply for request numbers listed in
    // silentRequests.
    const auto step = [script](SimTransmitter& sim, const SimFrame& f) -> std::optional<QByteArray> {
        const QByteArray reply = SimTransmitter::MakeFrame(f.letter, f.addr, f.data);
        QByteArray name = reply.mid(1, 2);
        // An a0 request carrying that text at raw characters 6 to 13 is counted and looked up as
        // step a5.
        if (name == "a0" && f.raw.mid(6, 8) == "24143000")
            name = "a5";
        const int request = ++script->requests[name];
        if (script->silentRequests[name].count(request) != 0)
            return std::nullopt;
        std::deque<int>& queue = script->counts[name];
        // The last queued count repeats. Example: a queue of {100, 200} answers 100, then 200 for
        // every later request. An empty queue falls back to the default for the model group.
        int count = queue.empty() ? DefaultCount(name, IsRotaryModel(Gen1_Model(sim))) : queue.front();
        if (queue.size() > 1)
            queue.pop_front();
        return Named(*script, SimTransmitter::MakeFrame(f.letter, f.addr, SimTransmitter::CountData(count)));
    };
    const auto echo = [script](SimTransmitter&, const SimFrame& f) -> std::optional<QByteArray> {
        return Named(*script, SimTransmitter::MakeFrame(f.letter, f.addr, f.data));
    };
    t.SetHandler('a', step);
    t.SetHandler('f', step);
    t.SetHandler('g', echo);
    t.SetHandler('e', echo);
    t.SetHandler('B', [script](SimTransmitter& sim, const SimFrame& f) -> std::optional<QByteArray> {
        // A write picked by dropWrite gets no reply and leaves memory D unchanged.
        if (script->dropWrite && script->dropWrite(f))
            return std::nullopt;
        return WriteD(sim, f);
    });
    t.SetHandler('D', [script](SimTransmitter& sim, const SimFrame& f) -> std::optional<QByteArray> {
        std::array<std::uint8_t, 4> data{};
        for (int k = 0; k < 4; ++k)
            data[static_cast<std::size_t>(k)] = sim.memD[static_cast<std::size_t>((f.addr + k) & 0xFFFF)];
        // Flips bits of the first byte read back at that address, so the read-back differs from
        // what was written.
        if (auto it = script->readBackXor.find(f.addr); it != script->readBackXor.end())
            data[0] = static_cast<std::uint8_t>(data[0] ^ it->second);
        return SimTransmitter::MakeFrame('D', f.addr, data);
    });
    // The script is owned by the shared pointer captured in the handlers.
    return *script;
}

void Gen1_Load(SimTransmitter& t, int modelCode)
{
    auto& d = t.memD;
    const bool rotary = IsRotaryModel(modelCode);
    // Calibration block.
    d[0] = 22;
    d[1] = 1;
    d[2] = 1;
    Gen1_PutLong(d, 10, 123456);  // 100 ohm (model 3: 4 mA)
    Gen1_PutLong(d, 13, 246000);  // 200 ohm
    Gen1_PutLong(d, 16, 1228000); // 1000 ohm
    Gen1_PutLong(d, 19, 611000);  // 50 mV
    Gen1_PutLong(d, 22, 245000);  // 20 mA
    Gen1_PutLong(d, 25, 41000);   // cold junction
    Gen1_PutFloat(d, 28, 23.5);
    PutWord(d, 32, 8000);
    PutWord(d, 34, 40000);
    // Only non-rotary models get the long at 36.
    if (!rotary)
        Gen1_PutLong(d, 36, 30000);
    if (modelCode == 4) {
        Gen1_PutLong(d, 3, 6100000);
        PutWord(d, 6, 6400);
        PutWord(d, 8, 32000);
        Gen1_PutLong(d, 39, 612000);
        PutWord(d, 248, 7600);
        PutWord(d, 250, 41000);
    }
    // Parameter block of a Pt100 0..100 degC, three-wire, 4-20 mA, 50 Hz.
    d[52] = 1;
    // The same value, 460 for rotary models and 700 for others, is written to all three words.
    const int rc = rotary ? 460 : 700;
    PutWord(d, 55, rc);
    PutWord(d, 57, rc);
    PutWord(d, 59, rc);
    Gen1_PutFloat(d, 61, 32000.0 / 60000);
    Gen1_PutLong(d, 64, 8000);
    d[67] = 0;
    Gen1_PutFloat(d, 68, 0);
    if (rotary) {
        Gen1_PutFloat(d, 71, 100);
    } else {
        // Non-rotary models hold three raw bytes at 71 in place of the float.
        d[71] = 0x50;
        d[72] = 0;
        d[73] = 0;
    }
    d[74] = 169;
    d[75] = 0;
    const int codes[6] = {0x36, 0x16, 0x56, 0x30, 0x50, 0x50};
    for (int k = 0; k < 6; ++k)
        d[static_cast<std::size_t>(76 + k)] = static_cast<std::uint8_t>(codes[k]);
    d[82] = 0x15;
    d[83] = 0x30;
    Gen1_PutFloat(d, 84, 1.2738);
    Gen1_PutLong(d, 87, 123456);
    const int points[7] = {7510, 15019, 22529, 30038, 37529, 45019, 52510};
    for (int k = 0; k < 7; ++k)
        PutWord(d, 90 + 2 * k, points[k]);
    for (int k = 0; k < 3; ++k) {
        Gen1_PutFloat(d, 104 + 3 * k, -1);
        Gen1_PutLong(d, 113 + 3 * k, 100000);
    }
    Gen1_PutLong(d, 122, 40000);
    Gen1_PutLong(d, 125, 39939);
    // For rotary models the name text sits at 128; other models put four floats first and the text
    // at 144.
    if (rotary) {
        PutText(d, 128, "SIM-TT");
    } else {
        Gen1_PutFloat(d, 128, 0);
        Gen1_PutFloat(d, 131, 0);
        Gen1_PutFloat(d, 134, 1.0 / 30000);
        Gen1_PutFloat(d, 137, 100);
        PutText(d, 144, "SIM-TT");
    }
    // Configuration copy, layout 31.
    d[176] = 31;
    Gen1_PutFloat(d, 177, 0);
    Gen1_PutFloat(d, 180, 0);
    d[183] = 1;
    Gen1_PutFloat(d, 184, 0);
    Gen1_PutFloat(d, 187, 100);
    Gen1_PutFloat(d, 190, 4);
    Gen1_PutFloat(d, 193, 20);
    Gen1_PutFloat(d, 196, 21.6);
    Gen1_PutFloat(d, 199, -1);
    Gen1_PutFloat(d, 202, 100);
    // Must follow the parameter writes above so that C holds their final values.
    Gen1_Mirror(t);
    // Live registers: mid-scale input, 12 mA, 25 degC at the terminals, no alarms.
    Gen1_SetRawCount(t, 30000);
    Gen1_SetDacNow(t, 24000);
    Gen1_SetStatus(t, 0);
    Gen1_SetCjc(t, 40000, 0);
    Gen1_SetRotarySwitch(t, 0);
    // Installed last. A later Gen1_CalibrationMode replaces the B handler with its filtered
    // version.
    t.SetHandler('A', &WriteC);
    t.SetHandler('B', &WriteD);
    t.SetHandler('L', &StartForcing);
    t.SetHandler('y', &EndForcing);
}

} // namespace calvex::test
