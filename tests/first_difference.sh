# shellcheck shell=bash
# Sourced by the scripts that hold another build's trace to the Linux one.
#
#   first_difference LINUX_TRACE OTHER_TRACE OTHER_NAME
#
# prints the first event at which two traces part, each side's line of it, and its frame.
first_difference() {
    local report line linux other
    report=$(cmp "$1" "$2" 2>&1) || true
    line=$(sed -n 's/.*line \([0-9]*\).*/\1/p' <<<"$report")
    # past the end of the shorter one: the first line it lacks
    [[ $report == *EOF*", line "* ]] && line=$((line + 1))
    linux=$(sed -n "${line}{p;q}" "$1")
    other=$(sed -n "${line}{p;q}" "$2")
    echo "the traces part at event $line, in frame $(sed -n 's/.*"frame":\([0-9]*\).*/\1/p' <<<"$linux$other" | head -n1):"
    printf '  %-9s%s\n' "Linux:" "${linux:-(the trace has ended)}" "$3:" "${other:-(the trace has ended)}"
}
