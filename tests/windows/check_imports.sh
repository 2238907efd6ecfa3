#!/usr/bin/env bash
# Checks the import table of a 64-bit Windows DLL that the script host is to load: it may depend
# only on ScriptHookV.dll and on DLLs that come with every 64-bit Windows, and it must import
# from ScriptHookV.dll exactly the host's five functions, by their decorated names.
#
#   check_imports.sh OBJDUMP FILE        reads FILE's import table with OBJDUMP -p
#   check_imports.sh --listing TEXT      reads the output of objdump -p from TEXT
set -euo pipefail

[ -f "$2" ] || { echo "$2 is missing: build the windows preset first (scripts/test.sh does)" >&2; exit 1; }
if [ "$1" = --listing ]; then
    name=$(basename "$2") listing=$(cat "$2")
else
    name=$(basename "$2") listing=$("$1" -p "$2")
fi

# KERNEL32, USER32 and the C runtime: msvcrt, or the UCRT's api-sets
system_dlls='^(kernel32|user32|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'
host_functions=(
    '?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z'
    '?scriptWait@@YAXK@Z'
    '?nativeInit@@YAX_K@Z'
    '?nativePush64@@YAX_K@Z'
    '?nativeCall@@YAPEA_KXZ'
)

faults=()
grep -q 'file format pei-x86-64' <<<"$listing" || faults+=("$name is not a 64-bit Windows image")
grep -qx $'\tDLL' <<<"$listing" || faults+=("$name is not a DLL")

# "DLL<TAB>function" for every import: a DLL's block starts at its "DLL Name:" line, and each
# import below it reads "<TAB>vma<TAB>hint  name"
imports=$(awk -F'\t' '
    /^\tDLL Name: / { dll = substr($2, 11); print dll "\t"; next }
    /^$/ { dll = "" }
    dll != "" && NF == 3 && $2 ~ /^[0-9a-f]+$/ { split($3, f, " "); print dll "\t" f[2] }
' <<<"$listing")

while IFS=$'\t' read -r dll function; do
    [ -n "$dll" ] || continue
    lower=${dll,,}
    if [ "$lower" = scripthookv.dll ]; then
        [ -z "$function" ] && continue
        known=no
        for f in "${host_functions[@]}"; do [ "$function" = "$f" ] && known=yes; done
        [ $known = yes ] ||
            faults+=("$name imports $function from $dll, which is none of the host's five functions")
    elif [ -z "$function" ] && ! [[ $lower =~ $system_dlls ]]; then
        faults+=("$name depends on $dll, which does not come with every 64-bit Windows")
    fi
done <<<"$imports"

for f in "${host_functions[@]}"; do
    grep -qxiF "scripthookv.dll"$'\t'"$f" <<<"$imports" ||
        faults+=("$name does not import $f from ScriptHookV.dll")
done

if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    exit 1
fi
echo "$name imports from:" $(grep -v $'\t.' <<<"$imports")
