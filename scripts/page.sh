#!/usr/bin/env bash
# Builds the page into dist/web and says where it is: a folder that opens from file:// in any
# browser, and can be copied anywhere as it is. With a desktop to show it on, opens it too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --web
log=build/page-configure.log
mkdir -p build
if ! cmake --preset web >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
cmake --build --preset web
page="$(pwd)/dist/web/index.html"
echo "The page: file://$page"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null; then
    xdg-open "$page" >/dev/null 2>&1 &
fi
