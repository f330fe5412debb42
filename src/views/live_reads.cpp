#include "views/live_reads.h"

#include "gen1/ulvo_live.h"

namespace calvex {

namespace {

LiveReadTable DriverReads()
{
    LiveReadTable t;
    t.input = {{&Ulvo_ReadInputFull, nullptr}, {&Ulvo_ReadInput, nullptr}};
    t.inpOut = {{&Ulvo_ReadInpOutFull, nullptr}, {&Ulvo_ReadInpOut, nullptr}};
    t.status = {{&Ulvo_ReadSensorStatus, nullptr}, {&Ulvo_ReadStatusBits, nullptr}};
    return t;
}

LiveReadTable g_reads = DriverReads();

} // namespace

LiveReadTable& LiveReads() { return g_reads; }
void Reset_LiveReads() { g_reads = DriverReads(); }

} // namespace calvex
