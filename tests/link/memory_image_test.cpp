// Memory images and block transfers against the simulated transmitter.
#include "link/codecs.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "sim/sim_line.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace calvex;

namespace {

// Fixture with a second-generation simulated transmitter for model 101 on the simulated serial
// line. `line` must stay declared after `sim`, because members are built in declaration order and
// `line` takes `sim` when it is built.
class Blocks : public ::testing::Test {
protected:
    test::SimTransmitter sim = test::SimTransmitter::Gen2(101);
    test::ScopedSimSerial line{sim};

    // Returns the address field of each received whole frame with the given letter, in sending
    // order. Only 17-character frames count, and characters 2 to 5 are read as hex, so
    // ":D00B00000000050!" gives 0x00B0 = 176.
    QList<int> addressesOf(char letter) const
    {
        QList<int> out;
        for (const QByteArray& f : sim.received) {
            if (f.size() == 17 && f.at(1) == letter)
                out << f.mid(2, 4).toInt(nullptr, 16);
        }
        return out;
    }
};

} // namespace

TEST_F(Blocks, ReadsSendTheDocumentedFramesAndStoreTheBytes)
{
    sim.PokeD(176, {20, 0xFF, 0x00, 0x7F});
    EXPECT_TRUE(Read_BlockD(176, 4));
    ASSERT_EQ(sim.received.size(), 1u);
    EXPECT_EQ(sim.received[0], QByteArray(":D00B00000000050!"));
    EXPECT_EQ((std::array<int, 4>{ReadImage[176], ReadImage[177], ReadImage[178], ReadImage[179]}),
              (std::array<int, 4>{20, 0xFF, 0, 0x7F}));

    sim.received.clear();
    // 92 bytes are 23 groups of four, so frames go out at 52, 56 and so on up to 52 + 4 × 22 =
    // 140.
    EXPECT_TRUE(Read_BlockD(52, 92));
    QList<int> expected;
    for (int a = 52; a <= 140; a += 4)
        expected << a;
    EXPECT_EQ(addressesOf('D'), expected); // 23 frames

    // A "C" read of the same address lands on the same entries.
    sim.PokeC(176, {1, 2, 3, 4});
    Read_BlockC(176, 4);
    EXPECT_EQ(CommError, 0);
    EXPECT_EQ(ReadImage[176], 1);
    EXPECT_EQ(ReadImage[179], 4);
}

TEST_F(Blocks, WriteSendsTheImageBytesAndLeavesThemInTheRegisters)
{
    // Fills entries 52 to 55 with 1 to 4, which the expected frame carries after its address field
    // 0034 (hex for 52).
    for (int k = 0; k < 4; ++k)
        WriteImage[static_cast<std::size_t>(52 + k)] = static_cast<std::uint8_t>(k + 1);
    Write_MemB(52);
    EXPECT_EQ(CommError, 0);
    ASSERT_EQ(sim.received.size(), 1u);
    EXPECT_EQ(sim.received[0], QByteArray(":B003401020304C2!"));
    EXPECT_EQ((std::array<int, 4>{RxByte1, RxByte2, RxByte3, RxByte4}), (std::array<int, 4>{1, 2, 3, 4}));

    // A written block reads back unchanged.
    for (int i = 208; i < 244; ++i)
        WriteImage[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
    EXPECT_TRUE(Write_BlockB(208, 36));
    EXPECT_TRUE(Read_BlockD(208, 36));
    for (int i = 208; i < 244; ++i)
        EXPECT_EQ(ReadImage[static_cast<std::size_t>(i)], WriteImage[static_cast<std::size_t>(i)]) << i;
}

TEST_F(Blocks, LengthsBelowAGroupAndRemainders)
{
    auto& f = test::fakes();
    struct Case { int len; std::size_t frames; };
    // Only whole groups of four are sent: 0, 3 and -4 send nothing, 6 sends one group and 9 sends
    // two, and the remainder is dropped.
    for (const Case c : {Case{0, 0}, Case{3, 0}, Case{-4, 0}, Case{6, 1}, Case{9, 2}}) {
        sim.received.clear();
        const auto start = f.clock.now;
        EXPECT_TRUE(Read_BlockD(100, c.len));
        EXPECT_EQ(sim.received.size(), c.frames) << c.len;
        EXPECT_GT(f.clock.now - start, 10) << c.len; // Read_BlockD waits first, always
        EXPECT_TRUE(Write_BlockB(100, c.len));
    }
    // With nothing sent the result is what the previous exchange left.
    CommError = -1;
    EXPECT_FALSE(Read_BlockD(100, 2));
    EXPECT_FALSE(Write_BlockB(100, 3));
}

TEST_F(Blocks, AFailedGroupEndsTheBlock)
{
    for (int a = 300; a < 320; ++a)
        sim.memD[static_cast<std::size_t>(a)] = 0xAA;
    for (int a = 300; a < 320; ++a)
        ReadImage[static_cast<std::size_t>(a)] = 1;
    // The first two frames are answered and silence starts at the third. Group 308 gets its two
    // attempts, and the block stops there, so entries 300 to 307 take 0xAA while entries 308 to
    // 319 keep 1.
    sim.SetFault(test::SimFault::Silence, -1, 2); // the third group and all after it get no answer
    EXPECT_FALSE(Read_BlockD(300, 20));
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(addressesOf('D'), (QList<int>{300, 304, 308, 308})); // the third group twice (two attempts)
    EXPECT_EQ(ReadImage[307], 0xAA);
    EXPECT_EQ(ReadImage[308], 1);
    EXPECT_EQ(ReadImage[319], 1);

    sim.received.clear();
    sim.SetFault(test::SimFault::Silence, -1, 2);
    EXPECT_FALSE(Write_BlockB(300, 20));
    EXPECT_EQ(addressesOf('B'), (QList<int>{300, 304, 308, 308}));

    sim.received.clear();
    // Here silence starts at the second frame, so 304 is tried twice and nothing after it goes
    // out.
    sim.SetFault(test::SimFault::Silence, -1, 1);
    Read_BlockC(300, 20);
    EXPECT_EQ(CommError, -1);
    EXPECT_EQ(addressesOf('C'), (QList<int>{300, 304, 304}));
}

TEST_F(Blocks, GroupsOutsideTheImagesAreNeverSent)
{
    // Each address here puts at least part of its four-byte group outside entries 0 to 2099 (2098
    // would reach 2101). Each single-group call sets CommError to -1 and sends nothing.
    for (int addr : {-4, -1, 2098, 2101, 40000, std::numeric_limits<int>::max()}) {
        CommError = 0;
        Read_MemD(addr);
        EXPECT_EQ(CommError, -1) << addr;
        CommError = 0;
        Write_MemB(addr);
        EXPECT_EQ(CommError, -1) << addr;
        CommError = 0;
        Read_MemC(addr);
        EXPECT_EQ(CommError, -1) << addr;
    }
    EXPECT_TRUE(sim.received.empty());

    // A block that runs past the end transfers the groups inside, then stops.
    sim.PokeD(2092, {1, 2, 3, 4, 5, 6, 7, 8});
    // Groups 2092 and 2096 fit in the image and 2100 does not, so the read stops after two frames
    // and returns false.
    EXPECT_FALSE(Read_BlockD(2092, 16));
    EXPECT_EQ(addressesOf('D'), (QList<int>{2092, 2096}));
    EXPECT_EQ(ReadImage[2099], 8);
    // The huge length still sends only the group at 2096 before reaching the end of the image.
    EXPECT_FALSE(Write_BlockB(2096, std::numeric_limits<int>::max()));
    EXPECT_EQ(addressesOf('B'), (QList<int>{2096}));
}

TEST(Images, StartUpClearsTheFirst2100Entries)
{
    WriteImage[2099] = 9;
    WriteImage[2100] = 9;
    ReadImage[0] = 9;
    ReadImage[2100] = 9;
    // Zeroes entries 0 to 2099 of both images and leaves entry 2100 as it was.
    Clear_Images();
    EXPECT_EQ(WriteImage[2099], 0);
    EXPECT_EQ(ReadImage[0], 0);
    EXPECT_EQ(WriteImage[2100], 9);
    EXPECT_EQ(ReadImage[2100], 9);
}
