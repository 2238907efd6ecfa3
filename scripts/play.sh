#!/usr/bin/env bash
# Builds the emulated host and plays the plug-in in this terminal. Given a scenario file, prints
# each new screen of that scenario instead. It installs and builds only what playing needs: the
# play preset builds retinue-host alone, without the tests and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --play
[ -x build/play/retinue-host ] ||
    echo "Building retinue-host: the plug-in and the emulated host, a few minutes the first time" >&2
log=build/play-configure.log
mkdir -p build
if ! cmake --preset play >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
cmake --build --preset play  # ninja shows each step as it goes
if [ $# -gt 0 ]; then
    exec build/play/retinue-host run "$1" --show
fi
exec build/play/retinue-host play
