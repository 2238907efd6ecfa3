#!/usr/bin/env bash
# Draws the README's pictures into docs/: the main menu, the spawn grid and a weapon category
# menu, as frames of scenarios/pictures.keys; and the animation of scenarios/session.keys.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
mkdir -p docs
build/release/retinue-host run scenarios/session.keys --anim docs/session.gif@0-8500
exec build/release/retinue-host run scenarios/pictures.keys \
    --png docs/main-menu.png@300 \
    --png docs/spawn-menu.png@1500 \
    --png docs/pistols-menu.png@5300
