// The data a first-generation basic-calibration save writes: the calibration-constant block
// (D 0..43), the 35 standard-range preset slots of the rotary-switch models (D 284..1507) and the
// standard working configuration. Each routine builds its bytes in WriteImage; the Build_/Calc_
// routines also send them and leave CommError at -1 when a write, read or comparison failed.
// None shows a message.
#pragma once

#include <cstdint>

namespace calvex {

// Number of bytes of the constant block the save sends for a model (36, 40 or 44).
int CalibConstBlockLength(int model);
// WriteImage 0..43 from CalConst for the model (byte 39 of models other than 0, 4 and 10 is the
// caller's: it is copied from the transmitter before the block is sent).
void Fill_CalibConstImage(int model);
// Builds and sends the constant block for TransConf.TransType: models 0 and 10 without read-back,
// model 4 verified, the others after reading byte 39 back from the transmitter, verified.
void Build_CalibConstBlock();

// One standard-range slot: input type, range and connection the slot is computed for.
struct CalibSlotDef {
    int slot;
    std::int16_t inpType;
    float inpMin, inpMax;
    std::int16_t connection;
    std::int16_t cjcMode;
};
// One group of slots and the blocks written after it (one or two).
struct CalibSlotGroup {
    int firstSlot, lastSlot;
    std::int16_t linType;
    int blockAddr[2];
    int blockLen[2];
};
const CalibSlotDef& CalibSlot(int n); // n 1..35
const CalibSlotGroup& CalibGroup(int g); // g 0..6 in the save's order

// Sets CurConf to slot group g's common fields, computes and packs each of its slots into
// WriteImage. False when a slot cannot be computed (nothing of that slot is packed).
bool Fill_CalibGroup(int g);
// Fill_CalibGroup, then writes the group's blocks; a refused computation counts as a failure.
bool Send_CalibGroup(int g);
void Calc_CalibSet_Pt100Low();
void Calc_CalibSet_Pt100High();
void Calc_CalibSet_Pt100Wide();
void Calc_CalibSet_Pt100Mid();
void Calc_CalibSet_TcA();
void Calc_CalibSet_TcB();
void Calc_CalibSet_Resistance();

// The standard working configuration into CurConf (by TransConf.TransType), its parameters and its
// parameter and configuration image in WriteImage; the caller sends them. False when the
// parameters cannot be computed.
bool Set_CalibBaseConfig();

} // namespace calvex
