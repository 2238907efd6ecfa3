#!/usr/bin/env bash
# check_version.sh against one real version resource, changed in the ways a build goes wrong.
set -euo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | sed script applied to fixtures/version.rc | the project's version
#      | what check_version.sh must say (empty: pass)
cases=(
    "as built||0.1.0|"
    "the project moved on, the build did not||0.2.0|FileVersion is '0.1.0', not the project's 0.2.0"
    "no resources at all|d|0.1.0|has 0 version resources"
    "no product name|/\"ProductName\"/d|0.1.0|has no ProductName"
    "an empty description|s/\"FileDescription\", \".*\"/\"FileDescription\", \"\"/|0.1.0|has no FileDescription"
    "no licence|/\"LegalCopyright\"/d|0.1.0|has no LegalCopyright"
    "a copyright without its licence|s/\\. MIT License//|0.1.0|names no licence"
    "a stale version text|s/\"ProductVersion\", \"0.1.0\"/\"ProductVersion\", \"0.0.9\"/|0.1.0|ProductVersion is '0.0.9'"
    "stale version numbers|s/FILEVERSION 0, 1, 0, 0/FILEVERSION 0, 0, 9, 0/|0.1.0|FILEVERSION is 0, 0, 9, 0"
    "no version numbers|/PRODUCTVERSION/d|0.1.0|has no PRODUCTVERSION"
    "a four-part version|s/0, 1, 0, 0/0, 1, 0, 3/;s/\"0.1.0\"/\"0.1.0.3\"/|0.1.0.3|"
)

# shellcheck source=judge.sh
source "$here/judge.sh"

for c in "${cases[@]}"; do
    IFS='|' read -r name edit version expected <<<"$c"
    sed -e "$edit" "$here/fixtures/version.rc" >"$work/version.rc"
    status=0
    output=$("$here/check_version.sh" --listing "$work/version.rc" "$version" 2>&1) || status=$?
    judge "$name" "$status" "$output" "$expected"
done
exit $failed
