#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build and its tests, under AddressSanitizer
# and UndefinedBehaviorSanitizer; the Windows build (retinue.asi and the emulated host,
# cross-built with MinGW-w64), its import table, and every scenario under Wine, traced byte for
# byte as on Linux; the page (dist/web, built with emscripten), every scenario in headless
# Chromium, traced byte for byte as on Linux, and a player's keys on it; then a short fuzz pass.
set -euo pipefail
cd "$(dirname "$0")/.."

# each step says when it starts, counted from the script's start, so a slow one shows
step() { printf '== %s  [%d:%02d]\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

step setup
scripts/setup.sh --windows --web
step "the Windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows
step "the page"
cmake --preset web >/dev/null
cmake --build --preset web
# The Linux build runs every test once, under the sanitizers: the plug-in's and the emulated
# host's own, and those of the Windows build and the page, which it plays beside them.
step "the Linux build"
cmake --preset asan >/dev/null
cmake --build --preset asan
step "the tests"
ctest --preset asan -j "$(nproc)"

# a short fuzz pass, with clang and libFuzzer
step "fuzzing"
mkdir -p build
if ! fuzz/run.sh >build/fuzz.log 2>&1; then
    tail -n 40 build/fuzz.log
    echo "fuzzing found a crash: see build/fuzz/crashes/" >&2
    exit 1
fi
grep -E "^Done" build/fuzz.log
step done
