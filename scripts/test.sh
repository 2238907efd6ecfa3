#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build and its tests; the Windows build
# (retinue.asi and the emulated host, cross-built with MinGW-w64), its import table, and every
# scenario under Wine, traced byte for byte as on Linux; the page (dist/web, built with
# emscripten), every scenario in headless Chromium, traced byte for byte as on Linux, and a
# player's keys on it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --windows --web
cmake --preset debug >/dev/null
cmake --build --preset debug
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset debug -j "$(nproc)"

# the same suite again under AddressSanitizer and UndefinedBehaviorSanitizer
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"

# a short fuzz pass, with clang and libFuzzer
mkdir -p build
if ! fuzz/run.sh >build/fuzz.log 2>&1; then
    tail -n 40 build/fuzz.log
    echo "fuzzing found a crash: see build/fuzz/crashes/" >&2
    exit 1
fi
grep -E "^Done" build/fuzz.log
