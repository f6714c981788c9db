#!/usr/bin/env bash
# The raw-pointer check on two small trees: the good one passes, the bad one fails naming
# each member that could dangle.
set -u
checker=$1
fixtures=$(cd "$(dirname "$0")/../fixtures/raw-pointers" && pwd)
failed=0
fail() { echo "FAILED: $*"; failed=1; }

out=$(bash "$checker" "$fixtures/good" 2>&1); rc=$?
[ "$rc" -eq 0 ] || fail "the good tree failed ($rc): $out"

out=$(bash "$checker" "$fixtures/bad" 2>&1); rc=$?
[ "$rc" -eq 1 ] || fail "the bad tree gave $rc, not 1: $out"
for line in 7 9; do
  grep -q "bad/Shake.h:$line: a raw pointer member" <<<"$out" || fail "line $line of the bad tree not named: $out"
done
[ "$(grep -c 'a raw pointer member' <<<"$out")" -eq 2 ] || fail "not exactly the two members: $out"

((failed)) && exit 1
echo "all checks passed"
