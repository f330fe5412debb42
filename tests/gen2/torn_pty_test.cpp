// A second-generation write and read back through the real serial port on a pseudo-terminal, and
// late replies there. A case that needs a reply on one side of a time-out runs on the fake clock in
// process as well; through the real port it asks only what holds on either side.
#include "core/default_texts.h"
#include "core/shared_state.h"
#include "gen2/torn_const.h"
#include "gen2/torn_text.h"
#include "gen2/torn_write.h"
#include "gen2/torn_read.h"
#include "link/config_read.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/transfer_state.h"
#include "sim/pty_sim.h"
#include "sim/sim_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <set>

using namespace calvex;

TEST(Gen2Pty, WriteThenReadRoundTrip)
{
    test::PtyPortSession session{test::SimTransmitter::Gen2(101)};
    QString error;
    ASSERT_TRUE(session.Start(&error)) << error.toStdString();
    AppSettings.TemperatureStandard = 1;
    Set_DefaultTexts();
    ConnectedTransType = 101;

    TransConfRecord& c = CurConf;
    c.TransType = 101;
    c.InpType = 0;
    c.InpMin = -20;
    c.InpMax = 150;
    c.Connection = 3;
    c.LinType = 0;
    c.OutType = 0;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensBreakOut = 3.6f;
    c.LowIsoOut = 22.8f;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.EngMin = 0;
    c.EngMax = 150;
    c.IsoResLimit = 100;
    c.Filter = TaggedValue::integer(2);
    c.TagNo = QStringLiteral("ROUND-TRIP");
    c.TransText = QStringLiteral("Boiler 3, return line");
    Torn_WriteConfig();
    ASSERT_EQ(CommError, 0) << session.Received();
    EXPECT_EQ(WriteRefused, 0);

    TransConf = TransConfRecord{};
    TransConf.TransType = 101;
    ShowProgress = 0;
    EXPECT_TRUE(Torn_ReadConfig());
    ASSERT_EQ(CommError, 0);
    EXPECT_EQ(TransConf.InpType, 0);
    EXPECT_EQ(TransConf.InpMin, -20.0f);
    EXPECT_EQ(TransConf.InpMax, 150.0f);
    EXPECT_EQ(TransConf.Connection, 3);
    EXPECT_EQ(TransConf.LinType, 0);
    EXPECT_EQ(TransConf.OutMin, 4.0f);
    EXPECT_EQ(TransConf.OutMax, 20.0f);
    EXPECT_NEAR(TransConf.SensBreakOut, 3.6f, 1e-4);
    EXPECT_NEAR(TransConf.MinLimit, 3.8f, 1e-4);
    EXPECT_NEAR(TransConf.MaxLimit, 20.5f, 1e-4);
    EXPECT_EQ(TransConf.TagNo.trimmed(), QStringLiteral("ROUND-TRIP"));
    CurConf.TransText = QString();
    Torn_ReadText();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(CurConf.TransText.trimmed(), QStringLiteral("Boiler 3, return line"));
}

// ---- late replies ------------------------------------------------------------------------------

namespace {

// A reply that comes in after its attempt's time-out, while the second attempt waits; the reply to
// the second attempt then comes while the next frame waits.
constexpr double kLateMs = 4500;
constexpr double kSlowMs = 1200;

// Replies after kSlowMs to the requests numbered in slow (from 0, in order of arrival), at once
// to the others. The plan can be started again (under PtySim::With).
struct SlowPlan {
    int count = 0;
    std::set<int> slow;
};

std::shared_ptr<SlowPlan> SlowReplies(test::SimTransmitter& t, std::set<int> slow)
{
    auto plan = std::make_shared<SlowPlan>(SlowPlan{0, std::move(slow)});
    for (const char letter : QByteArray("xGIPDBFHJ")) {
        test::SimTransmitter::Handler before = t.HandlerFor(letter);
        t.SetHandler(letter, [plan, before](test::SimTransmitter& sim, const test::SimFrame& f) {
            sim.replyDelayMs = plan->slow.count(plan->count++) != 0 ? kSlowMs : 0;
            return before ? before(sim, f) : sim.DefaultAnswer(f);
        });
    }
    return plan;
}

void EditPt100()
{
    AppSettings.TemperatureStandard = 1;
    Set_DefaultTexts();
    ConnectedTransType = 101;
    TransConfRecord& c = CurConf;
    c = TransConfRecord{};
    c.TransType = 101;
    c.InpType = 0;
    c.InpMin = 0;
    c.InpMax = 250;
    c.Connection = 3;
    c.OutMin = 4;
    c.OutMax = 20;
    c.SensBreakOut = 22.8f;
    c.LowIsoOut = 3.6f;
    c.MinLimit = 3.8f;
    c.MaxLimit = 20.5f;
    c.EngMax = 250;
    c.IsoResLimit = 100;
    c.Filter = TaggedValue::integer(2);
    c.TagNo = QStringLiteral("LATE-REPLY");
    c.TransText = QStringLiteral("Written past late replies");
}

std::vector<QByteArray> BlockFrames(const std::vector<QByteArray>& received)
{
    std::vector<QByteArray> out;
    for (const QByteArray& f : received)
        if (f.size() > 1 && f.at(1) == 'B')
            out.push_back(f);
    return out;
}

struct LateCase {
    const char* name;
    int lateRequest;     // counted from 0 in the order of arrival
    std::set<int> slow;  // requests answered after kSlowMs
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class Gen2LateReply : public ::testing::TestWithParam<LateCase> {};

} // namespace

// The configuration write past one late reply at its start: the frames after it take no reply
// that is not theirs, so the firmware version, the constants and every block are those of a
// write without the fault, and the write ends as it should.
TEST_P(Gen2LateReply, TheWriteReadsTheVersionAndWritesTheRightImage)
{
    const LateCase& lc = GetParam();
    EditPt100();
    std::vector<QByteArray> expectedBlocks;
    std::array<std::uint8_t, 65536> expectedMemory{};
    {
        test::SimTransmitter clean = test::SimTransmitter::Gen2(101);
        test::ScopedSimSerial line(clean);
        Torn_WriteConfig();
        ASSERT_EQ(CommError, 0);
        expectedBlocks = BlockFrames(clean.received);
        expectedMemory = clean.memD;
    }
    EditPt100();
    TransVersion = 0;

    test::PtyPortSession session{test::SimTransmitter::Gen2(101)};
    QString error;
    ASSERT_TRUE(session.Start(&error)) << error.toStdString();
    session.Pty().With([&](test::SimTransmitter& t) {
        t.lateDelayMs = kLateMs;
        t.SetFault(test::SimFault::Late, 1, lc.lateRequest);
        SlowReplies(t, lc.slow);
    });
    Torn_WriteConfig();
    EXPECT_EQ(CommError, 0) << session.Received();
    EXPECT_EQ(WriteRefused, 0);
    EXPECT_EQ(TransVersion, 14);
    session.Pty().With([&](const test::SimTransmitter& t) {
        EXPECT_EQ(BlockFrames(t.received), expectedBlocks);
        EXPECT_TRUE(std::equal(t.memD.begin(), t.memD.begin() + 1025, expectedMemory.begin()));
        ASSERT_FALSE(t.received.empty());
        EXPECT_EQ(t.received.back(), QByteArray(":F00000000000000!"));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Writes, Gen2LateReply,
    ::testing::Values(
        // ":G", ":I", ":P", then the constants: the late ":I" (the case found), the late ":P",
        // the late ":G" at the start of the block write.
        LateCase{"LateIBeforeP", 1, {2, 3}}, LateCase{"LateP", 2, {3, 4}},
        LateCase{"LateGBeforeTheBlocks", 0, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<LateCase>& info) { return std::string(info.param.name); });

namespace {

// The firmware version's reply begun just before the time-out and ended after it, at the line's
// speed (":" about 3.94 s after the request, "!" about 4.02 s after it): the first ":P" reply is
// cut so, or every one is; all other requests are answered at once.
void CutVersionReplies(test::SimTransmitter& t, bool everyReplyCut)
{
    auto versions = std::make_shared<int>(0);
    const test::SimTransmitter::Handler before = t.HandlerFor('P');
    t.SetHandler('P', [before, versions, everyReplyCut](test::SimTransmitter& sim, const test::SimFrame& f) {
        const bool cut = everyReplyCut || (*versions)++ == 0;
        sim.lineTiming = cut;
        sim.replyDelayMs = cut ? 3860 : 0;
        return before ? before(sim, f) : sim.DefaultAnswer(f);
    });
    for (const char letter : QByteArray("GIDBFHJC")) {
        const test::SimTransmitter::Handler other = t.HandlerFor(letter);
        t.SetHandler(letter, [other](test::SimTransmitter& sim, const test::SimFrame& f) {
            sim.lineTiming = false;
            sim.replyDelayMs = 0;
            return other ? other(sim, f) : sim.DefaultAnswer(f);
        });
    }
}

// The blocks a write of EditPt100() sends to a transmitter that answers every frame at once.
std::vector<QByteArray> CleanWriteBlocks()
{
    EditPt100();
    test::SimTransmitter clean = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line(clean);
    Torn_WriteConfig();
    EXPECT_EQ(CommError, 0);
    return BlockFrames(clean.received);
}

// Runs a write with the first ":P" reply cut, then one with every ":P" reply cut: write(everyReplyCut,
// blocks) sets up its line, writes the edited configuration and checks what it sent against the
// blocks of a clean line.
template <typename Write>
void ForFirstAndEveryReplyCut(Write write)
{
    const std::vector<QByteArray> expectedBlocks = CleanWriteBlocks();
    ASSERT_FALSE(expectedBlocks.empty());
    for (const bool everyReplyCut : {false, true}) {
        SCOPED_TRACE(everyReplyCut);
        EditPt100();
        TransVersion = 0;
        write(everyReplyCut, expectedBlocks);
    }
}

} // namespace

// On the fake clock, in process, the cut lands on its side of the time-out every time: the
// repeat takes none of the cut reply's characters. With the repeat answered the write is that
// of a clean line; with every ":P" reply cut so, the write fails and writes no block.
TEST(Gen2CutReply, AVersionReplyCutByTheTimeOutIsNeverFinishedByTheRepeat)
{
    ForFirstAndEveryReplyCut([](bool everyReplyCut, const std::vector<QByteArray>& expectedBlocks) {
        test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
        test::ScopedSimSerial line(sim);
        CutVersionReplies(sim, everyReplyCut);
        Torn_WriteConfig();
        if (everyReplyCut) {
            EXPECT_EQ(CommError, -1);
            EXPECT_NE(TransVersion, 14);
            EXPECT_TRUE(BlockFrames(sim.received).empty());
        } else {
            EXPECT_EQ(CommError, 0);
            EXPECT_EQ(TransVersion, 14);
            EXPECT_EQ(BlockFrames(sim.received), expectedBlocks);
        }
    });
}

// The same through the real port: on a busy machine a reply meant to be cut may land whole
// before the program looks at the time-out. With only the first reply cut the write goes through
// either way (the reply taken whole, or the repeat answered at once) and is that of a clean line.
// With every reply cut either outcome is right, and nothing else: the write of a clean line with
// firmware version 14, or a reported failure that wrote no block.
TEST(Gen2LateReplyPty, AVersionReplyNearTheTimeOutGivesTheRightWriteOrAFailureWithNoBlock)
{
    ForFirstAndEveryReplyCut([](bool everyReplyCut, const std::vector<QByteArray>& expectedBlocks) {
        test::PtyPortSession session{test::SimTransmitter::Gen2(101)};
        QString error;
        ASSERT_TRUE(session.Start(&error)) << error.toStdString();
        session.Pty().With([everyReplyCut](test::SimTransmitter& t) { CutVersionReplies(t, everyReplyCut); });
        Torn_WriteConfig();
        if (!everyReplyCut) {
            EXPECT_EQ(CommError, 0) << session.Received();
        }
        session.Pty().With([&](const test::SimTransmitter& t) {
            if (CommError == 0) {
                EXPECT_EQ(TransVersion, 14);
                EXPECT_EQ(BlockFrames(t.received), expectedBlocks);
            } else {
                EXPECT_EQ(CommError, -1);
                EXPECT_TRUE(TransVersion == 0 || TransVersion == 14) << TransVersion;
                EXPECT_TRUE(BlockFrames(t.received).empty());
            }
        });
    });
}

// Identification between late replies: the late reply of the frame before it is no answer of
// identification, and a late identification reply is no answer of the frames after it.
TEST(Gen2LateReplyPty, IdentificationTakesOnlyItsOwnReplyAndGivesNoneAway)
{
    test::PtyPortSession session{test::SimTransmitter::Gen2(101)};
    QString error;
    ASSERT_TRUE(session.Start(&error)) << error.toStdString();
    CurConf.TransType = 101;

    // ":H" closing an earlier read (requests 0, 1), then identification (2 on).
    std::shared_ptr<SlowPlan> plan;
    session.Pty().With([&plan](test::SimTransmitter& t) {
        t.lateDelayMs = kLateMs;
        t.SetFault(test::SimFault::Late, 1, 0);
        plan = SlowReplies(t, {1, 2});
    });
    Send_FixedFrame(":H00000000000000!");
    EXPECT_EQ(CommError, 0);
    Identify_Transmitter();
    EXPECT_EQ(CommError, 0) << session.Received();
    EXPECT_EQ(ConnectedTransType, 101);
    EXPECT_EQ(TypeMatch, -1);

    // A late identification reply (requests 0, 1), its repeat's reply coming while the memory
    // letter's ":I" waits; then the firmware version.
    session.Pty().With([&plan](test::SimTransmitter& t) {
        t.SetFault(test::SimFault::Late, 1, 0);
        *plan = SlowPlan{0, {1, 2, 3, 4}};
    });
    Identify_Transmitter();
    EXPECT_EQ(CommError, 0) << session.Received();
    EXPECT_EQ(ConnectedTransType, 101);
    TransVersion = 0;
    Torn_ReadVersion();
    EXPECT_EQ(CommError, 0) << session.Received();
    EXPECT_EQ(TransVersion, 14);
}
