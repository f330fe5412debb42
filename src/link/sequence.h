// The failure latch of a multi-frame sequence. SendFrame clears CommError when it starts, so
// after a run of frames CommError tells only about the last one; a sequence that must stop at
// its first failure, or report a failure after its closing frames, keeps the outcome here:
//
//   CommSequence seq;
//   seq.Send(kFrameI);                       // each exchange is noted
//   if (!seq.Failed()) { Read_BlockD(..); seq.Note(); }   // calls that report in CommError
//   Assemble_Frame('L'); SendFrame(); seq.Note();          // a built frame
//   if (!Verify_Image(..)) seq.Fail();       // a comparison that did not match
//   seq.Send(kFrameJ);                        // closing frames go out whatever happened
//   seq.Finish();                             // CommError := -1 when anything failed, else 0
//
// SendFrame itself keeps its per-frame behaviour.
#pragma once

namespace calvex {

class CommSequence {
public:
    // Loads a complete 17-character frame into SendBuf, sends it with SendFrame and notes the
    // outcome; true when this exchange went through.
    bool Send(const char* frame);
    // Notes the outcome of the last call that reports in CommError (a block read or write);
    // true when it went through.
    bool Note();
    // Records a failure that is not an exchange (a comparison, a refused computation).
    void Fail() { failed_ = true; }
    // True once anything in this sequence failed.
    bool Failed() const { return failed_; }
    // CommError := -1 when anything failed, else 0; returns true when nothing failed.
    bool Finish();

private:
    bool failed_ = false;
};

} // namespace calvex
