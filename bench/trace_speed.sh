#!/usr/bin/env bash
# A compressed trace against the plain one, side by side, as users run retinue-host: each pair
# of runs is one of each, in turn, so that both meet the same load; the figures are medians,
# and the ratio is the median of the pairs' ratios of wall time.
#
#   bench/trace_speed.sh HOST [SUFFIX] [RUNS] [MENU]
#
# HOST is a retinue-host (build/release/retinue-host); SUFFIX .zst (the default), .gz or .xz;
# RUNS the pairs counted after one not counted (9 by default); MENU main or weapons (the
# default): the menu held open for five virtual minutes at 16 ms frames. The traces are written
# to a folder of its own in the system's temporary folder, removed at the end.
set -euo pipefail

host=$(realpath "${1:?usage: trace_speed.sh HOST [SUFFIX] [RUNS] [MENU]}")
suffix=${2:-.zst}
runs=${3:-9}
menu=${4:-weapons}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $menu in
    main) printf 'at 0 tap END\nend 300000\n' >"$work/menu.keys" ;;
    weapons) printf 'at 0 tap END\nat 300 tap NUMPAD2\nat 700 tap NUMPAD5\nend 300000\n' >"$work/menu.keys" ;;
    *) echo "MENU is main or weapons, not $menu" >&2 && exit 2 ;;
esac

# Runs the host with its trace to FILE: "wall user+system" in seconds.
timed() {
    local TIMEFORMAT='%R %U %S' times
    times=$({ time "$host" run "$work/menu.keys" --trace "$1" >/dev/null; } 2>&1)
    awk '{ printf "%s %.3f\n", $1, $2 + $3 }' <<<"$times"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

plain=() packed=() ratios=()
for ((i = 0; i <= runs; i++)); do
    read -r plain_wall plain_cpu < <(timed "$work/t.jsonl")
    read -r packed_wall packed_cpu < <(timed "$work/t.jsonl$suffix")
    ((i == 0)) && continue  # the warm-up
    plain+=("$plain_wall $plain_cpu")
    packed+=("$packed_wall $packed_cpu")
    ratios+=("$(awk -v a="$packed_wall" -v b="$plain_wall" 'BEGIN { printf "%.3f", a / b }')")
done

column() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1" | median; }
echo "$menu menu, 5 virtual minutes, $runs pairs; medians in seconds"
printf '%-22s %8s %8s %12s\n' trace wall cpu size
printf '%-22s %8s %8s %12s\n' "plain" "$(column 1 "${plain[@]}")" "$(column 2 "${plain[@]}")" \
    "$(stat -c %s "$work/t.jsonl")"
printf '%-22s %8s %8s %12s\n' "$suffix" "$(column 1 "${packed[@]}")" \
    "$(column 2 "${packed[@]}")" "$(stat -c %s "$work/t.jsonl$suffix")"
echo "wall time of $suffix over plain's, the median of the pairs: $(printf '%s\n' "${ratios[@]}" | median)"
