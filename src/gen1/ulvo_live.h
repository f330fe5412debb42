// The live readings of a first-generation transmitter: raw input count, output DAC count,
// cold-junction counts and status bits, turned into the values of LiveValues with the scale
// ends, linearisation and display unit read from the transmitter itself. Each view runs a set-up
// read when it opens (and after a configuration transfer) and a periodic read on every tick.
// Every read ends with CommError -1 when any of its exchanges failed, and then leaves LiveValues,
// CustLinBreak and TransConf as it found them.
#pragma once

#include <array>
#include <cstdint>

namespace calvex {

// The raw counts at which the linearised count reaches 7500, 15000, .. 52500 (set-up reads).
extern std::array<std::int32_t, 7> CustLinBreak;

// Input/output, bar-graph, gauge and chart views: set-up and periodic read.
void Ulvo_ReadInpOutFull();
void Ulvo_ReadInpOut();
// Input view: set-up and periodic read.
void Ulvo_ReadInputFull();
void Ulvo_ReadInput();
// Status view (and inside the set-up reads): tag and status flags; the status flags alone.
void Ulvo_ReadSensorStatus();
void Ulvo_ReadStatusBits();
// Maps LiveValues.LiveRawCount through CustLinBreak. Breakpoints that do not rise strictly
// inside 0..60000 leave the count as it is, with InputInvalid -1; the result is then false.
bool Apply_CustomLin();

// The pieces, without exchanges.
// The custom broken line at raw count x; false when the breakpoints give no line.
bool Map_CustomLin(double x, const std::array<std::int32_t, 7>& p, double& out);
// Output in mA (current) or V from the DAC counts; 0 when the two points are equal, never negative.
double Live_Output(double now, double low, double high, bool current);
// Terminal temperature from the CJC counts; false when the two references are equal.
bool Live_TerminalTemp(double signal, double offset, double at25, double at50, float& out);

// Start-of-run value of CustLinBreak.
void Reset_UlvoLiveState();

} // namespace calvex
