#!/usr/bin/env bash
# The emulated host's layers depend one way: each folder of emulator/ may include from the
# folders listed for it here and from nothing else of the project. The plug-in is seen only
# through its seam headers (its two platform headers and its entry), and src/ includes nothing of
# emulator/. The plug-in's own folders run one way too, down from the menus of the bodyguards to
# the runtime, but for one include: the script runs the main menu.
#
#   layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

declare -A allowed=(
    [base]="base"
    [game]="base game"
    [host]="base game host seam"
    [record]="base game host record"
    [picture]="base game picture"
    [cli]="base game host record picture cli"
    [play]="base game host record play"
    [web]="base game host record web"
    [windows]="base game host windows seam"
)
seam="runtime/platform.h runtime/script_host.h runtime/entry.h"

faults=()
# FILE:INCLUDED for every include of the project's own files under the folder $1, read without
# a process a line: the check runs in the test suite
includes() {
    grep -rh --include='*.cpp' --include='*.h' -e '#include "' --with-filename "$1" |
        sed -E 's/^([^:]+):[^"]*"([^"]+)".*/\1:\2/'
}

while IFS= read -r line; do
    file=${line%%:*}
    included=${line#*:}
    from=${file#*/}
    from=${from%%/*}
    [[ $file == emulator/main.cpp ]] && from=main
    to=${included%%/*}
    [[ $included == */* ]] || continue  # a file beside it, such as an .inc of its own folder
    if [[ " $seam " == *" $included "* ]]; then
        to=seam
    fi
    if [[ $from == main ]]; then
        continue  # the program puts the front ends together
    fi
    [[ " ${allowed[$from]:-} " == *" $to "* ]] || faults+=("$file includes $included")
done < <(includes emulator)

while IFS= read -r line; do
    faults+=("$line: the plug-in includes the emulated host")
done < <(grep -rln -E '#include "(base|game|host|record|picture|cli|play|web|windows)/' src || true)

declare -A plugin=(
    [runtime]="runtime"
    [menu]="runtime menu"
    [bodyguard]="runtime menu bodyguard"
)
# the per-frame loop opens the main menu on the hot-key: the one include that runs upward
upward="src/runtime/script.cpp:bodyguard/main_menu.h"

while IFS= read -r line; do
    file=${line%%:*}
    included=${line#*:}
    from=${file#*/}
    from=${from%%/*}
    to=${included%%/*}
    [[ $included == */* ]] || continue
    [[ " ${plugin[$to]+known} " == " known " ]] || continue  # the emulated host's, refused above
    [[ "$file:$included" == "$upward" ]] && continue
    [[ " ${plugin[$from]:-} " == *" $to "* ]] || faults+=("$file includes $included")
done < <(includes src)

if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    exit 1
fi
echo "every include of emulator/ and src/ runs down its layers"
