#!/usr/bin/env bash
# Plays SCENARIO in the page (dist/web), inside Debian's headless Chromium, as fast as it runs
# rather than in real time, and writes the trace the page made to TRACE: the same bytes as
# `retinue-host run SCENARIO --trace TRACE` writes on Linux.
#
#   scripts/web-run.sh SCENARIO TRACE
#
# Builds what is missing first (the page, with the web preset; the browser driver, from the npm
# lock file). Exit status 0; 1 when the plug-in misbehaved in the page (a fault, as retinue-host
# run says it), the trace written all the same; 2 with one line on stderr when the scenario or
# the page can't be run. RETINUE_WEB_DIST names another folder of the page.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

fail() {
    echo "web-run.sh: $*" >&2
    exit 2
}

[ $# -eq 2 ] || fail "usage: scripts/web-run.sh SCENARIO TRACE"
dist=${RETINUE_WEB_DIST:-$root/dist/web}
log=$root/build/web-run-build.log

if [ ! -f "$dist/index.html" ] || [ ! -d "$root/tests/web/node_modules/playwright-core" ]; then
    mkdir -p "$root/build"
    "$root/scripts/setup.sh" --web >"$log" 2>&1 || fail "setting up failed: see $log"
    if [ ! -f "$dist/index.html" ]; then
        (cd "$root" && cmake --preset web && cmake --build --preset web) >>"$log" 2>&1 ||
            fail "building the page failed: see $log"
        [ -f "$dist/index.html" ] || fail "the web preset built no page in $dist"
    fi
fi

exec node "$root/tests/web/run_scenario.mjs" "$dist" "$1" "$2"
