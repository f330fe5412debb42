// The encoders of the second-generation write image: each computes its fields from CurConf,
// the calibration constants (torn_const.h) and the range signals SignalAtMin / SignalAtMax that
// the write sequence set, and stores them into WriteImage. None sends a frame except the
// temperature-compensation byte, which reads the transmitter's coefficients.
//
// A configuration that cannot be computed is refused through Refuse_Calculation (torn_const.h):
//   101 zero offset and span (no range up to 3200 ohm / 560 mV, an empty span, counts that do
//       not fit), 102 diagnostic parameter, 103 display scaling, 104 cold-junction table,
//   105 linearisation-table scale.
// Once a code is set every encoder returns at once without computing.
//
// Input groups: resistance inputs 0, 1, 2, 3, 18, 19, 20, 22, 23, 24; referenced thermocouples
// 7..17 (their reference signal is that of ExtRefTemp); every other input uses the voltage
// ladder with reference 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace calvex {

// The reference signal r of the input of CurConf: the signal at ExtRefTemp (without loading
// correction) for the referenced thermocouples 7..17, else 0.
float Gen2ReferenceSignal();

// The measuring range the range ends fall into: its code (5 for the smallest range .. 0), its
// nominal full scale F (ohm or mV), the calibrated count difference D (single) and the zero
// count Z. valid is false above 3200 ohm or 560 mV, where D and F are 0.
struct Gen2InputRange {
    int code = 0;
    double F = 0;
    float D = 0;
    double Z = 0;
    bool valid = false;
};
// For CurConf's input type with the range maximum signalAtMax and reference r (d = max - r for
// the voltage ladder).
Gen2InputRange Get_Gen2InputRange(float signalAtMax, float r);

// The span SignalAtMin..SignalAtMax in counts of the range (D x span / F, halves to even; 0 for
// a range that is not valid) and the shifts that bring it into 32768..65535: doublings (exact)
// and halvings (each rounded half to even). fits is false, and nothing shifted, unless the count
// lies within 1 .. 4e9. The zero and span encoder and the table scale share it.
struct Gen2SpanShift {
    bool fits = false;
    double scaled = 0;
    int doublings = 0;
    int halvings = 0;
};
Gen2SpanShift Get_Gen2SpanShift(const Gen2InputRange& range);

// Zero offset (long at 73) and span shifts (byte 59: 16 x doublings + halvings). Refuses 101.
void Calc_ZeroSpan();
// DAC count at the output start (word 60).
void Calc_OutStartDac();
// Input configuration bytes 68, 69, 70: 16 x terminal code + range code.
void Calc_InputCfg68();
void Calc_InputCfg69();
void Calc_InputCfg70();
// Flag bytes 71, 72.
void Calc_FlagByte71();
void Calc_FlagByte72();
// Byte 724 from the coefficients at D 728..739 (read from the transmitter). False when the read
// failed: byte 724 is then left as it is and CommError is -1.
bool Calc_TempCompByte();

// The DAC count of an output current I in mA, held within 0..65535.
std::int32_t Dac_OfCurrent(float I);
// Words 53 and 55: the output limits.
void Calc_NamurDac();
// Word 63: the sensor-break output (CalDac4 when there is none).
void Calc_SensorErrDac();
// Word 65: the low-isolation output, with isolation monitoring (connection 5, CjcMode 2 or 3).
void Calc_LowDac();
// Byte 67 (models 101..104 by their tables) and the filter time as a float at 299.
void Calc_FilterCode();
// Long 49, bytes 719 and 724 := 0, then Calc_TempCompByte (its result is returned).
bool Calc_CjcConst();
// Cold-junction table of a thermocouple with compensation: byte 52, word 76, words 256..268
// and 272..284. Refuses 104.
void Calc_CjcTable();
// Display scaling of models 103 and 104: bytes 760..762, 769, longs 763 and 766, floats 776 and
// 779, by Encode_DisplayScaling with the calibrated output counts and the ends offset by one
// count. Swaps DispMin and DispMax of CurConf when they fall. Refuses 103.
void Calc_DisplayData();

// The display scaling of a range lo..hi (lo not above hi) on an output whose counts run from
// dac4 to dac20: byte 760 whole part of the slope, 761 its doublings, 762 flags, long 763 low
// end, long 766 zero count, byte 769 slope fraction (a fraction that rounds to 256 carries into
// the whole part). endOffset is added to both decimally scaled ends. Both ends 0 give all zeros.
// Nothing when the range cannot be held: an end not finite, dac20 not above dac4, an empty
// range, or a slope whose whole part does not fit its byte.
struct DisplayScaling {
    int whole = 0;
    int doublings = 0;
    int flags = 0;
    std::int32_t low = 0;
    std::int32_t zero = 0;
    int fraction = 0;
    // Bytes 760..769 in image order (longs low byte first).
    std::array<std::uint8_t, 10> Bytes() const;
};
std::optional<DisplayScaling> Encode_DisplayScaling(float lo, float hi, float endOffset, float dac4, float dac20);

// Sensor-diagnostic parameter (long 752) and isolation limit / 1000 (long 755). Refuses 102.
void Calc_DiagParam();

} // namespace calvex
