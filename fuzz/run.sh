#!/usr/bin/env bash
# A short, seeded fuzz pass over the scenario parser and over raw key-event streams.
# A crash leaves its input in build/fuzz/crashes/; turn it into a scenario in scenarios/ (for a
# key stream, one 'at MS down|up KEY' line an event) so the suite keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
out=build/fuzz
mkdir -p "$out/crashes" "$out/corpus-scenario" "$out/corpus-keys"

# the two targets side by side, one core each; each one's log is shown whole when it ends
"$out/fuzz/retinue-fuzz-scenario" -seed=1 -runs=200000 -artifact_prefix="$out/crashes/" \
    "$out/corpus-scenario" scenarios >"$out/scenario.log" 2>&1 &
scenario=$!
"$out/fuzz/retinue-fuzz-keys" -seed=1 -runs=3000 -max_len=512 -artifact_prefix="$out/crashes/" \
    "$out/corpus-keys" >"$out/keys.log" 2>&1 &
keys=$!
status=0
wait "$scenario" || status=1
cat "$out/scenario.log"
wait "$keys" || status=1
cat "$out/keys.log"
exit $status
