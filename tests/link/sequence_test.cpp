// The failure latch of multi-frame sequences.
#include "link/frames.h"
#include "link/identify.h"
#include "link/sequence.h"
#include "sim/sim_line.h"

#include <gtest/gtest.h>

using namespace calvex;

TEST(CommSequence, AFailureStaysVisibleAfterLaterGoodFrames)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen1(1);
    test::ScopedSimSerial line(sim);
    sim.SetFault(test::SimFault::Silence, 2, 1); // the second frame goes unanswered (both attempts)
    CommSequence seq;
    EXPECT_TRUE(seq.Send(kFrameI));
    EXPECT_FALSE(seq.Failed());
    EXPECT_FALSE(seq.Send(":D002000000000E0!"));
    EXPECT_TRUE(seq.Failed());
    // The closing frame still goes out and succeeds on its own; SendFrame clears CommError.
    EXPECT_TRUE(seq.Send(kFrameJ));
    EXPECT_EQ(CommError, 0);
    EXPECT_TRUE(seq.Failed());
    EXPECT_FALSE(seq.Finish());
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(sim.CountOf('J'), 1);
}

TEST(CommSequence, ComparisonsAndOtherCallsLatchToo)
{
    CommSequence clean;
    CommError = -1;
    EXPECT_TRUE(clean.Finish());
    EXPECT_EQ(CommError, 0);

    CommSequence seq;
    CommError = 0;
    EXPECT_TRUE(seq.Note());
    CommError = -1;
    EXPECT_FALSE(seq.Note());
    CommError = 0;
    EXPECT_FALSE(seq.Finish());
    EXPECT_EQ(CommError, -1);

    CommSequence compared;
    compared.Fail();
    EXPECT_TRUE(compared.Failed());
    EXPECT_FALSE(compared.Finish());
}
