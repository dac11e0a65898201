#!/usr/bin/env bash
# The record_writes check on a small tree of its own: a call of a helper that writes records by
# their numbers counts as a write in its caller (the caller fails the check until the list names
# it), and so does a record of the drawing handed to a function that takes a record to write.
#   tests/check_record_writes_rules.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/model" "$tree/tests"
cat >"$tree/model/helpers.cpp" <<'CPP'
void ByNumber(uint16_t i) { Rec(i).Matrix[0] = 1; }
void Handed(ObjectRecord& r) { r.Matrix[0] = 1; }
void Guarded(RecordsChange& change) { Handed(change.Alter(2)); }
void Caller() { ByNumber(3); }
void Far() { Handed(Rec(4)); }
CPP
fail=0
expect() {   # list, whether the check passes, the functions its output names
  local list=$1 passes=$2 out rc name
  shift 2
  printf '%s\n' "$list" >"$tree/tests/record_writes.txt"
  out=$(bash "$here/check_record_writes.sh" "$tree" 2>&1)
  rc=$?
  if { [ "$passes" = yes ] && [ $rc -ne 0 ]; } || { [ "$passes" = no ] && [ $rc -eq 0 ]; }; then
    echo "check_record_writes_rules: with the list '$list' the check ended with $rc: $out"
    fail=1
  fi
  for name in "$@"; do
    grep -q ": $name: " <<<"$out" || { echo "check_record_writes_rules: $name not named: $out"; fail=1; }
  done
  for name in Guarded; do
    ! grep -q ": $name: " <<<"$out" || { echo "check_record_writes_rules: $name named: $out"; fail=1; }
  done
}
helper='model/helpers.cpp ByNumber 1 by-number'
expect "$helper" no Caller Far
expect "$helper
model/helpers.cpp Caller 1" no Far
expect "$helper
model/helpers.cpp Caller 1
model/helpers.cpp Far 1" yes
exit $fail
