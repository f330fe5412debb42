// The memory and command behaviour of a simulated first-generation transmitter: a calibrated
// memory (calibration block, output DAC points 8000/40000, a format-31 Pt100 0..100 degC
// configuration with its parameter block), the working copy C 164..239 kept equal to D 52..127
// after every write, ":A" writes into C, and the forced-output mode (answers "y" to the
// identification after a non-zero ":L" until ":y"). Setters place the live registers.
#pragma once

#include "sim/sim_transmitter.h"

namespace calvex::test {

// Loads the calibrated memory of the model and installs the handlers (SimTransmitter::Gen1 does).
void Gen1_Load(SimTransmitter& t, int modelCode);

// The model code the simulated transmitter holds in memory.
int Gen1_Model(const SimTransmitter& t);
// Live registers, at the model's own addresses.
void Gen1_SetRawCount(SimTransmitter& t, int count);
void Gen1_SetDacNow(SimTransmitter& t, int count);
void Gen1_SetStatus(SimTransmitter& t, int statusByte);
void Gen1_SetCjc(SimTransmitter& t, int signal, int offset);
void Gen1_SetRotarySwitch(SimTransmitter& t, int code);
// Values in memory in the transmitter's own encodings.
void Gen1_PutFloat(std::array<std::uint8_t, 65536>& area, int addr, double value);
void Gen1_PutLong(std::array<std::uint8_t, 65536>& area, int addr, int value);
// Copies D 52..127 into the working copy C 164..239.
void Gen1_Mirror(SimTransmitter& t);

} // namespace calvex::test
