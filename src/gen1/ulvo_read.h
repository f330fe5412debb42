// Reading the configuration of a connected first-generation transmitter into TransConf: the
// input part from the working copy in C memory, the rest from the configuration copy in D
// memory, the preset of a rotary-switch model. The caller has set TransConf.TransType to the
// connected model code first.
#pragma once

#include <functional>

namespace calvex {

// Hook: the read (gen1) sets the unit of the editor's output-limit captions, and the editor lies
// above it. The suffix follows the output kind read from a model 4 ("(V):" for a voltage output,
// "(mA):" for a current output). The editor fills it at start-up; an empty hook changes nothing.
struct UlvoEditorHooks {
    std::function<void(bool voltage)> SetLimitUnit;
};
extern UlvoEditorHooks UlvoEditHooks;

// The whole read. It stops at its first failed exchange (an opened access is still closed with
// ":J"); TransConf is changed only when the whole read went through. False when the transmitter
// holds a configuration copy this program cannot interpret or calibration counts that give no
// scale; a communication failure shows only in CommError (-1).
bool Ulvo_ReadConfig();

// Decodes the working copy C 176..195 in ReadImage into TransConf and reads the output
// calibration counts (":D0020"). False when that read failed (CommError -1) or the two counts are
// equal; the sensor-break and low-isolation outputs then keep their values.
bool Get_ImageInputConfig();
// Decodes the configuration copy D 176..204 in ReadImage (model 4 reads D 140..143 first). False
// for a copy that is neither readable (30, 31) nor a blank one that the model accepts (255 on
// models 0 and 10); a failed read of D 140 shows in CommError.
bool Get_ImageConfig();
// Model 4's output limits (reads the calibration counts and D 248..251). False when the two
// calibration counts are equal (limits then unchanged); a failed read shows in CommError.
bool Get_ImageLimits();
// Replaces input type, range and connection of TransConf by those of the preset named by
// TransConf.RotarySwitch.
void Decode_RotarySwitch();

// The working-copy byte C 194 of TransConf's input type: CJC mode (bit 1), connection (bit 2
// three-wire, bit 3 four-wire, neither differential) and linearisation code (bit 4).
void Decode_WorkingByte(int b194);

// r(x): 0 strictly between -0.001 and 0.001, else three decimals with halves up.
float Round_ReadBack(double x);

} // namespace calvex
