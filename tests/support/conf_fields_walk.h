// Helpers of the tests that walk the configuration field list: a record whose every element
// holds a value of its own, a small change of one field, and a check of which elements of a
// field came from where.
#pragma once

#include "core/conf_fields.h"

#include <QString>
#include <array>
#include <cstddef>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

namespace calvex::test {

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Fills a field with values that start at seed and differ from element to element.
template <class T>
void FillDistinct(T& v, int seed)
{
    if constexpr (std::is_same_v<T, std::int16_t>) {
        v = static_cast<std::int16_t>(seed);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        v = static_cast<std::uint8_t>(seed % 251 + 1);
    } else if constexpr (std::is_same_v<T, float>) {
        v = static_cast<float>(seed) + 0.25f;
    } else if constexpr (std::is_same_v<T, TaggedValue>) {
        v = TaggedValue::dbl(seed + 0.5);
    } else if constexpr (std::is_same_v<T, CustPolyRec>) {
        v = CustPolyRec{seed + 0.5, seed + 1.5, seed + 2.5, seed + 3.5, seed + 4.5, seed + 5.5};
    } else if constexpr (IsStdArray<T>::value) {
        for (std::size_t i = 0; i < v.size(); ++i)
            FillDistinct(v[i], seed + 10 * static_cast<int>(i));
    } else {
        v = QString::number(seed); // a fixed-width text
    }
}

// A record whose every field and element holds its own value, all different from those of a
// record made with another seed at least 4000 apart.
inline TransConfRecord DistinctRecord(int seed)
{
    TransConfRecord r;
    ForEachConfField([&](const ConfField&, auto member) { FillDistinct(r.*member, seed); });
    return r;
}

constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kNone = 0;
// The leading elements a copy takes: the field list's count, 0 meaning all.
inline std::size_t ElementsOf(std::size_t listCount) { return listCount == 0 ? kAll : listCount; }

// Expects the first `taken` elements of got to equal those of from and the rest those of kept
// (a field that is no array counts as one element).
template <class T>
void ExpectElements(const char* name, const T& got, const T& from, const T& kept, std::size_t taken)
{
    if constexpr (IsStdArray<T>::value) {
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i] == (i < taken ? from[i] : kept[i])) << name << "[" << i << "]"
                                                                   << (i < taken ? " not taken" : " not kept");
    } else {
        EXPECT_TRUE(got == (taken > 0 ? from : kept)) << name << (taken > 0 ? " not taken" : " not kept");
    }
}

} // namespace calvex::test
