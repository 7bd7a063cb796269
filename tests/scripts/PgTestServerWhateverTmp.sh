#!/usr/bin/env bash
# The test run under a private temporary folder (as libpam-tmpdir gives root, closed to the
# server's user): the server still starts. And a server that does not start fails the tests that
# need it, saying why, while the others still run.
set -euo pipefail
script=$1
tests=$2
private=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$private" "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

chmod 0700 "$private"
TMPDIR=$private "$script" start "$work/state" || fail "the server did not start with TMPDIR=$private"
grep -qx 'status=running' "$work/state" || fail "no running server: $(cat "$work/state")"
root=$(sed -n 's/^root=//p' "$work/state")
output=$(LUMESTRA_TEST_PG_SERVER="$work/state" "$tests" --gtest_filter='PgTestServerAccess.*' 2>&1) ||
    fail "the tests on the server failed: $output"
"$script" stop "$work/state" || fail "stop failed"
[ ! -e "$root" ] || fail "the server's folder $root was left"

# initdb and pg_ctl that cannot make a server.
mkdir "$work/broken"
for program in initdb pg_ctl; do
    printf '#!/bin/sh\necho "%s: no server today" >&2\nexit 1\n' "$program" >"$work/broken/$program"
    chmod 0755 "$work/broken/$program"
done
LUMESTRA_TEST_PG_BINDIRS="$work/broken" "$script" fixture "$work/state" >/dev/null ||
    fail "the fixture failed, so ctest would skip every test"
grep -qx 'status=failed' "$work/state" || fail "the failure was not written down: $(cat "$work/state")"
! "$script" check "$work/state" 2>"$work/check" || fail "the check passed without a server"
grep -q 'the PostgreSQL test server did not start' "$work/check" || fail "no reason given: $(cat "$work/check")"
output=$(LUMESTRA_TEST_PG_SERVER="$work/state" "$tests" --gtest_filter='PgTestServerAccess.*:Dialect.*' 2>&1) &&
    fail "the tests on the server passed without one: $output"
grep -q '\[  FAILED  \] PgTestServerAccess' <<<"$output" || fail "no server test failed: $output"
grep -q 'the PostgreSQL test server did not start' <<<"$output" || fail "the failure gave no reason: $output"
! grep -q '\[  FAILED  \] Dialect' <<<"$output" || fail "a test without a server failed: $output"
grep -q '\[       OK \] Dialect' <<<"$output" || fail "the tests without a server did not run: $output"
"$script" stop "$work/state" || fail "stop failed"
[ ! -e "$work/state" ] || fail "the state file was left"
echo "started under a private TMPDIR; a failed start fails only the tests on the server"
