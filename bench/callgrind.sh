#!/usr/bin/env bash
# Instructions per frame of each frame kind, and of its floor, counted by callgrind: repeatable whatever the
# machine's load. Two runs per kind, N and 2N frames; the difference over N leaves out the setup.
set -euo pipefail
cd "$(dirname "$0")/.."

bench=build/release/bench/retinue-bench
[ -x "$bench" ] || { cmake --preset release >/dev/null && cmake --build --preset release >/dev/null; }
n=2000
count() {
    local out
    out=$(mktemp)
    valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" --frames "$@" >/dev/null 2>&1
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
    rm -f "$out"
}
printf '%-20s %12s %12s\n' "frame kind" "plug-in" "floor"
for kind in idle main_menu weapons_menu spawn_grid key_read_and_move; do
    a=$(count "$kind" "$n")
    b=$(count "$kind" $((2 * n)))
    fa=$(count "$kind" "$n" floor)
    fb=$(count "$kind" $((2 * n)) floor)
    printf '%-20s %12d %12d\n' "$kind" $(((b - a) / n)) $(((fb - fa) / n))
done
