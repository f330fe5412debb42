/*
 * Moves the transmitter memory four bytes per frame between the two images and the link. readGroup
 * sends a "C" or "D" frame with zero data and stores RxByte1..RxByte4 of the reply into ReadImage.
 * writeGroup encodes four WriteImage bytes with Put_DataHex and sends a "B" frame. eachGroup runs
 * a block's groups in rising address order and stops at the first CommError. The block functions
 * hold the link around the loop; the single-group calls take no guard of their own.
 */
#include "link/memory_image.h"

#include "link/codecs.h"
#include "link/exchange_guard.h"
#include "link/frames.h"

namespace calvex {

std::array<std::uint8_t, kImageSize> WriteImage{};
std::array<std::int16_t, kImageSize> ReadImage{};

namespace {

// A group covers addr..addr+3, so addr 2097 fits (last byte 2100) and 2098 does not.
bool groupFits(std::int64_t addr) { return addr >= 0 && addr + 3 <= kImageLast; }

void readGroup(char letter, std::int64_t where)
{
    if (!groupFits(where)) {
        CommError = -1;
        return;
    }
    const int addr = static_cast<int>(where);
    Put_AddrHex(addr);
    DataField = QStringLiteral("00000000");
    Assemble_Frame(letter);
    SendFrame();
    // A failed exchange stores nothing, so ReadImage keeps what an earlier read left at these
    // addresses.
    if (CommError == -1)
        return;
    Get_ReplyBytes();
    ReadImage[static_cast<std::size_t>(addr)] = RxByte1;
    ReadImage[static_cast<std::size_t>(addr + 1)] = RxByte2;
    ReadImage[static_cast<std::size_t>(addr + 2)] = RxByte3;
    ReadImage[static_cast<std::size_t>(addr + 3)] = static_cast<std::int16_t>(RxByte4);
}

// Int(len / 4) groups from addr upwards; the first failed group ends the block.
template <typename Op>
void eachGroup(int addr, int len, Op op)
{
    // A negative length gives no groups. With len 10 there are 2 groups (8 bytes), and the 2 bytes
    // left over are never sent. The 64-bit address arithmetic lets groupFits reject a huge address
    // instead of overflowing.
    const std::int64_t n = len >= 0 ? len / 4 : 0;
    for (std::int64_t k = 0; k < n; ++k) {
        op(static_cast<std::int64_t>(addr) + 4 * k);
        // Stopping here leaves the later groups of ReadImage untouched and sends no further
        // writes.
        if (CommError != 0)
            return;
    }
}

void writeGroup(std::int64_t where)
{
    if (!groupFits(where)) {
        CommError = -1; // never write bytes from outside the image into the transmitter
        return;
    }
    const int addr = static_cast<int>(where);
    Put_AddrHex(addr);
    // Put_DataHex reads through WriteImageAt, but groupFits has already vouched for all four
    // indices.
    Put_DataHex(addr);
    Assemble_Frame('B');
    SendFrame();
}

} // namespace

bool ImageIndexValid(std::int64_t i) { return i >= 0 && i <= kImageLast; }

int WriteImageAt(std::int64_t i) { return ImageIndexValid(i) ? WriteImage[static_cast<std::size_t>(i)] : 0; }

void SetWriteImage(std::int64_t i, int value)
{
    if (ImageIndexValid(i))
        WriteImage[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
}

int ReadImageAt(std::int64_t i) { return ImageIndexValid(i) ? ReadImage[static_cast<std::size_t>(i)] : 0; }

void SetReadImage(std::int64_t i, int value)
{
    if (ImageIndexValid(i))
        ReadImage[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value & 0xFF);
}

void Put_DataHex(int i)
{
    const std::int64_t at = i;
    RxByte1 = static_cast<std::int16_t>(WriteImageAt(at));
    RxByte2 = static_cast<std::int16_t>(WriteImageAt(at + 1));
    RxByte3 = static_cast<std::int16_t>(WriteImageAt(at + 2));
    RxByte4 = WriteImageAt(at + 3);
    DataField.assignBytes(Byte2HexText(RxByte1) + Byte2HexText(RxByte2) + Byte2HexText(RxByte3) +
                          Byte2HexText(RxByte4));
}

void Read_MemD(int addr) { readGroup('D', addr); }
void Read_MemC(int addr) { readGroup('C', addr); }

void Write_MemB(int addr) { writeGroup(addr); }

// Each block holds the link from its first frame (or wait) to its last.
void Read_BlockC(int addr, int len)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return;
    eachGroup(addr, len, [](std::int64_t a) { readGroup('C', a); });
}

bool Read_BlockD(int addr, int len)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return false;
    // The 10 ms wait, with events handled, runs while the link is already held, before the first
    // "D" frame.
    Wait_ms(10);
    eachGroup(addr, len, [](std::int64_t a) { readGroup('D', a); });
    // With len below 4 no frame is sent, and the result is whatever CommError already held.
    return CommError == 0;
}

bool Write_BlockB(int addr, int len)
{
    const ExchangeGuard guard;
    if (!guard.Granted())
        return false;
    eachGroup(addr, len, writeGroup);
    return CommError == 0;
}

void Clear_Images()
{
    // Only entries 0..2099 are cleared: entry 2100 keeps its value, whereas Reset_ImageState
    // clears all 2101.
    for (int i = 0; i <= 2099; ++i) {
        WriteImage[static_cast<std::size_t>(i)] = 0;
        ReadImage[static_cast<std::size_t>(i)] = 0;
    }
}

void Reset_ImageState()
{
    WriteImage.fill(0);
    ReadImage.fill(0);
}

} // namespace calvex
