/*
 * Builds the table of driver reads that the live views run and keeps one copy of it, which
 * LiveReads hands out for changing and Reset_LiveReads rebuilds.
 */
#include "views/live_reads.h"

#include "gen1/ulvo_live.h"
#include "gen2/torn_live.h"

namespace calvex {

namespace {

LiveReadTable DriverReads()
{
    LiveReadTable t;
    // Each set is filled as set-up read then tick read, and each pair as first-generation (Ulvo)
    // then second-generation (Torn).
    t.input = {{&Ulvo_ReadInputFull, &Torn_ReadInputFull}, {&Ulvo_ReadInput, &Torn_ReadInput}};
    t.inpOut = {{&Ulvo_ReadInpOutFull, &Torn_ReadInpOutFull}, {&Ulvo_ReadInpOut, &Torn_ReadInpOut}};
    t.status = {{&Ulvo_ReadSensorStatus, &Torn_ReadSensorStatus}, {&Ulvo_ReadStatusBits, &Torn_ReadStatusBits}};
    return t;
}

LiveReadTable g_reads = DriverReads();

} // namespace

LiveReadTable& LiveReads() { return g_reads; }
void Reset_LiveReads() { g_reads = DriverReads(); }

} // namespace calvex
