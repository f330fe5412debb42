#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers, runs every test, runs each
# fuzz target briefly and builds the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCALVEX_SANITIZE=ON >/dev/null
scripts/check-layers.sh
cmake --build build-test -j "$jobs"
(cd build-test && ctest --output-on-failure -j "$jobs" -LE screenshots)
# The pictures of the windows for a person to look at (written next to the test programs).
(cd build-test && ctest --output-on-failure -L screenshots)

# Fuzz targets: clang with libFuzzer, a short run of each.
if ls fuzz/*.cpp >/dev/null 2>&1; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCALVEX_FUZZ=ON -DCALVEX_TESTS=OFF -DCALVEX_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  for f in build-fuzz/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    echo "fuzzing $(basename "$f") for 20 s"
    "$f" -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=0 >"$f.log" 2>&1 || { tail -40 "$f.log"; exit 1; }
  done
fi
