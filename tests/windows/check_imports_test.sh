#!/usr/bin/env bash
# check_imports.sh against one real import table, changed in the ways a build goes wrong.
set -euo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | sed script applied to fixtures/imports.txt | what check_imports.sh must say (empty: pass)
cases=(
    "as built||"
    "UCRT api-sets instead of msvcrt|s/msvcrt.dll/api-ms-win-crt-runtime-l1-1-0.dll/|"
    "libstdc++ as a DLL|s/USER32.dll/libstdc++-6.dll/|depends on libstdc++-6.dll"
    "winpthread as a DLL|s/msvcrt.dll/libwinpthread-1.dll/|depends on libwinpthread-1.dll"
    "a sixth host function|s/?nativeCall@@YAPEA_KXZ/&\n\t36900\t    6  ?hostVersion@@YAHXZ/|imports ?hostVersion@@YAHXZ from ScriptHookV.dll"
    "an undecorated name|s/?scriptWait@@YAXK@Z/scriptWait/|imports scriptWait from ScriptHookV.dll"
    "a host function missing|/?nativeInit@@YAX_K@Z/d|does not import ?nativeInit@@YAX_K@Z"
    "an executable|/^\tDLL\$/d|is not a DLL"
    "a 32-bit image|s/pei-x86-64/pei-i386/|is not a 64-bit Windows image"
)

# shellcheck source=judge.sh
source "$here/judge.sh"

for c in "${cases[@]}"; do
    IFS='|' read -r name edit expected <<<"$c"
    sed -e "$edit" "$here/fixtures/imports.txt" >"$work/listing.txt"
    status=0
    output=$("$here/check_imports.sh" --listing "$work/listing.txt" 2>&1) || status=$?
    judge "$name" "$status" "$output" "$expected"
done
exit $failed
