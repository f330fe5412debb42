// Fixed frames of the first-generation command set and the model groups that choose a layout.
#pragma once

namespace calvex {

inline constexpr char kFrameG[] = ":G00000000000000!";           // configuration mode
inline constexpr char kFrameF[] = ":F00000000000000!";           // end of configuration
inline constexpr char kFrameCalibEnable[] = ":A00700800000088!"; // calibration access: before the steps and before a save
inline constexpr char kFrameY[] = ":y00000000000000!";           // end of instrument calibration
inline constexpr char kReadCurrentPoints[] = ":D002000000000E0!"; // DAC counts at 4 and 20 mA
inline constexpr char kReadVoltagePoints[] = ":D000600000000FA!"; // DAC counts at 2 and 10 V
inline constexpr char kReadOutputKind[] = ":D005000000000B0!";    // D 80..83, bit 4 of D 83: current output
inline constexpr char kReadOutputType[] = ":D008C0000000074!";    // D 140: model 4's output type

// The rotary-switch models (shorter parameter block, preset slots, other C registers).
inline bool Ulvo_IsRotaryModel(int model) { return model == 0 || model == 10; }

} // namespace calvex
