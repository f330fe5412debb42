// Comparison of a computed value with a value printed to a given number of digits: they match
// when the computed value rounds to the printed one in its last printed digit. Where the text
// has more digits than a single holds, one step of single precision is allowed instead.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace calvex::test {

inline ::testing::AssertionResult MatchesPrinted(double value, const char* printed)
{
    const double expected = std::strtod(printed, nullptr);
    const char* dot = std::strchr(printed, '.');
    const char* exp = std::strpbrk(printed, "eE");
    int decimals = 0;
    if (dot) {
        const char* end = exp ? exp : printed + std::strlen(printed);
        decimals = static_cast<int>(end - dot - 1);
    }
    if (exp)
        decimals -= std::atoi(exp + 1);
    const float asSingle = static_cast<float>(expected);
    const double singleStep = std::fabs(static_cast<double>(std::nextafter(asSingle, 2.0f * asSingle + 1.0f)) - asSingle);
    const double allowed = std::max(0.5 * std::pow(10.0, -decimals) * (1.0 + 1e-9), singleStep);
    if (std::fabs(value - expected) <= allowed)
        return ::testing::AssertionSuccess();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return ::testing::AssertionFailure() << buf << " does not print as " << printed;
}

} // namespace calvex::test
