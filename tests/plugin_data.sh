#!/usr/bin/env bash
# The plug-in's one mutable global is its state record: a host that links it in gives it the data
# of a fresh load by resetting that record alone (retinueFreshLoad), so any other variable would
# outlive a reload. Lists the objects in the plug-in's writable data and fails on any but
# scriptState.
#
#   plugin_data.sh OBJDUMP LIBRARY
set -euo pipefail

objdump=$1 library=$2
[ -f "$library" ] || { echo "$library is missing" >&2; exit 1; }

# "section size name" of every object symbol; .data.rel.ro is constant once loaded, and the
# DW.ref entries are the compiler's own, as are AddressSanitizer's __odr_asan markers, a byte
# beside each global that the plug-in never writes, and the records clang's sanitizers keep of
# their checks, which it leaves unnamed
mutable=$("$objdump" -t -C "$library" | awk '
    $0 ~ / O / {
        for (i = 1; i <= NF; ++i) if ($i == "O") break
        section = $(i + 1)
        if (section !~ /^\.(data|bss|tbss|tdata)/ || section ~ /^\.data\.rel\.ro/) next
        if (section ~ /DW\.ref\./) next
        name = ""
        for (j = i + 3; j <= NF; ++j) name = name (name == "" ? "" : " ") $j
        if (name ~ /^__odr_asan\./ || name ~ /^__unnamed_[0-9]+$/) next
        print name
    }' | sort -u)

if [ "$mutable" != scriptState ]; then
    echo "the plug-in's writable data holds more than scriptState, which alone is reset on a reload:" >&2
    sed 's/^/  /' <<<"$mutable" >&2
    exit 1
fi
echo "the plug-in's only mutable global is scriptState"
