#!/usr/bin/env bash
# Without the PostgreSQL server programs the test run still starts: the server fixture succeeds
# and a test on a server database is skipped, saying what is missing.
set -euo pipefail
script=$1
tests=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

LUMESTRA_TEST_PG_BINDIRS="$work/no-postgresql" "$script" start "$work/state" || fail "the fixture failed"
output=$(LUMESTRA_TEST_PG_SERVER="$work/state" "$tests" --gtest_filter='PgTestServerAccess.*' 2>&1) ||
    fail "the tests failed: $output"
grep -q '\[  SKIPPED \]' <<<"$output" || fail "nothing was skipped: $output"
grep -q 'PostgreSQL server programs (initdb, pg_ctl) not found' <<<"$output" || fail "no reason given: $output"
! grep -q '\[       OK \]' <<<"$output" || fail "a test ran without a server: $output"
"$script" stop "$work/state" || fail "stop failed"
[ ! -e "$work/state" ] || fail "the state file was left"
echo "skipped as expected"
