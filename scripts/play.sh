#!/usr/bin/env bash
# Builds the emulated host and plays the plug-in in this terminal. Given a scenario file, prints
# each new screen of that scenario instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
if [ $# -gt 0 ]; then
    exec build/release/retinue-host run "$1" --show
fi
exec build/release/retinue-host play
