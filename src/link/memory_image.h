// The two images of the transmitter memory, indexed by device byte address 0..2100, and the
// transfers of groups of four bytes (one frame per group):
//   "D" reads the configuration area, "B" writes it, "C" reads the live-value area.
// Both reads store into the one ReadImage. A group that does not lie wholly inside the images
// is never sent: the transfer fails with CommError -1 and nothing is stored.
#pragma once

#include <array>
#include <cstdint>

namespace calvex {

constexpr int kImageLast = 2100;
constexpr int kImageSize = kImageLast + 1;

extern std::array<std::uint8_t, kImageSize> WriteImage; // bytes to be written with "B"
extern std::array<std::int16_t, kImageSize> ReadImage;  // bytes as read with "D" or "C"

// Checked access for indices that come from outside: reads give 0 and writes are dropped
// outside 0..2100; a stored value keeps its low eight bits.
bool ImageIndexValid(std::int64_t i);
int WriteImageAt(std::int64_t i);
void SetWriteImage(std::int64_t i, int value);
int ReadImageAt(std::int64_t i);
void SetReadImage(std::int64_t i, int value);

// DataField := the hex digits of WriteImage[i..i+3]; the bytes are left in RxByte1..RxByte4.
void Put_DataHex(int i);
// One group of four bytes at addr.
void Read_MemD(int addr);
void Read_MemC(int addr);
void Write_MemB(int addr);
// Int(len / 4) groups from addr upwards, stopping at the first failed group. A block holds the
// link for its whole length (exchange_guard.h).
void Read_BlockC(int addr, int len);
bool Read_BlockD(int addr, int len); // waits 10 ms first; true when CommError is 0 at the end
bool Write_BlockB(int addr, int len); // true when CommError is 0 at the end

// Entries 0..2099 of both images := 0 (start-up).
void Clear_Images();
// Every entry := 0.
void Reset_ImageState();

} // namespace calvex
