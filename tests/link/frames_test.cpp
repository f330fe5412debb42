// The frame layer: hex fields, checksum, and the exchange with its time-outs, retries and
// faults against the simulated transmitter on the fake clock.
#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "platform/platform.h"
#include "core/default_texts.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "sim/sim_line.h"
#include "support/fake_usb_adapter.h"
#include "support/fakes.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace calvex;

namespace {

QByteArray sendBufBytes() { return QByteArray(SendBuf.bytes().data(), 17); }

QByteArray frameFor(char letter, int addr, const char* data)
{
    Put_AddrHex(addr);
    DataField = QString::fromLatin1(data);
    Assemble_Frame(letter);
    return sendBufBytes();
}

} // namespace

TEST(HexDigits, CodecsFollowTheUpperCaseDigits)
{
    struct Case { int v; int code; };
    const Case digits[] = {{0, '0'}, {9, '9'}, {10, 'A'}, {15, 'F'}};
    for (const Case& c : digits) {
        EXPECT_EQ(Nibble2Asc(c.v), c.code);
        EXPECT_EQ(Asc2Nibble(c.code), c.v);
    }
    for (int bad : {-1, 16, 255})
        EXPECT_EQ(Nibble2Asc(bad), 0) << bad;
    for (int bad : {int('a'), int('f'), int('G'), int(' '), 0, 255})
        EXPECT_EQ(Asc2Nibble(bad), 0) << bad;

    Byte2Hex(0xC4);
    EXPECT_EQ(HexHi, 'C');
    EXPECT_EQ(HexLo, '4');
    Byte2Hex(300); // outside a byte: the high digit has no code
    EXPECT_EQ(HexHi, 0);
    EXPECT_EQ(Hex2Byte('4', 'C'), 0xC4); // the low digit comes first
    EXPECT_EQ(Hex2Byte('x', 'C'), 0xC0);
}

TEST(Frames, AddressesAndChecksumsAreExact)
{
    struct Case { char letter; int addr; const char* data; const char* frame; };
    const Case cases[] = {
        {'C', 60, "00000000", ":C003C00000000C4!"},
        {'D', 176, "00000000", ":D00B00000000050!"},
        {'B', 52, "01020304", ":B003401020304C2!"},
        {'G', 0, "00000000", ":G00000000000000!"},
        {'D', 0x7FFF, "FFFFFFFF", ":D7FFFFFFFFFFF86!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameFor(c.letter, c.addr, c.data), QByteArray(c.frame)) << c.frame;

    Put_AddrHex(0x1234);
    EXPECT_EQ(AddrField.str(), QStringLiteral("1234"));
    EXPECT_EQ(RxByte1, 0x12); // the address bytes stay in the reply registers
    EXPECT_EQ(RxByte2, 0x34);
    // Digits that are not upper-case hex count as 0 in the sum.
    FrameBody = QStringLiteral(":Dzz3400000000");
    Calc_Checksum();
    EXPECT_EQ(ChkField.str(), QStringLiteral("CC"));
}

// ---- exchange over the simulated serial port --------------------------------------------------

class Exchange : public ::testing::Test {
protected:
    test::SimTransmitter sim = test::SimTransmitter::Gen1(1);
    test::ScopedSimSerial line{sim};
    test::FakeClock& clock = test::fakes().clock;

    void send(const char* frame)
    {
        SendBuf = QString::fromLatin1(frame);
        SendFrame();
    }
};

TEST_F(Exchange, ReplyArrivesAndTheSettlePauseFollows)
{
    sim.PokeD(176, {30, 1, 2, 3});
    const auto start = clock.now;
    const int eventsBefore = test::fakes().events.calls;
    send(":D00B00000000050!");
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(CommTimeout, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":D00B01E010203"
                                   "2C!"));
    ASSERT_EQ(sim.received.size(), 1u);
    EXPECT_EQ(sim.received[0], QByteArray(":D00B00000000050!"));
    EXPECT_GT(clock.now - start, kSettlePauseMs); // more than 10 ms with events handled
    EXPECT_LE(clock.now - start, kSettlePauseMs + 6);
    EXPECT_GT(test::fakes().events.calls, eventsBefore);
}

TEST_F(Exchange, TwoTimeOutsSendTheFrameTwiceAndFail)
{
    sim.SetFault(test::SimFault::Silence, -1);
    const auto start = clock.now;
    send(":D00B00000000050!");
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(CommTimeout, -1);
    EXPECT_EQ(sim.received.size(), 2u);
    EXPECT_GE(clock.now - start, 2 * kReplyTimeoutMs + kSettlePauseMs);
    EXPECT_LT(clock.now - start, 2 * kReplyTimeoutMs + 50);
    EXPECT_TRUE(ReplyBuf.isEmpty());
}

TEST_F(Exchange, SecondAttemptKeepsOnlyItsOwnCharacters)
{
    sim.SetFault(test::SimFault::Partial, 1); // the first reply stops after 9 characters
    send(":x23000000000000!");
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(CommTimeout, 0);
    EXPECT_EQ(sim.received.size(), 2u);
    EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!"));
}

TEST_F(Exchange, DeadlineCountsEvenWhenTheEndArrivesInTheSamePoll)
{
    // The whole reply arrives exactly when the time is up: the attempt fails.
    sim.SetHandler('I', [](test::SimTransmitter&, const test::SimFrame& f) { return f.raw; });
    struct Case { double delay; std::int16_t error; std::size_t frames; };
    for (const Case c : {Case{kReplyTimeoutMs - 1, 0, 1}, Case{kReplyTimeoutMs, -1, 2}}) {
        sim.received.clear();
        sim.replyDelayMs = c.delay;
        send(":I00000000000000!");
        EXPECT_EQ(CommError, c.error) << c.delay;
        EXPECT_EQ(sim.received.size(), c.frames) << c.delay;
    }
}

TEST_F(Exchange, FaultsOfTheTransmitter)
{
    struct Case {
        test::SimFault fault;
        std::int16_t error;
        std::size_t frames;
        const char* reply;
    };
    const Case cases[] = {
        // A late reply misses the first attempt; the second attempt's reply is taken.
        {test::SimFault::Late, 0, 2, ":m00000000000000!"},
        // Noise before ":" is no part of the reply.
        {test::SimFault::Garbage, 0, 1, ":m00000000000000!"},
        // Neither the checksum nor the letter of a reply is checked.
        {test::SimFault::WrongChecksum, 0, 1, ":m00000000000001!"},
        // A reply that never ends in "!" fails both attempts.
        {test::SimFault::Partial, -1, 2, ":m0000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        sim.received.clear();
        sim.SetFault(c.fault, c.fault == test::SimFault::Late ? 1 : -1);
        send(":x23000000000000!");
        EXPECT_EQ(CommError, c.error);
        EXPECT_EQ(sim.received.size(), c.frames);
        EXPECT_EQ(ReplyBuf, QByteArray(c.reply));
        sim.ClearFault();
        clock.now += 10'000; // let anything still on its way arrive before the next case
    }
}

TEST_F(Exchange, LateCharactersOfAnEarlierExchangeAreDiscarded)
{
    sim.lateDelayMs = 6000;
    sim.SetFault(test::SimFault::Late, 1);
    send(":x23000000000000!"); // the first reply comes at 6 s, during the second attempt
    EXPECT_EQ(CommError, 0);
    clock.now += 3000;
    sim.PokeD(0, {1, 2, 3, 4});
    send(":D00000000000000!");
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":D000001020304F6!"));
}

// No reply is taken as the answer of a frame it does not answer by what replies repeat of their
// request. Each request gets, in one burst, a reply of another frame and then its own; the
// exchange keeps the first when it may answer the request and drops it otherwise.
TEST_F(Exchange, RepliesOfOtherFramesAreDroppedWhereTheRequestNamesItsAnswer)
{
    using test::SimTransmitter;
    const auto reply = [](char letter, int addr) { return SimTransmitter::MakeFrame(letter, addr, {}); };
    struct Case {
        char letter;
        int addr;
        QByteArray first;
        bool firstTaken;
        const char* data = "00000000";
    };
    const QByteArray setAReading = SimTransmitter::MakeFrame('a', 0, SimTransmitter::CountData(491811));
    const Case cases[] = {
        // Another letter answers another frame: the found case, ":I" taken for the version.
        {'P', 0, reply('I', 0), false},
        // A late identification reply during the next frame.
        {'G', 0, reply('n', 0), false},
        {'N', 0x45, reply('J', 0), false},
        {'K', 0, reply('a', 0x4000), false},
        // The memory commands: letter and address.
        {'D', 176, reply('D', 180), false},
        {'B', 52, reply('B', 48), false},
        {'C', 60, reply('D', 60), false},
        // Another address with the same letter, for every request the reply repeats.
        {'N', 0x45, reply('N', 0), false},
        {'I', 0, reply('I', 0x2300), false},
        // The forced output: force and release differ in their data.
        {'N', 0x45, SimTransmitter::MakeFrame('N', 0x45, {1, 0, 0x20, 0}), false},
        // Identification takes any frame: its letter names the model.
        {'x', 0x2300, reply('n', 0), true},
        {'x', 0x2300, reply('G', 0), true},
        // The calibration steps: the step their reply names, and the trims' DAC word.
        {'a', 0x0000, reply('a', 0x5000), false},
        {'a', 0x0000, reply('a', 0x0100), true},
        // A second-generation measuring reply repeats no configuration word: the copy of a set-A
        // reading answers the set-B frame after it. The line knows it only afterwards, when the
        // frame's own reply is left over.
        {'a', 0x0000, setAReading, true, "30600060"},
        {'f', 0, reply('a', 0x3000), false},
        {'f', 0, reply('f', 0x3000), true},
        {'g', 0x1000, reply('g', 0), false},
        {'g', 0x0000, reply('g', 0x5000), true}, // "g5" names the 20 mA trim as "g0" does
        {'g', 0x0000, SimTransmitter::MakeFrame('g', 0, {0, 0x20, 0, 0}), false},
        {'e', 0x2000, reply('g', 0x1000), false},
        {'e', 0x2000, reply('e', 0x3000), false},
        {'e', 0x2000, SimTransmitter::MakeFrame('e', 0x2000, {0, 0, 0, 7}), true}, // byte 4 is no part of the word
        // Characters that make no whole frame are no reply.
        {'I', 0, "!", false},
        {'H', 0, "\x7f?#!", false},
        {'x', 0x2300, ":m0000!", false},
    };
    for (const Case& c : cases) {
        const QByteArray request = frameFor(c.letter, c.addr, c.data);
        SCOPED_TRACE(request.toStdString() + " <- " + c.first.toStdString());
        const std::uint64_t untaken = Link_UntakenFrames();
        // The request's own reply: its echo, a memory letter for identification.
        const QByteArray own = c.letter == 'x' ? reply('m', c.addr) : request;
        const QByteArray first = c.first;
        sim.SetHandler(c.letter, [first, own](SimTransmitter&, const test::SimFrame&) {
            return std::optional<QByteArray>(first + own);
        });
        send(request.constData());
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(sim.received.back(), request);
        EXPECT_EQ(ReplyBuf, c.firstTaken ? first : own);
        clock.now += 1000;
        // Of the two, the whole frame that the exchange did not take is known as one no exchange
        // took; characters that make no whole frame are not.
        Link_AwaitQuietLine(0, 0);
        const bool firstWhole = c.first.size() == 17 && c.first.startsWith(':') && c.first.endsWith('!');
        EXPECT_EQ(Link_UntakenFrames() - untaken, firstWhole ? 1u : 0u);
    }
}

// Before readings are trusted the line is given time to go quiet: a copy of a reply still on its
// way is taken onto the line then and counted; the wait ends once nothing has come for the quiet
// time, or at its limit on a line that never goes quiet, and at once without a line.
TEST_F(Exchange, AwaitingAQuietLineCountsAReplyStillOnItsWay)
{
    const QByteArray read = frameFor('D', 176, "00000000");
    sim.replyTiming = [](const test::SimFrame&) { return test::SimReplyTiming{0, false, 2500.0}; };
    const std::int64_t sent = clock.now;
    send(read.constData());
    ASSERT_EQ(CommError, 0);
    const std::uint64_t untaken = Link_UntakenFrames();
    Link_AwaitQuietLine(kReplyTimeoutMs, kReplyTimeoutLongMs);
    EXPECT_EQ(Link_UntakenFrames() - untaken, 1u);
    // Quiet for the whole quiet time after the copy came.
    EXPECT_GE(clock.now - sent, 2500 + kReplyTimeoutMs);
    EXPECT_LT(clock.now - sent, 2500 + kReplyTimeoutMs + 100);

    // A line that babbles: a copy every second, ended by the limit.
    sim.replyTiming = [n = 0](const test::SimFrame&) mutable {
        return test::SimReplyTiming{static_cast<double>(1000 * n++), true, std::nullopt};
    };
    const std::int64_t start = clock.now;
    for (int k = 0; k < 10; ++k)
        line.port.line().Send(":I00000000000000!"); // replies out of turn, one a second
    Link_AwaitQuietLine(2000, 5000);
    EXPECT_GE(clock.now - start, 5000);
    EXPECT_LT(clock.now - start, 5100);

    line.port.Close();
    const std::int64_t closed = clock.now;
    Link_AwaitQuietLine(kReplyTimeoutMs, kReplyTimeoutLongMs);
    EXPECT_EQ(clock.now, closed);
}

// A request that went unanswered (the transmitter did not hear it) leaves nothing behind: the next
// exchange takes its own reply at its first attempt, and a late reply that does come for the
// unanswered frame is dropped by every frame it does not answer.
TEST_F(Exchange, TheLateReplyOfAnUnansweredFrameIsDroppedWhateverFrameWaits)
{
    const QByteArray lateK(":K00000000000000!");
    const QByteArray identified(":n00000000000000!");
    const auto answer = [this](char letter, const QByteArray& bytes) {
        sim.SetHandler(letter, [bytes](test::SimTransmitter&, const test::SimFrame&) {
            return std::optional<QByteArray>(bytes);
        });
    };
    sim.SetFault(test::SimFault::Silence, 2);
    send(":K00000000000000!"); // both attempts unanswered: two replies owed
    EXPECT_EQ(CommError, -1);

    const QByteArray reading = test::SimTransmitter::MakeFrame('a', 0x4000, test::SimTransmitter::CountData(40000));
    answer('a', lateK + lateK + reading);
    send(":a40006414300018!");
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, reading); // the calibration step's own reading
    answer('x', identified);
    send(":x23000000000000!");
    EXPECT_EQ(ReplyBuf, identified);

    // Only one of the two late replies comes: the reply of the frame after them settles the
    // second one, which the transmitter never took.
    sim.SetFault(test::SimFault::Silence, 2);
    send(":K00000000000000!");
    answer('N', lateK + test::SimTransmitter::MakeFrame('N', 0x45, {}));
    const QByteArray release = frameFor('N', 0x45, "00000000");
    send(release.constData());
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf.left(6), QByteArray(":N0045"));

    // The first attempt unheard, the repeat answered: that exchange costs one repeat, the next
    // ones nothing, whatever the request.
    answer('K', lateK);
    sim.SetFault(test::SimFault::Silence, 1);
    sim.received.clear();
    send(":K00000000000000!");
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(sim.received.size(), 2u);
    for (const char* next : {":K00000000000000!", ":K00000000000000!", ":I00000000000000!"}) {
        sim.received.clear();
        send(next);
        EXPECT_EQ(CommError, 0) << next;
        EXPECT_EQ(sim.received.size(), 1u) << next;
    }
}

// The common faults of a real line leave nothing behind: a transmitter that heard nothing for a
// while (cable out, loop power off) answers the next exchange at its first attempt, with or
// without an identification between, however soon it comes; a frame lost to noise costs its own
// exchange one repeat and the exchanges after it nothing.
TEST_F(Exchange, ASilentTransmitterOrALostFrameLeavesNothingBehind)
{
    struct Case {
        const char* what;
        QByteArray frame;
        int silentExchanges;
        int gapMs;
        bool identifyBetween;
    };
    const QByteArray read = frameFor('D', 176, "00000000");
    const QByteArray force = frameFor('N', 0x45, "01002000");
    const QByteArray logged = frameFor('C', 44, "00000000");
    const QByteArray write = frameFor('B', 52, "01020304");
    const Case cases[] = {
        {"a block read repeated at once", read, 1, 0, false},
        {"a block read repeated after 1 s", read, 1, 1000, false},
        {"a block read after two silent tries", read, 2, 3000, false},
        {"a block read after 10 s", read, 1, 10'000, false},
        {"a force click", force, 1, 1000, false},
        {"the logger's next reading", logged, 3, 1000, false},
        {"a save retry", write, 1, 2000, true},
        {"a block read after an identification", read, 2, 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.SetFault(test::SimFault::Silence, 2 * c.silentExchanges);
        for (int k = 0; k < c.silentExchanges; ++k) {
            send(c.frame.constData());
            EXPECT_EQ(CommError, -1);
        }
        clock.now += c.gapMs;
        if (c.identifyBetween) {
            send(":x23000000000000!");
            EXPECT_EQ(CommError, 0);
        }
        sim.received.clear();
        const auto start = clock.now;
        send(c.frame.constData());
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(sim.received.size(), 1u);
        EXPECT_EQ(ReplyBuf.left(6), c.frame.left(6));
        EXPECT_LT(clock.now - start, 100);
    }

    // One frame of a calibration run lost: its exchange is repeated, the frames after it go once.
    const QByteArray run[] = {frameFor('a', 0x4000, "64143000"), frameFor('a', 0x4000, "64143000"),
                              frameFor('a', 0x0000, "46563000"), frameFor('a', 0x0000, "46563000"),
                              frameFor('a', 0x1000, "47573000"), frameFor('g', 0x1000, "000C3000"),
                              frameFor('g', 0x1000, "010C3000"), frameFor('g', 0x0000, "00D70000")};
    for (std::size_t lost = 0; lost < std::size(run); ++lost) {
        SCOPED_TRACE(lost);
        sim.received.clear();
        sim.SetFault(test::SimFault::Silence, 1, static_cast<int>(lost));
        for (const QByteArray& frame : run) {
            send(frame.constData());
            EXPECT_EQ(CommError, 0);
            EXPECT_EQ(ReplyBuf.left(4), frame.left(4));
        }
        EXPECT_EQ(sim.received.size(), std::size(run) + 1);
        EXPECT_EQ(sim.received[lost], sim.received[lost + 1]);
    }
}

// A transmitter that does not take the first identification frame and answers only the second:
// the commands after the identification run at their normal speed.
TEST_F(Exchange, AnIgnoredFirstIdentificationFrameCostsTheCommandsAfterItNothing)
{
    sim.SetHandler('x', [](test::SimTransmitter& t, const test::SimFrame& f) -> std::optional<QByteArray> {
        if (f.addr == 0x2300)
            return std::nullopt;
        return t.DefaultAnswer(f);
    });
    for (const bool calibrationMode : {false, true}) {
        SCOPED_TRACE(calibrationMode);
        sim.calibrationMode = calibrationMode;
        Identify_Transmitter();
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(CalModeActive, calibrationMode ? -1 : 0);
        sim.received.clear();
        const auto start = clock.now;
        if (calibrationMode) {
            send(":y00000000000000!"); // quit instrument calibration
        } else {
            send(":D00B00000000050!");
        }
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(sim.received.size(), 1u);
        EXPECT_LT(clock.now - start, 100);
    }
}

// A reply the transmitter sends twice lands in the next frame's attempt when that frame was not
// heard: it is not taken where its content tells the two frames apart.
TEST_F(Exchange, AnEchoSentTwiceIsNotTakenByTheNextFrameItDoesNotAnswer)
{
    auto lastEcho = std::make_shared<QByteArray>();
    sim.SetHandler('N', [lastEcho](test::SimTransmitter&, const test::SimFrame& f) -> std::optional<QByteArray> {
        if (f.data[0] == 0)
            return *lastEcho; // the release unheard; the force echo comes again
        *lastEcho = f.raw;
        return f.raw;
    });
    send(frameFor('N', 0x45, "01002000").constData());
    EXPECT_EQ(CommError, 0);
    send(frameFor('N', 0x45, "00000000").constData());
    EXPECT_EQ(CommError, -1);
    // The same between two steps of a calibration: a measurement, and a trim with another word.
    sim.SetHandler('a', [](test::SimTransmitter&, const test::SimFrame&) {
        return std::optional<QByteArray>(test::SimTransmitter::MakeFrame('a', 0x4000, test::SimTransmitter::CountData(40000)));
    });
    send(frameFor('a', 0x4000, "64143000").constData());
    EXPECT_EQ(CommError, 0);
    send(frameFor('a', 0x0000, "46563000").constData());
    EXPECT_EQ(CommError, -1);
    sim.SetHandler('g', [](test::SimTransmitter&, const test::SimFrame&) {
        return std::optional<QByteArray>(test::SimTransmitter::MakeFrame('g', 0x1000, {0, 0x0C, 0x30, 0}));
    });
    send(frameFor('g', 0x1000, "000C3000").constData());
    EXPECT_EQ(CommError, 0);
    send(frameFor('g', 0x1000, "010C3000").constData());
    EXPECT_EQ(CommError, -1);
    send(frameFor('g', 0x0000, "00D70000").constData());
    EXPECT_EQ(CommError, -1);
    // Identification takes any frame but the echo of the frame sent before it.
    sim.SetHandler('x', [](test::SimTransmitter& t, const test::SimFrame& f) {
        return std::optional<QByteArray>(QByteArray(":H00000000000000!") + *t.DefaultAnswer(f));
    });
    send(":H00000000000000!");
    send(":x23000000000000!");
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!"));
}

// A reply begun before the time-out and ended after it belongs to the first attempt: the repeat
// takes none of its characters and waits for its own reply.
TEST_F(Exchange, AReplyCutByTheTimeOutIsNeverFinishedByTheRepeat)
{
    sim.lineTiming = true;
    sim.lateDelayMs = 3900; // ":" at about 3.98 s, "!" at about 4.06 s
    struct Case {
        int lateReplies;
        std::int16_t error;
    };
    for (const Case c : {Case{1, 0}, Case{-1, -1}}) {
        SCOPED_TRACE(c.lateReplies);
        sim.received.clear();
        sim.SetFault(test::SimFault::Late, c.lateReplies);
        send(":x23000000000000!");
        EXPECT_EQ(CommError, c.error);
        EXPECT_EQ(sim.received.size(), 2u);
        if (c.error == 0) {
            EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!"));
        }
        sim.ClearFault();
        clock.now += kReplyTimeoutLongMs;
    }
}

// A reply that comes after its exchange has ended is never taken by a later frame it does not
// answer: a trim with another DAC word, the next measuring step, the release of a forced output,
// leaving calibration after an identification. The same frame sent again takes it: it carries
// what that frame asks, and on the line it cannot be told from a first sending the transmitter
// missed. (Within one exchange the late reply of the first attempt answers the repeat: both carry
// the same frame.)
TEST_F(Exchange, TheLateReplyOfAnEarlierFrameNeverAnswersALaterOne)
{
    // Every reply repeats its request but carries the number of that request (from 0, in order of
    // arrival) as its fourth data byte, no part of a DAC word; in calibration mode the
    // identification is answered with "y".
    auto serial = std::make_shared<int>(0);
    const auto numbered = [serial](test::SimTransmitter&, const test::SimFrame& f) {
        const char letter = f.letter == 'x' ? 'y' : f.letter;
        const auto n = static_cast<std::uint8_t>((*serial)++);
        return std::optional<QByteArray>(
            test::SimTransmitter::MakeFrame(letter, f.addr, {f.data[0], f.data[1], f.data[2], n}));
    };
    struct Case {
        const char* what;
        QByteArray first;
        QByteArray second;
        int secondTakes; // the number of the reply the second frame takes; -1: it fails
    };
    const Case cases[] = {
        {"a trim with another DAC word", frameFor('g', 0x1000, "0C300000"), frameFor('g', 0x1000, "0D300000"), 2},
        {"the next measuring step", frameFor('a', 0x0000, "46563000"), frameFor('a', 0x1000, "47573000"), 2},
        {"the same measurement again", frameFor('a', 0x0000, "46563000"), frameFor('a', 0x0000, "46563000"), 1},
        {"a block read of the same group", frameFor('D', 176, "00000000"), frameFor('D', 176, "00000000"), 1},
        {"the release of a forced output", frameFor('N', 0x45, "01C05D00"), frameFor('N', 0x45, "00000000"), -1},
        {"leaving calibration after identification", frameFor('x', 0x2300, "00000000"), frameFor('y', 0, "00000000"),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *serial = 0;
        for (const char letter : {'g', 'a', 'D', 'N', 'x', 'y'})
            sim.SetHandler(letter, numbered);
        sim.lateDelayMs = 4500;
        sim.SetFault(test::SimFault::Late, -1);
        send(c.first.constData());
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(Parse_Reply(ReplyBuf).data[3], 0); // the first attempt's reply answers the repeat
        if (c.secondTakes < 0)
            sim.SetFault(test::SimFault::Silence, -1);
        send(c.second.constData());
        if (c.secondTakes >= 0) {
            EXPECT_EQ(CommError, 0);
            EXPECT_EQ(ReplyBuf.left(6), c.second.left(6));
            EXPECT_EQ(Parse_Reply(ReplyBuf).data[3], c.secondTakes);
        } else {
            EXPECT_EQ(CommError, -1);
        }
        sim.ClearFault();
        clock.now += kReplyTimeoutLongMs;
    }
}

TEST_F(Exchange, LineGoneFailsAtOnceAndRecoversWhenBack)
{
    sim.unplugged = true;
    const auto start = clock.now;
    send(":x23000000000000!");
    EXPECT_EQ(CommError, -1);
    EXPECT_LT(clock.now - start, 100); // no waiting for a line that is not there
    EXPECT_FALSE(line.port.IsOpen());
    sim.unplugged = false;
    send(":x23000000000000!"); // the exchange opens the port of AppSettings.ComPort again
    EXPECT_EQ(CommError, 0);
    EXPECT_TRUE(line.port.IsOpen());
    EXPECT_EQ(line.port.Device(), QStringLiteral("sim"));
}

TEST_F(Exchange, NoSerialPortFailsAtOnceWithoutOutput)
{
    AppSettings.ComPort = 0;
    const auto start = clock.now;
    send(":x23000000000000!");
    EXPECT_EQ(CommError, -1);
    EXPECT_TRUE(line.port.written.empty());
    EXPECT_GT(clock.now - start, kSettlePauseMs); // the settle pause all the same
    EXPECT_LT(clock.now - start, 50);
}

TEST_F(Exchange, LongExchangeMakesOneAttemptAndClearsAStaleError)
{
    sim.replyDelayMs = 20'000; // a slow calibration step
    CommError = -1;            // left by an earlier exchange
    SendBuf = QStringLiteral(":I00000000000000!");
    SendFrameLong();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(sim.received.size(), 1u);

    sim.SetFault(test::SimFault::Silence, -1);
    const auto start = clock.now;
    SendFrameLong();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(CommTimeout, -1);
    EXPECT_EQ(sim.received.size(), 2u);
    EXPECT_GE(clock.now - start, kReplyTimeoutLongMs);
    EXPECT_LT(clock.now - start, kReplyTimeoutLongMs + 50); // and no settle pause
}

TEST_F(Exchange, SerialWaitBlocksInsteadOfSpinning)
{
    sim.SetFault(test::SimFault::Silence, -1);
    const int sleepsBefore = clock.sleeps;
    send(":x23000000000000!");
    // Two 4 s waits and the settle pause take a handful of blocking waits, not thousands of polls.
    EXPECT_LT(clock.sleeps - sleepsBefore, 20);
}

TEST_F(Exchange, TheSimulatorIgnoresFramesWithAWrongChecksumButNotTheIdentification)
{
    send(":D0304000000000C!"); // the checksum should be F9
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(sim.received.size(), 2u);
    send(":x23000000000000!"); // carries "00" where the rule gives DD
    EXPECT_EQ(CommError, 0);
}

TEST_F(Exchange, AtLineSpeedTheReplyTakesItsWireTimeAndFewWakeups)
{
    sim.lineTiming = true;
    for (test::SimFault fault : {test::SimFault::None, test::SimFault::Garbage}) {
        sim.SetFault(fault);
        const auto start = clock.now;
        const int sleepsBefore = clock.sleeps;
        send(":x23000000000000!");
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!"));
        const qsizetype noise = fault == test::SimFault::Garbage ? sim.garbage.size() : 0;
        const double wire = static_cast<double>(17 + noise + 17) * test::SimTransmitter::kCharMs;
        EXPECT_GE(clock.now - start, wire + kSettlePauseMs);
        EXPECT_LE(clock.now - start, wire + kSettlePauseMs + 3); // waking early never delays the end
        EXPECT_LT(clock.sleeps - sleepsBefore, 10);              // not one wake-up per character
    }
}

// ---- transport choice and the USB adapter ------------------------------------------------------

TEST(Transport, AdapterCarriesFramesOnlyWhenItHasTextsAndIsConnected)
{
    test::SimTransmitter serialSim = test::SimTransmitter::Gen1(1);
    test::ScopedSimSerial serial(serialSim);
    test::FakeUsbAdapter usb;
    usb.replyToEachFrame = ":n00000000000000!"; // another memory letter than the serial simulator's
    platform::SetUsbAdapter(&usb);
    struct Case { const char* iface; const char* port; bool connected; bool viaUsb; };
    const Case cases[] = {
        {"USB", "/dev/usb0", true, true},
        {"", "/dev/usb0", true, false},
        {"USB", "", true, false},
        {"USB", "/dev/usb0", false, false},
    };
    for (const Case& c : cases) {
        usb.interfaceText = QString::fromLatin1(c.iface);
        usb.portName = QString::fromLatin1(c.port);
        usb.connected = c.connected;
        usb.sent.clear();
        serialSim.received.clear();
        SendBuf = QStringLiteral(":x23000000000000!");
        SendFrame();
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(usb.sent.size(), c.viaUsb ? 1u : 0u) << c.iface << c.port << c.connected;
        EXPECT_EQ(serialSim.received.size(), c.viaUsb ? 0u : 1u);
        EXPECT_EQ(ReplyBuf.at(1), c.viaUsb ? 'n' : 'm');
    }
    platform::SetUsbAdapter(nullptr);
}

TEST(Transport, UsbDrainsOldBytesAndKeepsEventsFlowing)
{
    test::FakeUsbAdapter usb;
    platform::SetUsbAdapter(&usb);
    for (char c : QByteArray("OLD!"))
        usb.incoming.push_back(c);
    usb.replyToEachFrame = ":m00000000000000!";
    const int eventsBefore = test::fakes().events.calls;
    SendBuf = QStringLiteral(":x23000000000000!");
    SendFrame();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":m00000000000000!"));
    ASSERT_EQ(usb.sent.size(), 1u);
    EXPECT_EQ(usb.sent[0], QByteArray(":x23000000000000!"));
    EXPECT_GE(test::fakes().events.calls - eventsBefore, 17); // one pass of the event loop per character
    platform::SetUsbAdapter(nullptr);
}

TEST(Transport, UsbTimeOutsAndUnplugging)
{
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimUsb usb(sim);
    auto& clock = test::fakes().clock;

    sim.SetFault(test::SimFault::Silence, 1);
    auto start = clock.now;
    SendBuf = QStringLiteral(":x23000000000000!");
    SendFrame();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":n00000000000000!"));
    EXPECT_GE(clock.now - start, kReplyTimeoutMs);
    EXPECT_EQ(usb.adapter.sent.size(), 2u);

    sim.SetFault(test::SimFault::Silence, -1);
    start = clock.now;
    SendFrame();
    EXPECT_EQ(CommError, -1);
    EXPECT_GE(clock.now - start, 2 * kReplyTimeoutMs);

    // The long exchange on the adapter: one attempt, 30 s.
    usb.adapter.sent.clear();
    start = clock.now;
    SendFrameLong();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(usb.adapter.sent.size(), 1u);
    EXPECT_GE(clock.now - start, kReplyTimeoutLongMs);
    EXPECT_LT(clock.now - start, kReplyTimeoutLongMs + 50);
    sim.ClearFault();
    sim.replyDelayMs = 20'000;
    SendFrameLong();
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReplyBuf, QByteArray(":n00000000000000!"));
    sim.replyDelayMs = 0;

    // Unplugged: the adapter no longer counts as connected and the serial port (none) is used.
    sim.ClearFault();
    sim.unplugged = true;
    start = clock.now;
    SendFrame();
    EXPECT_EQ(CommError, -1);
    EXPECT_LT(clock.now - start, 50);
}

TEST(WaitMs, WaitsMoreThanTheTimeAndYields)
{
    auto& f = test::fakes();
    struct Case { double ms; int minElapsed; int maxElapsed; };
    for (const Case c : {Case{0, 1, 1}, Case{10, 11, 12}, Case{100, 101, 106}, Case{2.5, 3, 4}}) {
        const auto start = f.clock.now;
        const int calls = f.events.calls;
        Wait_ms(c.ms);
        EXPECT_GE(f.clock.now - start, c.minElapsed) << c.ms;
        EXPECT_LE(f.clock.now - start, c.maxElapsed) << c.ms;
        EXPECT_GE(f.events.calls - calls, 2) << c.ms;
    }
}

// ---- one exchange at a time --------------------------------------------------------------------

namespace {
int g_refusals = 0;
void countRefusal(const char*) { ++g_refusals; }
} // namespace

TEST(OneExchangeAtATime, ATimerDuringABlockReadIsRefusedAndTheReadCompletes)
{
    for (const bool viaUsb : {false, true}) {
        SCOPED_TRACE(viaUsb ? "USB adapter" : "serial port");
        test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
        sim.PokeD(288, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
        test::ScopedSimSerial serial(sim);
        std::optional<test::ScopedSimUsb> usb;
        if (viaUsb)
            usb.emplace(sim);
        g_refusals = 0;
        const NestedExchangeReport before = SetNestedExchangeReport(&countRefusal);

        // A timer (a live view's tick, say) that tries to read while the block read waits.
        struct Tick {
            bool sawRunning = true;
            bool refused = true;
            int fired = 0;
        } tick;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            ++tick.fired;
            tick.sawRunning = tick.sawRunning && ExchangeRunning();
            const std::size_t frames = sim.received.size();
            CommError = 0;
            Read_MemC(60);
            tick.refused = tick.refused && CommError == -1 && sim.received.size() == frames;
        });
        timer.start();
        const bool read = Read_BlockD(288, 20);
        timer.stop();
        SetNestedExchangeReport(before);

        EXPECT_TRUE(read);
        EXPECT_EQ(CommError, 0); // the refusals did not touch the read's own result
        EXPECT_EQ(sim.CountOf('C'), 0);
        EXPECT_EQ(sim.CountOf('D'), 5);
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(ReadImage[static_cast<std::size_t>(288 + k)], k + 1) << k;
        EXPECT_GE(tick.fired, 5); // between every two frames at least
        EXPECT_TRUE(tick.sawRunning);
        EXPECT_TRUE(tick.refused);
        EXPECT_EQ(g_refusals, tick.fired);
        EXPECT_FALSE(ExchangeRunning());
    }
}

TEST(OneExchangeAtATime, ACommandTheUserStartsMeanwhileIsToldTheLinkIsBusy)
{
    Set_DefaultTexts();
    test::SimTransmitter sim = test::SimTransmitter::Gen1(1);
    test::ScopedSimSerial serial(sim);
    EXPECT_TRUE(Check_LinkIdle());
    EXPECT_TRUE(test::fakes().messages.shown.empty());

    std::optional<bool> idle;
    QTimer::singleShot(0, [&] { idle = Check_LinkIdle(); });
    SendBuf = QStringLiteral(":x23000000000000!");
    SendFrame();
    ASSERT_TRUE(idle.has_value());
    EXPECT_FALSE(*idle);
    EXPECT_EQ(test::fakes().messages.texts(), QStringList{LangErr[82]});
    EXPECT_EQ(CommError, 0);
}

// ---- why the line failed ------------------------------------------------------------------------

TEST(LineFailures, TheRefusalIsKeptForTheMessageAndARefusedFrameFailsAtOnce)
{
    Set_DefaultTexts();
    test::SimTransmitter sim = test::SimTransmitter::Gen1(1);
    test::ScopedSimSerial serial(sim);
    auto& clock = test::fakes().clock;
    const auto expectFailure = [&](const QString& reason) {
        const auto start = clock.now;
        SendBuf = QStringLiteral(":x23000000000000!");
        SendFrame();
        EXPECT_EQ(CommError, -1);
        EXPECT_LT(clock.now - start, 100); // no time-outs waited out
        EXPECT_EQ(Link_FailureReason(), reason);
        EXPECT_EQ(Comm_ErrorText(), LangErr[80] + QStringLiteral("\n\n") + reason);
    };

    // No serial port chosen.
    AppSettings.ComPort = 0;
    expectFailure(LangErr[84]);
    // The device refuses to open (here: it is gone).
    AppSettings.ComPort = 1;
    serial.port.Close();
    sim.unplugged = true;
    expectFailure(QStringLiteral("The serial device sim does not exist."));
    // The adapter does not take the frame.
    sim.unplugged = false;
    test::FakeUsbAdapter usb;
    usb.refuseFrames = true;
    platform::SetUsbAdapter(&usb);
    expectFailure(QStringLiteral("The USB interface adapter /dev/fake-usb did not take the frame."));
    platform::SetUsbAdapter(nullptr);

    // A good exchange has no reason to tell.
    SendFrame();
    EXPECT_EQ(CommError, 0);
    EXPECT_TRUE(Link_FailureReason().isEmpty());
    EXPECT_EQ(Comm_ErrorText(), LangErr[80]);
}
