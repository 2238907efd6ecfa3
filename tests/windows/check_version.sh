#!/usr/bin/env bash
# Checks the version resource of a 64-bit Windows DLL that players install: Windows shows it in
# the file's properties and mod managers read it, so it must name the product, describe it, give
# its licence, and carry the project's version, both as numbers and as text.
#
#   check_version.sh WINDRES FILE VERSION     reads FILE's resources back to .rc text with WINDRES
#   check_version.sh --listing TEXT VERSION   reads that .rc text from TEXT
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: check_version.sh WINDRES FILE VERSION | --listing TEXT VERSION" >&2; exit 2; }
[ -f "$2" ] || { echo "$2 is missing: build the windows preset first (scripts/test.sh does)" >&2; exit 1; }
version=$3
[[ $version =~ ^[0-9]+(\.[0-9]+){0,3}$ ]] || { echo "'$version' is not a version number" >&2; exit 2; }
if [ "$1" = --listing ]; then
    name=$(basename "$2") listing=$(cat "$2")
else
    name=$(basename "$2")
    listing=$("$1" -J coff -O rc -i "$2") || { echo "$name: its resources cannot be read" >&2; exit 1; }
fi

# the fixed part holds four numbers: 0.1.0 is "0, 1, 0, 0"
IFS=. read -ra parts <<<"$version"
while [ ${#parts[@]} -lt 4 ]; do parts+=(0); done
numbers=$(IFS=,; echo "${parts[*]}")
numbers=${numbers//,/, }

faults=()
# one VERSIONINFO resource, so that the values below are that resource's and no other's
count=$(grep -cE '^[^ ]+ VERSIONINFO$' <<<"$listing" || true)
if [ "$count" -ne 1 ]; then
    faults+=("$name has $count version resources, not one")
fi

# a string value of the resource: the text between the quotes of VALUE "key", "text"
value() { sed -n "s/^[[:space:]]*VALUE \"$1\", \"\\(.*\\)\"[[:space:]]*\$/\\1/p" <<<"$listing" | head -n 1; }

for key in ProductName FileDescription LegalCopyright; do
    [ -n "$(value $key)" ] || faults+=("$name has no $key")
done
licence=$(value LegalCopyright)
if [ -n "$licence" ] && ! grep -qiE 'licen[cs]e' <<<"$licence"; then
    faults+=("$name's LegalCopyright names no licence: '$licence'")
fi

for key in FileVersion ProductVersion; do
    text=$(value $key)
    if [ -z "$text" ]; then
        faults+=("$name has no $key")
    elif [ "$text" != "$version" ]; then
        faults+=("$name's $key is '$text', not the project's $version")
    fi
done

for key in FILEVERSION PRODUCTVERSION; do
    found=$(sed -n "s/^[[:space:]]*${key}[[:space:]]\\+//p" <<<"$listing" | head -n 1)
    if [ -z "$found" ]; then
        faults+=("$name has no $key")
    elif [ "$found" != "$numbers" ]; then
        faults+=("$name's $key is $found, not the project's $numbers")
    fi
done

if [ ${#faults[@]} -gt 0 ]; then
    printf '%s\n' "${faults[@]}" >&2
    exit 1
fi
echo "$name: $(value ProductName) $(value FileVersion), $(value FileDescription); $licence"
