#!/usr/bin/env bash
# The page against this build's Linux host, in headless Chromium.
#
#   trace.sh LINUX_HOST SCENARIO WORK_DIR     the page traces SCENARIO byte for byte as Linux
#   trace.sh bad-scenario LINUX_HOST WORK_DIR scenarios the page can't take: the Linux host's line
#
# The page is played through scripts/web-run.sh, as a person runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
    echo "$*" >&2
    exit 1
}

# A folder of its own for one test, emptied first.
workdir() {
    rm -rf "$1"
    mkdir -p "$1"
    echo "$1"
}

trace() {
    local linux_host=$1 scenario=$2 dir status=0
    dir=$(workdir "$3")

    "$linux_host" run "$scenario" --trace "$dir/linux.jsonl" >/dev/null ||
        fail "the Linux host failed on $scenario (status $?)"
    "$root/scripts/web-run.sh" "$scenario" "$dir/web.jsonl" || status=$?
    [ $status -eq 0 ] || fail "the page failed on $scenario (status $status)"

    # the Linux host's diff names the first event at which they part
    "$linux_host" diff "$dir/linux.jsonl" "$dir/web.jsonl" >&2 ||
        fail "the page traced $scenario differently from the Linux build; both traces are in $dir"
    echo "$(basename "$scenario"): $(wc -l <"$dir/linux.jsonl") trace lines, the same in the page"
}

# The page refuses what the Linux host refuses, with the same line, whatever bytes the file holds.
bad_scenario() {
    local linux_host=$1 dir name status
    dir=$(workdir "$2")
    printf 'at 0 tap END\nat 100 tap NUMPAD11\nend 200\n' >"$dir/unknown-key.keys"
    printf '\xff\xfee\0n\0d\0 \0001\0000\0\n\0' >"$dir/utf-16.keys"
    printf 'at 10 tap %%WS\x89\nend 100\n' >"$dir/not-utf-8.keys"
    for name in unknown-key utf-16 not-utf-8; do
        status=0
        "$root/scripts/web-run.sh" "$dir/$name.keys" "$dir/$name.jsonl" 2>"$dir/$name.err" ||
            status=$?
        cat "$dir/$name.err"
        [ $status -eq 2 ] || fail "$name: expected exit status 2 for a bad scenario, got $status"
        [ "$(wc -l <"$dir/$name.err")" -eq 1 ] || fail "$name: expected one line on stderr"
        [ ! -e "$dir/$name.jsonl" ] || fail "$name: a trace was written for a scenario never played"
        status=0
        "$linux_host" run "$dir/$name.keys" 2>"$dir/$name.linux.err" >/dev/null || status=$?
        [ $status -eq 2 ] || fail "$name: the Linux host gave exit status $status, not 2"
        [ "$(sed 's/^web-run.sh: //' "$dir/$name.err")" = \
            "$(sed 's/^retinue-host: //' "$dir/$name.linux.err")" ] ||
            fail "$name: the page said otherwise than the Linux host: $(cat "$dir/$name.linux.err")"
    done
    grep -q "^web-run.sh: $dir/unknown-key.keys:2: unknown key 'NUMPAD11'\$" "$dir/unknown-key.err" ||
        fail "expected the file, the line and why"
}

case "${1:-}" in
    bad-scenario) bad_scenario "$2" "$3" ;;
    *) [ $# -eq 3 ] || fail "usage: trace.sh LINUX_HOST SCENARIO WORK_DIR | bad-scenario LINUX_HOST WORK_DIR"
       trace "$1" "$2" "$3" ;;
esac
