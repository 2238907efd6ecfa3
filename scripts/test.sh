#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build and its tests; the Windows build
# (retinue.asi and the emulated host, cross-built with MinGW-w64), its import table, and every
# scenario under Wine, traced byte for byte as on Linux.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --windows
cmake --preset debug >/dev/null
cmake --build --preset debug
cmake --preset windows >/dev/null
cmake --build --preset windows
ctest --preset debug -j "$(nproc)"
