// Live readings of a second-generation transmitter into LiveValues: a set-up read per kind of
// view (on opening and after a transfer) and a periodic read per tick. The input arrives as a
// count relative to the DAC span of the output range, the output as a DAC count, the terminal
// temperature as a count proportional to a Pt100 resistance; models 101..104 have a status
// register (C 38: bit 2 sensor broken, bit 5 isolation too low).
//
// Every read ends with CommError -1 when any of its exchanges failed, and then leaves LiveValues,
// LiveCntLow, LiveCntHigh, LiveCjcFactor and TransConf as it found them. A zero divisor (equal
// range counts, CalDac20 = CalDac4, CalCjc 0, LiveCjcFactor 0) computes no value and marks the
// input invalid: no infinity or NaN reaches LiveValues.
#pragma once

#include <cstdint>

namespace calvex {

extern std::int32_t LiveCntLow;  // DAC count at the output range start
extern std::int32_t LiveCntHigh; // DAC count at the output range end
extern float LiveCjcFactor;      // divisor of the terminal-temperature resistance (1 but for resistance inputs)

// Input/output, bargraph, gauge and chart views.
void Torn_ReadInpOutFull();
void Torn_ReadInpOut();
// Input view.
void Torn_ReadInputFull();
void Torn_ReadInput();
// Sensor-status view (tag and flags) and the status flags alone.
void Torn_ReadSensorStatus();
void Torn_ReadStatusBits();

// Start-of-run values of the three above.
void Reset_TornLiveState();

} // namespace calvex
