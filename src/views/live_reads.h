// Which driver reads each live view runs: a set-up read at the opening and at a re-read tick,
// a tick read while polling; each a first- and a second-generation read.
#pragma once

#include "views/live_view.h"

namespace calvex {

struct LiveReadSet {
    LiveReadPair setUp;
    LiveReadPair tick;
};
struct LiveReadTable {
    LiveReadSet input;   // input view
    LiveReadSet inpOut;  // input-and-output, bar-graph and gauge views, chart recorder
    LiveReadSet status;  // sensor-status view
};
// The reads in force: the drivers' reads unless a test put in its own.
LiveReadTable& LiveReads();
// Puts the drivers' reads back.
void Reset_LiveReads();

} // namespace calvex
