#!/usr/bin/env bash
# The Windows build under Wine, against this build's Linux host.
#
#   wine.sh start                          a fresh prefix and a running wineserver
#   wine.sh trace LINUX_HOST SCENARIO      the same trace from the real retinue.asi as from Linux
#   wine.sh missing-host-dll SCENARIO      without ScriptHookV.dll the plug-in fails to load cleanly
#   wine.sh not-a-dll SCENARIO             a plug-in file that is no DLL: the loader's words, filled in
#   wine.sh stdout LINUX_HOST SCENARIO     the trace on standard output, the same bytes as Linux's
#   wine.sh no-pictures SCENARIO OPTION    --png or --anim is refused, and its help says so
#   wine.sh compressed LINUX_HOST SCENARIO  a .gz trace is Linux's trace; .zst and .xz are refused
#   wine.sh devices SCENARIO               Windows device names are refused as outputs and inputs
#   wine.sh limits LINUX_HOST EDGES        the scenarios at each limit's edge read as Linux reads them
#   wine.sh interrupted                    Ctrl-C and Ctrl-Break leave no staged file, as SIGINT on Linux
#   wine.sh clash SCENARIO                 two outputs to one file as Windows names files are refused
#   wine.sh full-disk SCENARIO             a full disk is told as Linux tells it; root alone can make one
#   wine.sh stop
#
# From the environment: RETINUE_WINE and RETINUE_WINESERVER (the programs), RETINUE_WINDOWS_DIR
# (the windows preset's build), RETINUE_WORK (a folder of this run's own), and WINEPREFIX.
set -euo pipefail

fail() {
    echo "$*" >&2
    exit 1
}

# Windows sees the Linux file system as drive Z:
winpath() {
    echo "Z:$(realpath -m "$1")"
}

# A folder of its own for one test, emptied first.
workdir() {
    local dir="$RETINUE_WORK/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "$dir"
}

start() {
    for file in retinue-host.exe ScriptHookV.dll retinue.asi console-event.exe; do
        [ -f "$RETINUE_WINDOWS_DIR/$file" ] ||
            fail "$RETINUE_WINDOWS_DIR/$file is missing: build the windows preset first (scripts/test.sh does)"
    done
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # One server for the whole run, kept a minute past its last client, so that no test waits
    # for a new one; stop ends it. What Wine leaves running must not hold the test's output open.
    local log="$RETINUE_WORK/wineboot.log"
    "$RETINUE_WINESERVER" -p60 </dev/null >"$log" 2>&1 ||
        fail "Wine cannot start: $RETINUE_WINESERVER failed"
    if ! timeout 300 "$RETINUE_WINE" wineboot --init </dev/null >>"$log" 2>&1; then
        cat "$log" >&2
        fail "Wine cannot start: '$RETINUE_WINE wineboot --init' failed, so no Windows test can run"
    fi
    local answer
    answer=$(timeout 60 "$RETINUE_WINE" cmd /c echo ready 2>>"$log" | tr -d '\r') || true
    if [ "$answer" != ready ]; then
        cat "$log" >&2
        fail "Wine cannot start: it made a prefix in $WINEPREFIX but runs no program"
    fi
    echo "Wine is ready in $WINEPREFIX"
}

stop() {
    "$RETINUE_WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}


trace() {
    local linux_host=$1 scenario=$2 dir status=0
    dir=$(workdir "trace-$(basename "$scenario")")

    "$linux_host" run "$scenario" --trace "$dir/linux.jsonl" >/dev/null ||
        fail "the Linux host failed on $scenario (status $?)"

    # a trace left by an earlier run: the host must replace it, on Windows as on Linux
    echo stale >"$dir/windows.jsonl"
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
        --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" \
        --trace "$(winpath "$dir/windows.jsonl")" >/dev/null || status=$?
    [ $status -eq 0 ] || fail "retinue-host.exe failed on $scenario under Wine (status $status)"

    # the Linux host's diff names the first event at which they part
    "$linux_host" diff "$dir/linux.jsonl" "$dir/windows.jsonl" >&2 ||
        fail "retinue.asi under Wine traced $scenario differently from the Linux build; both traces are in $dir"
    echo "$(basename "$scenario"): $(wc -l <"$dir/linux.jsonl") trace lines, the same under Wine"
}

# The run whose standard error is DIR/err ended with STATUS: a refusal, exit status 2 because
# WHY, told in one line that matches PATTERN.
told_once() {
    local dir=$1 status=$2 why=$3 pattern=$4
    cat "$dir/err"
    [ "$status" -eq 2 ] || fail "expected exit status 2 ($why), got $status"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "expected one line on stderr"
    grep -q -- "$pattern" "$dir/err" || fail "expected to be told: $pattern"
}

missing_host_dll() {
    local scenario=$1 dir status=0
    dir=$(workdir missing-host-dll)
    cp "$RETINUE_WINDOWS_DIR/retinue.asi" "$dir/"

    # from a folder that holds no ScriptHookV.dll either, as the current folder is searched too
    (cd "$dir" && "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
        --plugin "$(winpath "$dir/retinue.asi")" --trace "$(winpath "$dir/trace.jsonl")" \
        >"$dir/out" 2>"$dir/err") || status=$?

    # the loader's error 126: module not found
    told_once "$dir" $status "the plug-in could not be loaded" \
        "retinue.asi: cannot be loaded: .*(error 126)"
    [ ! -e "$dir/trace.jsonl" ] || fail "a trace was written for a plug-in that never loaded"
}

# A plug-in file that is no program at all: the loader's message names it, with no "%1" left for
# a name that was never filled in.
not_a_dll() {
    local scenario=$1 dir status=0
    dir=$(workdir not-a-dll)
    printf 'not a program\n' >"$dir/text.asi"
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
        --plugin "$(winpath "$dir/text.asi")" >"$dir/out" 2>"$dir/err" || status=$?
    # the loader's error 193: not a program
    told_once "$dir" $status "the plug-in could not be loaded" \
        "text.asi: cannot be loaded: .*text\.asi.*(error 193)"
    ! grep -q "%[0-9]" "$dir/err" || fail "an insert of the system's message was left unfilled"
}

# --trace - writes standard output in binary: no carriage return is added to a line.
stdout() {
    local linux_host=$1 scenario=$2 dir status=0
    dir=$(workdir "stdout-$(basename "$scenario")")
    "$linux_host" run "$scenario" --trace "$dir/linux.jsonl" >/dev/null ||
        fail "the Linux host failed on $scenario (status $?)"
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
        --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" --trace - \
        >"$dir/windows.jsonl" || status=$?
    [ $status -eq 0 ] || fail "retinue-host.exe --trace - failed on $scenario under Wine (status $status)"
    "$linux_host" diff "$dir/linux.jsonl" "$dir/windows.jsonl" >&2 ||
        fail "the trace on standard output differs from the Linux build's; both are in $dir"
    echo "$(basename "$scenario"): the trace on standard output is the same under Wine"
}

# retinue-host.exe run SCENARIO OPTION VALUE is refused before the run: exit status 2, one line
# that matches PATTERN, and MADE, the output it names, not made.
refused() {
    local scenario=$1 option=$2 value=$3 pattern=$4 made=$5 status=0
    local dir
    dir=$(dirname "$made")
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
        --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" \
        "$option" "$value" >"$dir/out" 2>"$dir/err" || status=$?
    told_once "$dir" $status "$option: a usage this host can't meet" "$pattern"
    [ ! -e "$made" ] || fail "$option: $made was made"
}

no_pictures() {
    local scenario=$1 option=$2 dir picture value
    dir=$(workdir "no-pictures$option")
    case $option in
        --png) picture=$dir/menu.png value=$(winpath "$picture")@100 ;;
        --anim) picture=$dir/menu.gif value=$(winpath "$picture")@0-100 ;;
        *) fail "no-pictures takes --png or --anim, not $option" ;;
    esac
    refused "$scenario" "$option" "$value" "$option: this host draws no pictures" "$picture"
    # and its help says so, where the option is listed
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run --help | tr -d '\r' >"$dir/help"
    grep -q -- "^  $option [^ ]* *refused: this host draws no pictures" "$dir/help" ||
        fail "$option: the help doesn't say this host refuses it"
}

# The Windows host has zlib alone: it writes .gz traces, and refuses .zst and .xz with one line.
compressed() {
    local linux_host=$1 scenario=$2 dir status suffix
    dir=$(workdir "compressed-$(basename "$scenario")")
    "$linux_host" run "$scenario" --trace "$dir/linux.jsonl" >/dev/null ||
        fail "the Linux host failed on $scenario (status $?)"
    status=0
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
        --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" \
        --trace "$(winpath "$dir/windows.jsonl.gz")" >/dev/null || status=$?
    [ $status -eq 0 ] || fail "retinue-host.exe --trace FILE.gz failed on $scenario under Wine (status $status)"
    "$linux_host" diff "$dir/linux.jsonl" "$dir/windows.jsonl.gz" >&2 ||
        fail "the .gz trace under Wine is not the Linux build's trace; both are in $dir"
    for suffix in zst xz; do
        refused "$scenario" --trace "$(winpath "$dir/t.jsonl.$suffix")" \
            "--trace .*: this host writes no .* traces; the Linux host does, and this one .gz" \
            "$dir/t.jsonl.$suffix"
    done
    echo "$(basename "$scenario"): the .gz trace under Wine is Linux's; .zst and .xz are refused"
}

# Windows device names, in any case and with any extension, are refused as outputs and inputs
# with one line, before anything is read or written.
devices() {
    local scenario=$1 dir name status
    dir=$(workdir devices)
    for name in nul.jsonl aux.jsonl com1.gz LPT9.Jsonl Con; do
        refused "$scenario" --trace "$(winpath "$dir/$name")" \
            "--trace .*$name: [A-Z0-9]* names a device on Windows" "$dir/$name"
    done
    refused "$scenario" --world "$(winpath "$dir/prn.json")" \
        "--world .*prn.json: PRN names a device on Windows" "$dir/prn.json"

    # a scenario, and either trace of diff
    status=0
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$dir/nul.keys")" \
        --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" >"$dir/out" 2>"$dir/err" ||
        status=$?
    told_once "$dir" $status "a scenario named for a device" \
        "nul.keys: NUL names a device on Windows, in any folder and with any extension"
    printf '' >"$dir/empty.jsonl"
    status=0
    "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" diff "$(winpath "$dir/empty.jsonl")" \
        "$(winpath "$dir/aux")" >"$dir/out" 2>"$dir/err" || status=$?
    told_once "$dir" $status "a trace named for a device" "aux: AUX names a device on Windows"
    echo "device names are refused as outputs and inputs"
}

# Every scenario at the edge of a limit (EDGES writes them) is read as the Linux host reads it:
# the one at the value runs, and the one past it is refused with the same line. A file of a
# terabyte is refused by its size, before it is read, or the run would never end.
limits() {
    local linux_host=$1 edges=$2 dir scenario name status expected
    dir=$(workdir limits)
    "$edges" "$dir" || fail "$edges could not write the scenarios"
    truncate -s 1T "$dir/huge.keys"  # sparse: it takes no disk
    for scenario in "$dir"/*.keys; do
        name=$(basename "$scenario")
        # frames as long as they may be: the scenario that ends last runs in a few hundred
        expected=0
        (cd "$dir" && timeout 120 "$linux_host" run "$name" --frame-ms 4294967295 \
            >/dev/null 2>"$dir/linux.err") ||
            expected=$?
        status=0
        (cd "$dir" && timeout 120 "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$name" \
            --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" --frame-ms 4294967295 \
            >/dev/null 2>"$dir/windows.err") || status=$?
        [ $status -eq $expected ] ||
            fail "$name: exit status $status under Wine, $expected on Linux"
        tr -d '\r' <"$dir/windows.err" | cmp -s - "$dir/linux.err" ||
            fail "$name: under Wine '$(cat "$dir/windows.err")', on Linux '$(cat "$dir/linux.err")'"
        echo "$name: $( ((status == 0)) && echo read || cat "$dir/linux.err")"
        rm "$scenario"
    done
}

# The size of FILE, 0 when there is none.
size_of() {
    stat -c %s "$1" 2>/dev/null || echo 0
}

# Waits until a run writing DIR/big.jsonl.gz is under way: its staged file is there and growing.
# False after a minute without.
under_way() {
    local dir=$1 partial size=0 now deadline=$((SECONDS + 60))
    while ((SECONDS < deadline)); do
        partial=$(compgen -G "$dir/big.jsonl.gz.??????.partial" | head -n 1) || true
        now=$(size_of "$partial")
        ((size == 0 || now <= size)) || return 0
        size=$now
        sleep 0.1
    done
    return 1
}

# A run of hours of frames, stopped once its trace is under way: by SIGINT from Linux, which Wine
# gives the program as the console's Ctrl-C; by Ctrl-C through a console (a terminal's: script
# gives the run one); by Ctrl-Break. Each must end the run as SIGINT ends the Linux host: exit
# status 130, no staged file left, and the earlier trace as it was.
interrupted() {
    local dir how pid status run
    dir=$(workdir interrupted)
    printf 'at 500 tap END\nat 1000 tap NUMPAD5\nend 36000000\n' >"$dir/long.keys"
    run=("$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$dir/long.keys")"
        --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" --trace "$(winpath "$dir/big.jsonl.gz")")
    local helper=$RETINUE_WINDOWS_DIR/console-event.exe
    for how in SIGINT Ctrl-C Ctrl-Break; do
        echo earlier >"$dir/big.jsonl.gz"
        rm -f "$dir/go"
        case $how in
            SIGINT) timeout 300 "$RETINUE_WINE" "${run[@]}" </dev/null & ;;
            Ctrl-C) SHELL=/bin/bash timeout 300 script -qec \
                "$(printf '%q ' "$RETINUE_WINE" "$helper" c "$(winpath "$dir/go")" "${run[@]}")" \
                /dev/null </dev/null >"$dir/console" 2>&1 & ;;
            Ctrl-Break) timeout 300 "$RETINUE_WINE" "$helper" break "$(winpath "$dir/go")" \
                "${run[@]}" </dev/null & ;;
        esac
        pid=$!
        if ! under_way "$dir"; then
            kill "$pid"
            fail "$how: the run's staged trace never grew"
        fi
        if [ "$how" = SIGINT ]; then kill -INT "$pid"; else touch "$dir/go"; fi
        status=0
        wait "$pid" || status=$?
        [ $status -eq 130 ] || fail "$how: exit status $status, not 130 as SIGINT gives on Linux"
        [ -z "$(compgen -G "$dir/*.partial")" ] || fail "$how: left $(ls "$dir"/*.partial)"
        [ "$(cat "$dir/big.jsonl.gz")" = earlier ] || fail "$how: the earlier trace was replaced"
        echo "$how: exit status 130, no staged file left, the earlier trace as it was"
    done
}

# Outputs to one new file as Windows names it, a dot or a space after its name, or its letters in
# another case, are refused before anything is made; each is the file its plain name names.
clash() {
    local scenario=$1 dir pair status
    dir=$(workdir clash)
    for pair in 'y.gz|y.gz.' 'z.jsonl|z.jsonl ' 'c.jsonl|C.JSONL' 'w.json|w.json. . '; do
        status=0
        "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
            --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" \
            --trace "$(winpath "$dir")/${pair%|*}" --world "$(winpath "$dir")/${pair#*|}" \
            >"$dir/out" 2>"$dir/err" || status=$?
        told_once "$dir" $status "'${pair%|*}' and '${pair#*|}' name one file" \
            "^retinue-host: --world: the same file as --trace; give each output a file of its own"
        rm "$dir/out" "$dir/err"
        [ -z "$(ls -A "$dir")" ] || fail "'${pair%|*}' and '${pair#*|}': $(ls -A "$dir") was made"
    done
}

# A full disk, a file system of 1 MB that the trace fills: its line says so as Linux's does, for
# a trace to a file, compressed or not, and to standard output; no staged file is left. Only root
# may mount one: anyone else is told so, and the test is skipped.
full_disk() {
    local scenario=$1 dir disk target status
    dir=$RETINUE_WORK/full-disk
    disk=$dir/disk
    ! mountpoint -q "$disk" || umount "$disk"  # left by a run that was killed
    dir=$(workdir full-disk)
    mkdir "$disk"
    if ! mount -t tmpfs -o size=1m retinue-full-disk "$disk" 2>"$dir/err"; then
        echo "skipped: a file system of its own can't be mounted here: $(cat "$dir/err")"
        exit 77
    fi
    trap "umount $(printf %q "$disk")" EXIT
    for target in t.jsonl t.jsonl.gz -; do
        status=0
        if [ "$target" = - ]; then
            "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
                --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" --trace - \
                >"$disk/out" 2>"$dir/err" || status=$?
            rm "$disk/out"
        else
            "$RETINUE_WINE" "$RETINUE_WINDOWS_DIR/retinue-host.exe" run "$(winpath "$scenario")" \
                --plugin "$(winpath "$RETINUE_WINDOWS_DIR/retinue.asi")" \
                --trace "$(winpath "$disk/$target")" >"$dir/out" 2>"$dir/err" || status=$?
        fi
        cat "$dir/err"
        [ "$status" -eq 1 ] || fail "$target: exit status $status, not 1, on a full disk"
        tr -d '\r' <"$dir/err" | grep -q "^retinue-host: .*: cannot be written: No space left on device$" ||
            fail "$target: a full disk is not told as Linux tells it"
        [ -z "$(ls -A "$disk")" ] || fail "$target: $(ls -A "$disk") was left on the full disk"
    done
}

case "${1:-}" in
    start) start ;;
    stop) stop ;;
    trace) trace "$2" "$3" ;;
    missing-host-dll) missing_host_dll "$2" ;;
    not-a-dll) not_a_dll "$2" ;;
    stdout) stdout "$2" "$3" ;;
    no-pictures) no_pictures "$2" "$3" ;;
    compressed) compressed "$2" "$3" ;;
    devices) devices "$2" ;;
    limits) limits "$2" "$3" ;;
    interrupted) interrupted ;;
    clash) clash "$2" ;;
    full-disk) full_disk "$2" ;;
    *) fail "usage: wine.sh start | stop | trace LINUX_HOST SCENARIO | missing-host-dll SCENARIO | not-a-dll SCENARIO | stdout LINUX_HOST SCENARIO | no-pictures SCENARIO OPTION | compressed LINUX_HOST SCENARIO | devices SCENARIO | limits LINUX_HOST EDGES | interrupted | clash SCENARIO | full-disk SCENARIO" ;;
esac
