// Rounding in one place: the program rounds in several ways and each caller names the one it needs.
#pragma once

#include <cmath>
#include <cstdint>

namespace calvex::num {

// Halves to the even neighbour (the rounding of integer conversions).
inline double RoundHalfEven(double x) { return std::nearbyint(x); } // default rounding mode is to-nearest-even
// Halves away from zero.
inline double RoundHalfAway(double x) { return std::round(x); }
// Halves up (towards +infinity).
inline double RoundHalfUp(double x) { return std::floor(x + 0.5); }
// Toward zero.
inline double TowardZero(double x) { return std::trunc(x); }
// Down (towards -infinity).
inline double Down(double x) { return std::floor(x); }
// Whole-number division rounded down (towards -infinity); b must not be 0.
inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Integer conversion with halves to even and saturation at the 16-bit limits.
inline std::int16_t ToInt16(double x)
{
    const double r = RoundHalfEven(x);
    if (!(r >= -32768.0))
        return -32768;
    if (r > 32767.0)
        return 32767;
    return static_cast<std::int16_t>(r);
}
inline std::int32_t ToInt32(double x)
{
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0))
        return INT32_MIN;
    if (r > 2147483647.0)
        return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

// Rounds x to the precision of a single and back (values stored in single precision).
inline double AsSingle(double x) { return static_cast<double>(static_cast<float>(x)); }

// Boolean as stored in files and sent to the transmitter: -1 true, 0 false.
inline std::int16_t Flag16(bool b) { return b ? -1 : 0; }

} // namespace calvex::num
