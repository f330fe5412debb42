// The live reads of either generation against a line that fails at each of their frames in turn.
#pragma once

#include "link/frames.h"
#include "sim/sim_transmitter.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace calvex::test {

struct NamedRead {
    const char* name;
    void (*read)();
};

// Runs each read once on a good line (it must go through and change the state), then once for
// every frame it sends with a failure starting at that frame: the line silent for one exchange,
// gone for the rest of the read, or one exchange's replies late (sim.lateDelayMs). Each of those
// reads must report the failure and leave the state as it was. `state` takes the state now;
// `base` is the state to keep, with PutBack() to restore it between runs.
template <typename Base, typename State>
void ExpectFailedReadsChangeNothing(SimTransmitter& sim, std::initializer_list<NamedRead> reads, const Base& base,
                                    State state)
{
    const struct {
        const char* name;
        SimFault fault;
        int count;
    } faults[] = {{"one exchange silent", SimFault::Silence, 2},
                  {"line gone", SimFault::Silence, -1},
                  {"one exchange late", SimFault::Late, 2}};
    for (const NamedRead& r : reads) {
        base.PutBack();
        sim.ClearFault();
        sim.received.clear();
        r.read();
        ASSERT_EQ(CommError, 0) << r.name;
        EXPECT_FALSE(state() == base) << r.name << " changes nothing even when it goes through";
        const int frames = static_cast<int>(sim.received.size());
        for (const auto& f : faults) {
            for (int at = 0; at < frames; ++at) {
                SCOPED_TRACE(testing::Message() << r.name << ", " << f.name << " at frame " << at);
                base.PutBack();
                sim.SetFault(f.fault, f.count, at);
                r.read();
                // Whatever a late reply did on the line, the next read starts on a quiet one.
                Wait_ms(10000);
                sim.ClearFault();
                EXPECT_EQ(CommError, -1);
                EXPECT_TRUE(state() == base);
            }
        }
    }
}

} // namespace calvex::test
