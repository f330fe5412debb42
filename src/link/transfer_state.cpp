#include "link/transfer_state.h"

namespace calvex {

std::int16_t WriteRefused = 0;
std::int16_t CalAbort = 0;
std::int16_t CalMsgAnswer = 0;
std::int16_t CalProceed = 0;
std::int16_t CalLoopDone = 0;
float CalEntryValue = 0;
double DacCorrection = 0;

void Reset_TransferState()
{
    WriteRefused = 0;
    CalAbort = 0;
    CalMsgAnswer = 0;
    CalProceed = 0;
    CalLoopDone = 0;
    CalEntryValue = 0;
    DacCorrection = 0;
}

} // namespace calvex
