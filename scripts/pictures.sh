#!/usr/bin/env bash
# Draws the README's pictures into docs/: the main menu, the spawn grid and a weapon category
# menu, as frames of scenarios/pictures.keys; the animation of scenarios/session.keys; and the
# page in headless Chromium, opened on a link to the tour: paused on the misc options menu, and
# paused on a weapon given, found by a find of weapon_give, with the active line's rectangle
# picked in the frame's calls.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --web
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
mkdir -p docs
build/release/retinue-host run scenarios/session.keys --anim docs/session.gif@0-8500
build/release/retinue-host run scenarios/pictures.keys \
    --png docs/main-menu.png@300 \
    --png docs/spawn-menu.png@1500 \
    --png docs/pistols-menu.png@5300
node tests/web/screenshot.mjs dist/web scenarios/tour.keys 2981 docs/web-page.png
node tests/web/screenshot.mjs dist/web scenarios/tour.keys 1100 docs/web-debugger.png \
    'colour 255 255 255 255' weapon_give
