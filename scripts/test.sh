#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build and its tests, under AddressSanitizer
# and UndefinedBehaviorSanitizer with clang, and again with GCC, optimised as a release is,
# unsanitized (the sanitizers hide some of the optimiser's warnings); the Windows build
# (retinue.asi and the emulated host, cross-built with MinGW-w64), its import table, and every
# scenario under Wine, traced byte for byte as on Linux; the page (dist/web, built with
# emscripten), every scenario in Chromium, Firefox and WebKit, traced byte for byte as on Linux,
# and a player's keys on it; then a short fuzz pass.
set -euo pipefail
cd "$(dirname "$0")/.."

# each step says when it starts, counted from the script's start, so a slow one shows
step() { printf '== %s  [%d:%02d]\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

# Memory from glibc's malloc is asked for in huge pages where the kernel gives them on request
# (transparent huge pages set to "madvise", as Debian's are): clang, em++'s tools and the rest
# walk hundreds of megabytes of small objects, and spend a sixth of their time less with fewer
# pages to look up. It changes no program's output, and does nothing where the kernel gives none.
export GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1

step setup
scripts/setup.sh --windows --web

# The sanitized build and its tests are the longest chain, and run at the usual priority. The
# other work runs beside it, in three lines, at low priority: it takes what the chain leaves idle
# (a link, a test waiting on the clock), and the cores whenever the chain waits for it. Windows
# and the page come first, for the tests that play them; then the Linux build, optimised; and
# the fuzz targets, built and run. Each line is its own process group (job control), so that a
# failure stops it and all it started. It stays in this session: the kernel shares the cores
# equally between sessions, whatever their priorities.
mkdir -p build
set -m
nice -n 10 bash -c 'cmake --preset windows >/dev/null && cmake --build --preset windows &&
    cmake --preset web >/dev/null && cmake --build --preset web' >build/beside-1.log 2>&1 &
beside1=$!
nice -n 19 bash -c 'cmake --preset optimised >/dev/null &&
    cmake --build --preset optimised' >build/beside-2.log 2>&1 &
beside2=$!
# a short fuzz pass, with clang and libFuzzer
nice -n 19 fuzz/run.sh >build/fuzz.log 2>&1 &
fuzzing=$!
set +m
trap 'kill -- "-$beside1" "-$beside2" "-$fuzzing" 2>/dev/null || true' EXIT

# waits for a line begun above; `beside PID LOG WHAT`
beside() {
    if ! wait "$1"; then
        tail -n 40 "$2"
        echo "$3: see $2" >&2
        exit 1
    fi
}

step "the Linux build, sanitized; beside it Windows, the page, Linux optimised and fuzzing"
cmake --preset asan >/dev/null
cmake --build --preset asan

# The Linux build runs every test once, under the sanitizers: the plug-in's and the emulated
# host's own, then those of the Windows build and the page, which it plays beside them.
played='^(web|wine|windows)\.'
step "the tests"
ctest --preset asan -j "$(nproc)" -E "$played"
beside "$beside1" build/beside-1.log "the Windows build or the page failed to build"
step "the tests of the Windows build and the page"
ctest --preset asan -j "$(nproc)" -R "$played" -LE alone

step "fuzzing"
beside "$fuzzing" build/fuzz.log "fuzzing failed, or found a crash in build/fuzz/crashes/"
grep -E "^Done" build/fuzz.log

# the tests of the Linux build again, optimised; the Windows build's and the page's ran above
beside "$beside2" build/beside-2.log "the optimised build failed"
trap - EXIT
step "the tests, optimised"
ctest --preset optimised -j "$(nproc)"
# what plays in real time, a page's keys pressed as a person presses them, with nothing beside
step "the tests that play in real time, alone"
ctest --preset asan -L alone
step "all passed"
