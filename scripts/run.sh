#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVEX_TESTS=OFF -DCALVEX_BENCH=OFF >/dev/null
cmake --build build --target calvex
exec build/src/app/calvex "$@"
