#!/usr/bin/env bash
# Writes the golden traces in tests/goldens/ anew from this tree, after a change of behaviour that
# is meant: every scenario's trace at the host's 16 ms frames (NAME.jsonl.xz), and the trace at N
# ms frames of each golden named NAME.<N>ms.jsonl.xz. A golden whose trace is unchanged is left
# as it is; one whose scenario is gone is removed. Commit what changed with the change of
# behaviour, so that a reviewer sees it.
#
#   scripts/goldens.sh                          every golden
#   scripts/goldens.sh --frame-ms N SCENARIO    adds the golden of SCENARIO at N ms frames
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target retinue-host
host=build/debug/retinue-host
goldens=tests/goldens
mkdir -p "$goldens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# write SCENARIO FRAME_MS GOLDEN
write() {
    local scenario=$1 frame_ms=$2 golden=$3 trace="$work/trace.jsonl" status=0
    "$host" run "$scenario" --frame-ms "$frame_ms" --trace "$trace" >/dev/null || status=$?
    if [ $status -ne 0 ]; then
        echo "$scenario at $frame_ms ms frames: retinue-host run failed (status $status)" >&2
        exit 1
    fi
    # retinue-host diff reads the golden as it is, compressed, and names where the two part
    if [ ! -f "$golden" ]; then
        echo "$golden: new"
    else
        status=0
        "$host" diff "$golden" "$trace" >"$work/report" || status=$?
        case $status in
            0) echo "$golden: unchanged"; return ;;
            1) echo "$golden: changed; $(head -n 1 "$work/report")" ;;
            *) echo "$golden: not a trace diff can read; written anew" ;;
        esac
    fi
    xz -9 -T1 -c "$trace" >"$golden.new"
    mv "$golden.new" "$golden"
}

if [ $# -gt 0 ]; then
    [ $# -eq 3 ] && [ "$1" = --frame-ms ] && [[ $2 =~ ^[1-9][0-9]*$ ]] && [ -f "$3" ] ||
        { echo "usage: scripts/goldens.sh [--frame-ms N SCENARIO]" >&2; exit 2; }
    write "$3" "$2" "$goldens/$(basename "$3" .keys).$2ms.jsonl.xz"
    exit 0
fi

for scenario in scenarios/*.keys; do
    write "$scenario" 16 "$goldens/$(basename "$scenario" .keys).jsonl.xz"
done
for golden in "$goldens"/*.jsonl.xz; do
    file=$(basename "$golden")
    name=${file%%.*}
    if [ ! -f "scenarios/$name.keys" ]; then
        rm "$golden"
        echo "$golden: removed, scenarios/$name.keys is gone"
    elif [[ $file =~ ^[^.]+\.([0-9]+)ms\.jsonl\.xz$ ]]; then
        write "scenarios/$name.keys" "${BASH_REMATCH[1]}" "$golden"
    fi
done
