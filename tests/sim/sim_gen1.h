// The memory and command behaviour of a simulated first-generation transmitter: a calibrated
// memory (calibration block, output DAC points 8000/40000, a format-31 Pt100 0..100 degC
// configuration with its parameter block), the working copy C 164..239 kept equal to D 52..127
// after every write, ":A" writes into C, and the forced-output mode (answers "y" to the
// identification after a non-zero ":L" until ":y"). Setters place the live registers.
#pragma once

#include "sim/sim_transmitter.h"

#include <QByteArray>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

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

// Basic calibration as the transmitter plays it. A step request (":a", ":f") is answered with a
// reply named by its letter and first address digit ("a4", "aB", "f0") that carries the count
// set for that step; the a5 measurement (":a0000" with data 24143000) reads the count set for
// "a5". A trim frame (":g", ":e") is echoed, so the reply carries the DAC value tried. ":K", ":Q",
// ":h" and ":F" are acknowledged; the save's "B" writes land in the D memory.
struct Gen1CalScript {
    // Readings per step name, in order; the last one repeats. A step without counts reads a
    // value inside the window of the model group.
    std::map<QByteArray, std::deque<int>> counts;
    // A reply that would be named by the key is named by the value instead (once per entry).
    std::map<QByteArray, QByteArray> renamed;
    // Requests of a step name (counted from 1, every attempt counts) that get no answer.
    std::map<QByteArray, std::set<int>> silentRequests;
    // "B" writes this returns true for get no answer.
    std::function<bool(const SimFrame&)> dropWrite;
    // Requests received per step name.
    std::map<QByteArray, int> requests;
    // "D" reads of these addresses reply with the first byte changed by this exclusive or.
    std::map<int, int> readBackXor;
};
// Installs the calibration replies on the transmitter; the script lives as long as they do.
Gen1CalScript& Gen1_CalibrationMode(SimTransmitter& t);

} // namespace calvex::test
