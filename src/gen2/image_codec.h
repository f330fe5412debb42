// One-call stores into WriteImage through the codec registers of the link.
#pragma once

#include "link/codecs.h"
#include "link/memory_image.h"

#include <cstdint>

namespace calvex::gen2img {

// A code or count as one byte (its low eight bits).
inline void PutByte(int i, int v) { SetWriteImage(i, v & 0xFF); }
// Three bytes, two's complement, low byte first.
inline void PutLong(int i, std::int32_t v)
{
    ValLong = v;
    Put_Long24Image(i);
}
// Two bytes, low byte first; v must lie in 0..65535.
inline void PutWord(int i, std::int32_t v)
{
    ValWord = v;
    Put_Word16Image(i);
}
// The 3-byte float.
inline void PutFloat(int i, float x)
{
    Float2Bytes(x);
    Put_FloatImage(i);
}

} // namespace calvex::gen2img
