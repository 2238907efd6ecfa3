#!/usr/bin/env bash
# Writes the golden stories in tests/goldens/ anew from this tree, after a change of behaviour that
# is meant: every scenario's story at the host's 16 ms frames (NAME.story), and the story at N ms
# frames of each golden named NAME.<N>ms.story, as `retinue-host run --story` tells them, each
# ending in its trace's events and SHA-256. A golden whose story is unchanged is left as it is; one
# whose scenario is gone is removed. Commit what changed with the change of behaviour: git diff
# shows it as lines of the stories.
#
#   scripts/goldens.sh                          every golden
#   scripts/goldens.sh --frame-ms N SCENARIO    adds the golden of SCENARIO at N ms frames
#   scripts/goldens.sh --traces GOLDEN...       the traces behind each GOLDEN (tour, periods.1ms)
#                                               as the last commit and this tree play them, in
#                                               build/goldens/, and the first event at which they
#                                               part, with retinue-host diff
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: scripts/goldens.sh [--frame-ms N SCENARIO | --traces GOLDEN...]" >&2
    exit 2
}

goldens=tests/goldens

# the goldens there are, by name: tour, periods.1ms, ...
golden_names() {
    local golden list=""
    for golden in "$goldens"/*.story; do
        list+="${list:+, }$(basename "$golden" .story)"
    done
    echo "$list"
}

# every GOLDEN given to --traces names one, before anything is built
if [ $# -gt 1 ] && [ "$1" = --traces ]; then
    for golden in "${@:2}"; do
        if [[ $golden == */* ]] || [ ! -f "$goldens/$golden.story" ]; then
            echo "$golden: no such golden; there are $(golden_names)" >&2
            exit 2
        fi
    done
fi

scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target retinue-host
host=build/debug/retinue-host
mkdir -p "$goldens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# play HOST SCENARIO FRAME_MS STORY [TRACE]: the run's story, and its trace when TRACE is given
play() {
    local host=$1 scenario=$2 frame_ms=$3 story=$4 status=0
    local trace=(); [ $# -gt 4 ] && trace=(--trace "$5")
    "$host" run "$scenario" --frame-ms "$frame_ms" --story "$story" "${trace[@]}" >/dev/null ||
        status=$?
    if [ $status -ne 0 ]; then
        echo "$scenario at $frame_ms ms frames: $host run failed (status $status)" >&2
        exit 1
    fi
}

# write SCENARIO FRAME_MS GOLDEN
write() {
    local scenario=$1 frame_ms=$2 golden=$3 story="$work/story"
    play "$host" "$scenario" "$frame_ms" "$story"
    if [ ! -f "$golden" ]; then
        echo "$golden: new"
    elif cmp -s "$golden" "$story"; then
        echo "$golden: unchanged"
        return
    elif cmp -s <(head -n -1 "$golden") <(head -n -1 "$story"); then
        echo "$golden: changed, the trace alone: scripts/goldens.sh --traces" \
             "$(basename "$golden" .story) shows where"
    else
        echo "$golden: changed, $(diff "$golden" "$story" | grep -c '^[<>]') lines"
    fi
    cp "$story" "$golden.new"
    mv "$golden.new" "$golden"
}

# The last commit's retinue-host, built once in build/goldens/ from the commit's own files.
head_host() {
    local commit dir
    commit=$(git rev-parse --short HEAD)
    dir=build/goldens/head-$commit
    if [ ! -x "$dir/build/play/retinue-host" ]; then
        echo "building the last commit, $commit, in $dir" >&2
        rm -rf "$dir"
        mkdir -p "$dir"
        git archive HEAD | tar -x -C "$dir"
        (cd "$dir" && cmake --preset play && cmake --build --preset play) >"$dir.log" 2>&1 ||
            { cat "$dir.log" >&2; echo "the last commit did not build" >&2; exit 1; }
    fi
    echo "$dir"
}

# traces GOLDEN: its trace as the last commit and as this tree play it, and where they part
traces() {
    local golden=$1 name frame_ms=16 head out=build/goldens status=0
    name=${golden%%.*}
    if [[ $golden =~ ^[^.]+\.([0-9]+)ms$ ]]; then
        frame_ms=${BASH_REMATCH[1]}
    elif [ "$golden" != "$name" ]; then
        usage
    fi
    head=$(head_host)
    [ -f "$head/scenarios/$name.keys" ] ||
        { echo "$golden: the last commit has no scenarios/$name.keys" >&2; exit 1; }
    play "$head/build/play/retinue-host" "$head/scenarios/$name.keys" "$frame_ms" \
        "$work/head.story" "$out/$golden.head.jsonl.zst"
    play "$host" "scenarios/$name.keys" "$frame_ms" "$work/story" "$out/$golden.jsonl.zst"
    # the last commit's golden should be the last commit's own story
    if ! git cat-file -e "HEAD:$goldens/$golden.story" 2>/dev/null; then
        echo "$golden: the last commit has no such golden; it is new in this tree" >&2
    elif ! cmp -s <(tail -n 1 "$work/head.story") \
                  <(git show "HEAD:$goldens/$golden.story" | tail -n 1); then
        echo "$golden: the last commit's golden is not the story its own tree tells" >&2
    fi
    echo "$golden: $out/$golden.head.jsonl.zst (the last commit), $out/$golden.jsonl.zst (this tree)"
    "$host" diff "$out/$golden.head.jsonl.zst" "$out/$golden.jsonl.zst" || status=$?
    [ $status -le 1 ] || exit $status
}

if [ $# -gt 0 ] && [ "$1" = --traces ]; then
    [ $# -gt 1 ] || usage
    shift
    mkdir -p build/goldens
    for golden in "$@"; do
        traces "$golden"
    done
    exit 0
fi

if [ $# -gt 0 ]; then
    [ $# -eq 3 ] && [ "$1" = --frame-ms ] && [[ $2 =~ ^[1-9][0-9]*$ ]] && [ -f "$3" ] || usage
    write "$3" "$2" "$goldens/$(basename "$3" .keys).$2ms.story"
    exit 0
fi

for scenario in scenarios/*.keys; do
    write "$scenario" 16 "$goldens/$(basename "$scenario" .keys).story"
done
for golden in "$goldens"/*.story; do
    file=$(basename "$golden")
    name=${file%%.*}
    if [ ! -f "scenarios/$name.keys" ]; then
        rm "$golden"
        echo "$golden: removed, scenarios/$name.keys is gone"
    elif [[ $file =~ ^[^.]+\.([0-9]+)ms\.story$ ]]; then
        write "scenarios/$name.keys" "${BASH_REMATCH[1]}" "$golden"
    fi
done
