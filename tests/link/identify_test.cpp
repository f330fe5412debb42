// Transmitter identification, the rotary-switch and layout-code reads and the input-type tests,
// against the simulated transmitter on the fake clock.
#include "link/codecs.h"
#include "link/frames.h"
#include "link/identify.h"
#include "link/memory_image.h"
#include "core/shared_state.h"
#include "sim/sim_line.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <gtest/gtest.h>

#include <vector>

using namespace calvex;

namespace {

struct Registers {
    int model, match, calMode, commError;
    bool operator==(const Registers&) const = default;
};

Registers registers() { return {ConnectedTransType, TypeMatch, CalModeActive, CommError}; }

void PrintTo(const Registers& r, std::ostream* os)
{
    *os << "{model " << r.model << ", match " << r.match << ", cal " << r.calMode << ", comm " << r.commError << "}";
}

class Identify : public ::testing::Test {
protected:
    void SetUp() override { Init_Edition(); }

    // Every entry disabled and given the letter "k"; then the listed indexes enabled.
    static void onlyEnabled(const std::vector<int>& indexes, const char* letter = "k")
    {
        for (ModelEntry& m : EditionStrings.ModelList) {
            m.Letter = QString::fromLatin1(letter);
            m.Enabled = 0;
        }
        for (int i : indexes)
            EditionStrings.ModelList[static_cast<std::size_t>(i)].Enabled = -1;
    }

    test::SimTransmitter sim;
    test::ScopedSimSerial line{sim};
};

} // namespace

TEST_F(Identify, SendsTheLiteralRequestAndFindsThisEditionsModel)
{
    CurConf.TransType = 1;
    sim.answerLetter = 'k';
    Identify_Transmitter();
    EXPECT_EQ(sim.received, (std::vector<QByteArray>{":x23000000000000!"})); // "00", not the checksum "DD"
    EXPECT_EQ(registers(), (Registers{1, -1, 0, 0}));

    // This edition gives every model the letter "k" and enables 1, 11 and 101: the lookup order
    // reaches model 1 first, whatever the configuration is for.
    CurConf.TransType = 11;
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{1, 0, 0, 0}));
}

TEST_F(Identify, HandlersRunningDuringTheFirstYieldSeeNoTransmitter)
{
    ConnectedTransType = 1;
    TypeMatch = -1;
    Registers seen{};
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { seen = registers(); }, Qt::QueuedConnection);
    Identify_Transmitter();
    EXPECT_EQ(seen.model, 999);
    EXPECT_EQ(seen.match, 0);
    EXPECT_EQ(seen.commError, -1);
    EXPECT_EQ(ConnectedTransType, 1);
}

TEST_F(Identify, FallbackFrameAndSilence)
{
    // Silent on both attempts of the first request, answering the second.
    sim.SetFault(test::SimFault::Silence, 2);
    Identify_Transmitter();
    EXPECT_EQ(sim.received,
              (std::vector<QByteArray>{":x23000000000000!", ":x23000000000000!", ":x00000000000000!"}));
    EXPECT_EQ(registers(), (Registers{1, 0, 0, 0}));

    // Silent throughout: four attempts, then no transmitter; a calibration mode seen earlier is over.
    sim.received.clear();
    CalModeActive = -1;
    TypeMatch = -1;
    sim.SetFault(test::SimFault::Silence, -1);
    Identify_Transmitter();
    EXPECT_EQ(sim.received.size(), 4u);
    EXPECT_EQ(sim.received.back(), QByteArray(":x00000000000000!"));
    EXPECT_EQ(registers(), (Registers{999, 0, 0, -1}));
}

// A transmitter that never answers the first identification frame, only the fallback: the
// fallback's reply identifies it, and the frames after it (the memory letter's read between ":I"
// and ":J", a block read) take their own replies, though the first frames stay owed.
TEST_F(Identify, ATransmitterAnsweringOnlyTheFallbackIsIdentifiedAndReadAfterwards)
{
    sim.SetModelCode('m', 11);
    CurConf.TransType = 11;
    const test::SimTransmitter::Handler answer = sim.HandlerFor('x');
    sim.SetHandler('x', [answer](test::SimTransmitter& t, const test::SimFrame& f) -> std::optional<QByteArray> {
        if (f.addr == 0x2300)
            return std::nullopt;
        return answer ? answer(t, f) : t.DefaultAnswer(f);
    });
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        sim.received.clear();
        Identify_Transmitter();
        EXPECT_EQ(registers(), (Registers{11, -1, 0, 0}));
        EXPECT_EQ(sim.received.size(), 6u); // ":x23" twice, ":x00", then ":I", ":D", ":J"
        sim.PokeD(176, {1, 2, 3, 4});
        EXPECT_TRUE(Read_BlockD(176, 4));
        EXPECT_EQ(ReadImage[177], 2);
    }
}

TEST_F(Identify, CalibrationModeIsTheLowerCaseYOnly)
{
    CurConf.TransType = 2;
    sim.calibrationMode = true; // answers "y"
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{999, 0, -1, 0}));
    EXPECT_EQ(sim.received.size(), 1u);

    // "Y" is an ordinary letter: looked up, and the calibration flag cleared.
    sim.calibrationMode = false;
    sim.answerLetter = 'Y';
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{999, 0, 0, 0}));
    onlyEnabled({2}, "Y");
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{2, -1, 0, 0}));
}

TEST_F(Identify, LookupOrderAndEnabledEntries)
{
    struct Case {
        std::vector<int> enabled;
        const char* letter; // of every entry
        char answer;
        int model;
    };
    const Case cases[] = {
        // Each consulted entry alone gives its model code.
        {{0}, "k", 'k', 0},
        {{1}, "k", 'k', 1},
        {{2}, "k", 'k', 2},
        {{3}, "k", 'k', 3},
        {{8}, "k", 'k', 4},
        {{9}, "k", 'k', 11},
        {{10}, "k", 'k', 10},
        {{11}, "k", 'k', 12},
        {{14}, "k", 'k', 101},
        {{15}, "k", 'k', 102},
        // The first enabled entry in lookup order wins, not the lowest index.
        {{1, 9, 14}, "k", 'k', 1},
        {{1, 2}, "k", 'k', 2},
        {{11, 15}, "k", 'k', 102},
        {{0, 1, 2, 3, 8, 9, 10, 11, 14, 15}, "k", 'k', 0},
        // Entries outside the lookup never match, nor do disabled ones, nor other letters.
        {{4, 5, 6, 7, 12, 13, 16, 17}, "k", 'k', 999},
        {{}, "k", 'k', 999},
        {{1}, "k", 'K', 999},
        {{1}, "", 'k', 999},
    };
    for (const Case& c : cases) {
        onlyEnabled(c.enabled, c.letter);
        sim.answerLetter = c.answer;
        sim.received.clear();
        CommError = -1;
        Identify_Transmitter();
        EXPECT_EQ(ConnectedTransType, c.model) << c.answer << " with " << c.enabled.size() << " enabled";
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(sim.received.size(), 1u); // no memory read for a letter that is not a memory letter
    }

    // An enabled entry with a memory letter takes precedence over the memory.
    onlyEnabled({14}, "n");
    sim.SetModelCode('n', 104);
    sim.received.clear();
    Identify_Transmitter();
    EXPECT_EQ(ConnectedTransType, 101);
    EXPECT_EQ(sim.received.size(), 1u);
}

TEST_F(Identify, AcceptanceIsOneSided)
{
    struct Case {
        int index; // the one enabled entry
        int configured;
        int match;
    };
    const Case cases[] = {
        {0, 0, -1},    {0, 10, -1},   {10, 10, -1}, {10, 0, 0},   {9, 11, -1},  {9, 1, -1},
        {1, 1, -1},    {1, 11, 0},    {11, 12, -1}, {11, 2, -1},  {2, 2, -1},   {2, 12, 0},
        {3, 3, -1},    {3, 4, 0},     {8, 4, -1},   {8, 26, 0},   {14, 101, -1}, {14, 102, 0},
        {15, 102, -1}, {15, 101, 0},  {0, 999, 0},  {2, -1, 0},
    };
    for (const Case& c : cases) {
        onlyEnabled({c.index});
        CurConf.TransType = static_cast<std::int16_t>(c.configured);
        Identify_Transmitter();
        EXPECT_EQ(TypeMatch, c.match) << "entry " << c.index << " configured " << c.configured;
    }
}

TEST_F(Identify, AnswerLetterIsTheSecondCharacterOfAWholeReply)
{
    QByteArray reply;
    sim.SetHandler('x', [&](test::SimTransmitter&, const test::SimFrame&) { return std::optional<QByteArray>(reply); });
    struct Case {
        const char* reply;
        const char* entryLetter;
        int model;
        int commError;
    };
    const Case cases[] = {
        {":kZZZZZZZZZZZZZZ!", "k", 1, 0},     // address, data and checksum are not looked at
        {":y12345678FFFFFF!", "k", 999, 0},   // "y" at character 2
        {"Xy:k00000000000000!", "k", 1, 0},   // noise before the ":" is no part of the reply
        // Characters that make no whole frame are no reply: no transmitter answered.
        {"!", "!", 999, -1},
        {"k:!", "k", 999, -1},
        {":k0000!", "k", 999, -1},
    };
    for (const Case& c : cases) {
        onlyEnabled({1}, c.entryLetter);
        reply = c.reply;
        Identify_Transmitter();
        EXPECT_EQ(ConnectedTransType, c.model) << c.reply;
        EXPECT_EQ(CommError, c.commError) << c.reply;
    }
    EXPECT_EQ(CalModeActive, 0);
    reply = ":y12345678FFFFFF!";
    Identify_Transmitter();
    EXPECT_EQ(CalModeActive, -1);
}

TEST_F(Identify, MemoryLettersReadTheModelCodeBetweenIAndJ)
{
    struct Case {
        char letter;
        int stored;
        int configured;
        int match;
    };
    const Case cases[] = {
        {'l', 5, 5, -1},     {'l', 5, 6, 0},      {'l', 103, 101, 0},
        // This edition's "m": a configuration for 1 or 11 is accepted whatever the memory says.
        {'m', 11, 11, -1},   {'m', 1, 11, -1},    {'m', 77, 1, -1},   {'m', 11, 12, 0},  {'m', 2, 2, 0},
        {'n', 103, 101, -1}, {'n', 104, 102, -1}, {'n', 101, 103, 0}, {'n', 102, 104, 0}, {'n', 102, 102, -1},
        {'n', 103, 102, 0},  {'n', 0, 0, -1},
    };
    for (const Case& c : cases) {
        sim.SetModelCode(c.letter, c.stored);
        sim.received.clear();
        CurConf.TransType = static_cast<std::int16_t>(c.configured);
        Identify_Transmitter();
        const int addr = c.letter == 'l' ? 1508 : c.letter == 'm' ? 244 : 772;
        EXPECT_EQ(sim.received, (std::vector<QByteArray>{":x23000000000000!", ":I00000000000000!",
                                                       test::SimTransmitter::MakeFrame('D', addr, {}),
                                                       ":J00000000000000!"}))
            << c.letter;
        EXPECT_EQ(registers(), (Registers{c.stored, c.match, 0, 0})) << c.letter << c.stored << "/" << c.configured;
    }
    EXPECT_EQ(test::SimTransmitter::MakeFrame('D', 1508, {}), QByteArray(":D05E40000000017!"));
}

TEST_F(Identify, MemoryLetterMInAnotherEditionPairsThePlainAndXVariants)
{
    EditionStrings.MemoryLetterMTakesModel1Or11 = false; // another edition
    struct Case {
        int stored;
        int configured;
        int match;
    };
    const Case cases[] = {{11, 1, -1}, {12, 2, -1}, {1, 11, -1}, {2, 12, -1}, {1, 1, -1}, {7, 7, -1},
                          {11, 11, -1}, {2, 1, 0},  {12, 11, 0}, {1, 12, 0},  {7, 1, 0}};
    for (const Case& c : cases) {
        sim.SetModelCode('m', c.stored);
        CurConf.TransType = static_cast<std::int16_t>(c.configured);
        Identify_Transmitter();
        EXPECT_EQ(registers(), (Registers{c.stored, c.match, 0, 0})) << c.stored << "/" << c.configured;
    }
}

TEST_F(Identify, AFailedMemoryReadIdentifiesNoTransmitter)
{
    // The model code left in the image by an earlier read must not pass for this transmitter's.
    sim.SetModelCode('l', 5);
    ReadImage[1509] = 3;
    CurConf.TransType = 3;
    sim.SetFault(test::SimFault::Silence, 2, 2); // "x" and "I" answered, both attempts of "D" silent
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{999, 0, 0, -1}));
    ASSERT_EQ(sim.received.size(), 5u);
    EXPECT_EQ(sim.received.back(), QByteArray(":J00000000000000!")); // the transmitter is released all the same

    // A reply that arrives again gives the stored code.
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{5, 0, 0, 0}));
}

TEST_F(Identify, WorksThroughTheUsbAdapter)
{
    test::SimTransmitter usbSim = test::SimTransmitter::Gen2(103);
    test::ScopedSimUsb usb(usbSim);
    CurConf.TransType = 101;
    Identify_Transmitter();
    EXPECT_EQ(registers(), (Registers{103, -1, 0, 0}));
    EXPECT_TRUE(sim.received.empty());
    ASSERT_FALSE(usb.adapter.sent.empty());
    EXPECT_EQ(usb.adapter.sent.front(), QByteArray(":x23000000000000!"));
}

TEST_F(Identify, RotarySwitch)
{
    sim.PokeC(60, {7, 1, 2, 3});
    Read_RotarySwitch();
    EXPECT_EQ(sim.received, (std::vector<QByteArray>{":C003C00000000C4!"}));
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(TransConf.RotarySwitch, 7);

    sim.PokeC(60, {0});
    Read_RotarySwitch();
    EXPECT_EQ(TransConf.RotarySwitch, 0);

    // A failed read leaves the reply register as it was: CommError tells the caller.
    RxByte1 = 42;
    sim.SetFault(test::SimFault::Silence, -1);
    Read_RotarySwitch();
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(TransConf.RotarySwitch, 42);
}

TEST_F(Identify, Gen1FormatCode)
{
    struct Case {
        int stored;
        int transType;
        int code;
    };
    const Case cases[] = {{30, 1, 30}, {31, 4, 31}, {20, 0, 20}, {255, 0, 20}, {255, 10, 255}, {255, 1, 255}, {0, 0, 0}};
    for (const Case& c : cases) {
        sim.PokeD(176, {c.stored});
        TransConf.TransType = static_cast<std::int16_t>(c.transType);
        sim.received.clear();
        Read_Gen1FormatCode();
        EXPECT_EQ(TransConf.FormatCode, c.code) << c.stored << "/" << c.transType;
        EXPECT_EQ(CommError, 0);
        EXPECT_EQ(sim.received, (std::vector<QByteArray>{":I00000000000000!", ":D00B00000000050!",
                                                         ":J00000000000000!"}));
    }

    // A failed read: the code is the one left in the image, ":J" still goes out, and CommError
    // stays -1 although ":J" was answered.
    ReadImage[176] = 31;
    sim.PokeD(176, {30});
    sim.SetFault(test::SimFault::Silence, 2, 1);
    sim.received.clear();
    Read_Gen1FormatCode();
    EXPECT_EQ(TransConf.FormatCode, 31);
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(sim.received.back(), QByteArray(":J00000000000000!"));
    EXPECT_EQ(sim.received.size(), 4u);
}

TEST(InputTypes, NonTemperatureAndSignalInputs)
{
    for (int t = -1; t <= 31; ++t) {
        CurConf.InpType = static_cast<std::int16_t>(t);
        const bool signal = t == 4 || t == 5 || t == 30;
        EXPECT_EQ(Test_SignalInput(), signal) << t;
        EXPECT_EQ(Test_NonTempInput(), signal || t == 2) << t; // 16 (custom thermocouple in mV) is a temperature
    }
}
