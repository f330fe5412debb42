// How long a test waits for something that comes by itself (a timer's tick, a window becoming
// active, a helper program finishing). A wait ends as soon as its condition holds, so the limit
// costs a passing test nothing: it only ends a broken one, and leaves room for a machine busy
// with other work.
#pragma once

namespace calvex::test {

constexpr int kComesByItselfMs = 30000;

} // namespace calvex::test
