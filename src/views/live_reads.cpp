#include "views/live_reads.h"

namespace calvex {

namespace {

LiveReadTable DriverReads()
{
    LiveReadTable t;
    return t;
}

LiveReadTable g_reads = DriverReads();

} // namespace

LiveReadTable& LiveReads() { return g_reads; }
void Reset_LiveReads() { g_reads = DriverReads(); }

} // namespace calvex
