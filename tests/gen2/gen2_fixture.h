// Shared set-up of the second-generation driver tests: a calibrated constant set and a few
// readers of the write image.
#pragma once

#include "core/shared_state.h"
#include "gen2/torn_const.h"
#include "link/memory_image.h"
#include "support/fakes.h"

#include <cstdint>
#include <vector>

namespace calvex::test {

// Round constants that keep worked values short: 4 mA at 8192 and 20 mA at 40960 (a span of
// 32768), 100 ohm at 2^20 counts and each range twice the one before, 70 mV at 2^20.
inline void SetRoundCalConsts()
{
    CalResB = {1048576, 2097152, 4194304, 8388608, 16777216, 33554432};
    CalZeroOhmDiv = {};
    CalMv = {1048576, 1048576, 1048576, 1048576, 1048576};
    CalZeroMv = 0;
    CalCjc = 1000000;
    CalTemp = 25.0f;
    CalDac4 = 8192;
    CalDac20 = 40960;
}

inline int ImgByte(int i) { return WriteImage[static_cast<std::size_t>(i)]; }
inline int ImgWord(int i) { return ImgByte(i) + 256 * ImgByte(i + 1); }
inline std::int32_t ImgLong(int i)
{
    std::int32_t v = ImgByte(i) + 256 * ImgByte(i + 1) + 65536 * ImgByte(i + 2);
    return v >= 8388608 ? v - 16777216 : v;
}
inline std::vector<int> ImgBytes(int from, int count)
{
    std::vector<int> out;
    for (int i = from; i < from + count; ++i)
        out.push_back(ImgByte(i));
    return out;
}

// The texts of the messages shown so far.
inline QStringList Shown() { return fakes().messages.texts(); }

} // namespace calvex::test
