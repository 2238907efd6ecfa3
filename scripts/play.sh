#!/usr/bin/env bash
# Runs the plug-in in the emulated host and shows what the screen shows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/retinue-host run "${1:-scenarios/tour.keys}" --show
