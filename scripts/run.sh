#!/usr/bin/env bash
# Installs what is missing, builds the program (with its data files and the simulated
# transmitter) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVEX_TESTS=OFF -DCALVEX_BENCH=OFF >/dev/null
# The program, its data files and the simulated transmitter, all in build/bin.
cmake --build build --target calvex calvex_sim
exec build/bin/calvex "$@"
