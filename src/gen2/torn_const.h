// The calibration constants of the connected second-generation transmitter, its firmware
// version, and the refusal of a configuration that the encoders cannot compute.
#pragma once

#include <array>
#include <cstdint>

namespace calvex {

// Counts measured by the instrument calibration or read back from the transmitter.
extern std::array<std::int32_t, 6> CalResB;       // resistance set B: 100, 200 .. 3200 ohm
extern std::array<std::int32_t, 6> CalZeroOhmDiv; // zero-ohm count and its halvings /2 .. /32 (0 in the older layout)
extern std::array<std::int32_t, 6> CalResA;       // resistance set A: 100 .. 3200 ohm
extern std::int32_t CalZeroOhm;                   // zero-ohm count
extern std::int32_t CalZeroMv;                    // zero-millivolt count
extern std::array<std::int32_t, 5> CalMv;         // 35, 70, 140, 280, 560 mV
extern std::int32_t CalCjc;                       // cold-junction count at calibration
extern float CalTemp;                             // terminal temperature at calibration, degC
extern std::int32_t CalDac4;                      // output DAC count for 4 mA
extern std::int32_t CalDac20;                     // output DAC count for 20 mA

// Firmware version of the connected transmitter; 0 until the first version request of the run.
// Below 14 the transmitter keeps the older memory layout.
extern std::int16_t TransVersion;

// Asks the firmware version (":P"): TransVersion := the first reply data byte. After a failed
// exchange TransVersion keeps its value and CommError is -1 for the caller.
void Torn_ReadVersion();

// The code of the calculation error that refused the configuration being computed (101..105),
// 0 while none. Once set, every encoder returns without computing; the write sequences test it
// and stop before their first block. The write sequences clear it when they start.
extern std::int16_t CalcErrorCode;
// Shows "Calculation error. Errorcode <code>." once and sets CalcErrorCode (the first refusal
// counts; a later one while a code is set shows nothing).
void Refuse_Calculation(int code);

// Start-of-run values of everything above.
void Reset_TornConstState();

} // namespace calvex
