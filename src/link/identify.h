// Which transmitter is connected. Identify_Transmitter sends the identification request (and a
// second one when the first gets no answer), takes the answer letter of the reply and looks it
// up in the edition's ModelList; transmitters answering one of the memory letters "l", "m" or "n"
// keep their model code in their own memory, which is read instead. The results are the
// registers below, which every transmitter operation tests together with CommError:
//
//   continue only when ConnectedTransType is not 999, CommError is 0 and CalModeActive is 0;
//   transfers to the transmitter also need TypeMatch -1.
//
// Callers that go on to read the transmitter set TransConf.TransType := ConnectedTransType first.
#pragma once

#include <cstdint>

namespace calvex {

// Model code of the connected transmitter (below 100 first generation, 100..199 second
// generation); 999 when none was identified (no answer, calibration mode, unknown letter, or
// the model code could not be read from the transmitter's memory).
extern std::int16_t ConnectedTransType;
// -1 when CurConf.TransType is accepted for the connected model, else 0. The acceptance is
// one-sided: a connected 0 accepts a configuration for 10, a connected 10 only 10.
extern std::int16_t TypeMatch;
// -1 when the transmitter answered "y": instrument calibration or forced output runs in it.
extern std::int16_t CalModeActive;

// The identification requests. The first one carries "00" in its checksum field (not the
// checksum of its digits): the transmitters expect exactly these characters.
inline constexpr char kIdentifyRequest[] = ":x23000000000000!";
inline constexpr char kIdentifyFallback[] = ":x00000000000000!";
// The read of the four bytes at C 3C (the rotary switch of the models 0 and 10).
inline constexpr char kRotarySwitchRequest[] = ":C003C00000000C4!";
// The frames around the first-generation "D" reads.
inline constexpr char kFrameI[] = ":I00000000000000!";
inline constexpr char kFrameJ[] = ":J00000000000000!";

// Sets ConnectedTransType, TypeMatch, CalModeActive and CommError (-1 only when the transmitter
// did not answer, or its memory could not be read after a memory letter). Shows nothing.
void Identify_Transmitter();

// TransConf.RotarySwitch := the first data byte of the reply to the switch read (0 = the stored
// configuration applies). After a failed exchange CommError is -1 and the value is that of the
// reply register as it stood; callers tell the two apart by CommError.
void Read_RotarySwitch();

// TransConf.FormatCode := the layout code at D 176 of a first-generation memory (an erased 255 on
// a model 0 counts as 20). CommError -1 when the memory read failed; the code is then the one
// left in ReadImage[176].
void Read_Gen1FormatCode();

// CurConf.InpType is a resistance, low-level voltage, current or high-level voltage input
// (types 2, 4, 5, 30): not a temperature.
bool Test_NonTempInput();
// CurConf.InpType is a voltage or current input (types 4, 5, 30).
bool Test_SignalInput();

// Start-of-run values of the registers above.
void Reset_IdentifyState();

} // namespace calvex
