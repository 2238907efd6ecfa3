#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build and its tests, under AddressSanitizer
# and UndefinedBehaviorSanitizer, and again optimised as a release is, unsanitized (the
# sanitizers hide some of the optimiser's warnings); the Windows build (retinue.asi and the emulated host,
# cross-built with MinGW-w64), its import table, and every scenario under Wine, traced byte for
# byte as on Linux; the page (dist/web, built with emscripten), every scenario in headless
# Chromium, traced byte for byte as on Linux, and a player's keys on it; then a short fuzz pass.
set -euo pipefail
cd "$(dirname "$0")/.."

# each step says when it starts, counted from the script's start, so a slow one shows
step() { printf '== %s  [%d:%02d]\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

step setup
scripts/setup.sh --windows --web
# The Windows build, the page and the fuzz targets are built beside the Linux build: each has
# steps that keep one core busy (linking, asyncify) while the other waits.
step "the builds: Linux, sanitized then optimised, and beside them Windows, the page and the fuzz targets"
mkdir -p build
setsid bash -c 'cmake --preset windows >/dev/null && cmake --build --preset windows &&
    cmake --preset web >/dev/null && cmake --build --preset web &&
    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz' >build/beside.log 2>&1 &
beside=$!  # its own process group, so that a failure here stops it and all it started
trap 'kill -- "-$beside" 2>/dev/null || true' EXIT
cmake --preset asan >/dev/null
cmake --build --preset asan
cmake --preset optimised >/dev/null
cmake --build --preset optimised
if ! wait "$beside"; then
    tail -n 40 build/beside.log
    echo "the Windows build, the page or the fuzz targets failed to build: see build/beside.log" >&2
    exit 1
fi
trap - EXIT

# The Linux build runs every test once, under the sanitizers: the plug-in's and the emulated
# host's own, and those of the Windows build and the page, which it plays beside them.
step "the tests"
ctest --preset asan -j "$(nproc)"
# the tests of the Linux build again, optimised; the Windows build's and the page's ran above
step "the tests, optimised"
ctest --preset optimised -j "$(nproc)"

# a short fuzz pass, with clang and libFuzzer
step "fuzzing"
if ! fuzz/run.sh >build/fuzz.log 2>&1; then
    tail -n 40 build/fuzz.log
    echo "fuzzing found a crash: see build/fuzz/crashes/" >&2
    exit 1
fi
grep -E "^Done" build/fuzz.log
step "all passed"
