#!/usr/bin/env bash
# The page against this build's Linux host, in headless Chromium.
#
#   trace.sh LINUX_HOST SCENARIO WORK_DIR     the page traces SCENARIO byte for byte as Linux
#   trace.sh bad-scenario WORK_DIR            a scenario the page can't take: one line, status 2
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

bad_scenario() {
    local dir status=0
    dir=$(workdir "$1")
    printf 'at 0 tap END\nat 100 tap NUMPAD11\nend 200\n' >"$dir/bad.keys"
    "$root/scripts/web-run.sh" "$dir/bad.keys" "$dir/trace.jsonl" 2>"$dir/err" || status=$?
    cat "$dir/err"
    [ $status -eq 2 ] || fail "expected exit status 2 for a bad scenario, got $status"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "expected one line on stderr"
    grep -q "^web-run.sh: $dir/bad.keys:2: unknown key 'NUMPAD11'\$" "$dir/err" ||
        fail "expected the file, the line and why, as retinue-host run says it"
    [ ! -e "$dir/trace.jsonl" ] || fail "a trace was written for a scenario that was never played"
}

case "${1:-}" in
    bad-scenario) bad_scenario "$2" ;;
    *) [ $# -eq 3 ] || fail "usage: trace.sh LINUX_HOST SCENARIO WORK_DIR | bad-scenario WORK_DIR"
       trace "$1" "$2" "$3" ;;
esac
