/*
 * Latches any failed step of a frame sequence, and Finish turns that latch into CommError for the
 * whole sequence.
 */
#include "link/sequence.h"

#include "link/frames.h"

namespace calvex {

bool CommSequence::Send(const char* frame)
{
    Send_FixedFrame(frame);
    return Note();
}

bool CommSequence::Note()
{
    if (CommError != 0)
        failed_ = true;
    return CommError == 0;
}

bool CommSequence::Finish()
{
    CommError = failed_ ? -1 : 0;
    return !failed_;
}

} // namespace calvex
