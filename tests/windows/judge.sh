# Sourced by the checkers' own tests: judges one case of a checker run against a changed fixture.
#
#   judge NAME STATUS OUTPUT EXPECTED
# EXPECTED empty: the checker must pass; else it must fail and say EXPECTED. Sets failed=1 on a
# wrong verdict.
failed=0
judge() {
    local name=$1 status=$2 output=$3 expected=$4
    if [ -z "$expected" ] && [ "$status" -ne 0 ]; then
        echo "FAIL $name: rejected: $output"
        failed=1
    elif [ -n "$expected" ] && { [ "$status" -eq 0 ] || [[ $output != *"$expected"* ]]; }; then
        echo "FAIL $name: expected a failure saying '$expected', got status $status: $output"
        failed=1
    else
        echo "ok   $name"
    fi
}
