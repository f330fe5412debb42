// Instrument calibration as a simulated second-generation transmitter plays it. A measuring
// request (":a0000" + configuration word) is answered with a count for that word: the next one
// the test queued for it, else the word's default, a reading inside the step's window for the
// nominal reference values (and, from firmware version 14, the cold-junction count with its
// 524288 offset). An output request (":g0000" + 16-bit DAC count) is echoed, so the reply
// carries the count now in force. ":K" puts the transmitter into calibration mode (it answers
// "y" to the identification) and ":h" ends it; ":P", ":I", ":D", ":B" (the filter code at 864
// stays in memory), ":J", ":F", ":G" and ":Q" answer as the transmitter does otherwise.
// Any request of these letters can be left unanswered: requests are counted per key (the
// configuration word for ":a", the letter for the others) and the numbers listed for a key get
// no answer.
#pragma once

#include "sim/sim_transmitter.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace calvex::test {

struct Gen2CalScript {
    // Readings per configuration word (8 hex digits), taken one per request; when none is left
    // the word's default answers.
    std::map<QByteArray, std::deque<std::int32_t>> counts;
    // Queues n readings of value for the word.
    void Queue(const QByteArray& word, std::int32_t value, int n = 25)
    {
        for (int i = 0; i < n; ++i)
            counts[word].push_back(value);
    }
    // Requests per key ("35650060" for ":a" with that word, "P", "g", "h" ...), counted from 1.
    std::map<QByteArray, int> requests;
    // The same counted from the last ":K", which starts a calibration run: the defaults follow
    // these, so every run plays through like the first.
    std::map<QByteArray, int> runRequests;
    // Request numbers per key that get no answer (every attempt of an exchange counts).
    std::map<QByteArray, std::set<int>> silentRequests;
    // The DAC counts of the ":g" requests received (answered or not), in order.
    std::vector<int> dacCounts;
};

// The default reading of a configuration word at its nth request of the run (counted from 1)
// for the firmware version: the 25 readings of each step that uses the word in turn (the zero
// steps share their words with the 100 ohm set A and the 35 mV steps).
std::int32_t Gen2_DefaultReading(const QByteArray& word, int request, int firmwareVersion);

// Installs the calibration replies on the transmitter; the script lives as long as they do.
Gen2CalScript& Gen2_CalibrationMode(SimTransmitter& t);

// A transmitter on a bench at degC: every read of the live registers finds the terminal count
// (C 61) that the transmitter's own calibration constants (D 37, D 40) and input (D 288) turn
// into that temperature, also after a calibration or a configuration write has changed them.
void Gen2_BenchTerminal(SimTransmitter& t, double degC);

} // namespace calvex::test
