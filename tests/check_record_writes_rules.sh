#!/usr/bin/env bash
# The record_writes rules. The compiler refuses a write of a drawing record that no change handed
# out: through Rec(n), through a reference or pointer bound to it, or handed on to a function that
# writes the record it takes; through the change's Alter, and the flags word, it writes. And the
# record_writes check, on a small tree of its own, counts every other way to a writable record in
# the function that takes it (RecWrite, the buffer's block, a cast, a change that keeps nothing)
# and a call of a helper that writes records by their numbers in its caller: each fails the check
# until the list names it, and a name the code no longer bears out fails it too.
#   tests/check_record_writes_rules.sh compiler checkout
set -u
here=$(cd "$(dirname "$0")" && pwd)
compiler=$1
top=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail=0

# What the compiler takes and refuses.
compiles() {   # name, whether it compiles, the code
  local name=$1 expected=$2 rc
  printf '#include "model/record_finite.h"\n%s\n' "$3" >"$tree/$name.cpp"
  "$compiler" -std=c++17 -fsyntax-only -I"$top" "$tree/$name.cpp" >"$tree/$name.out" 2>&1
  rc=$?
  if [ "$expected" = yes ] && [ $rc -ne 0 ]; then
    echo "check_record_writes_rules: $name does not compile: $(head -5 "$tree/$name.out")"
    fail=1
  elif [ "$expected" = no ] && [ $rc -eq 0 ]; then
    echo "check_record_writes_rules: $name compiles: a record of the drawing is written outside a change"
    fail=1
  fi
}
compiles through_change yes 'void Step(RecordsChange& change) { change.Alter(1).Matrix[0] = 1; RecFlags(2) |= FlagSelected; }'
compiles through_rec no 'void Step() { Rec(1).Matrix[0] = 1; }'
compiles bound_reference no 'void Step() { auto& r = Rec(1); r.Atom.OriginX = 1; }'
compiles bound_pointer no 'void Step() { ObjectRecord* r = &Rec(1); r->Atom.OriginX = 1; }'
compiles handed_on no 'void Helper(ObjectRecord& r) { r.Matrix[0] = 1; } void Step() { Helper(Rec(1)); }'
compiles kept_in_a_container no '#include <vector>
void Step() { std::vector<ObjectRecord*> held; held.push_back(&Rec(1)); }'
compiles whole_copy no '#include <cstring>
void Step(const ObjectRecord& r) { std::memcpy(&Rec(1), &r, sizeof r); }'

# What the check counts.
mkdir -p "$tree/model" "$tree/tests"
cat >"$tree/model/helpers.cpp" <<'CPP'
void ByNumber(uint16_t i) { RecWrite(i).Matrix[0] = 1; }
void Guarded(RecordsChange& change) { change.Alter(2).Matrix[0] = 1; }
void Reads() { if (!ObjectBuffer.Records || Rec(1).Matrix[0] > 0) return; RecFlags(1) |= FlagActive; }
void Caller() { ByNumber(3); }
void Far() { RecWrite(4).Matrix[0] = 1; }
void Block() { ObjectBuffer.Records[5].Matrix[0] = 1; }
void Cast() { const_cast<ObjectRecord&>(Rec(6)).Matrix[0] = 1; }
void Unkept() { RecordsChange none; none.Alter(7).Matrix[0] = 1; }
void CCast() { ((ObjectRecord&)Rec(8)).Matrix[0] = 1; }
void Bytes() { ((uint8_t*)&Rec(9))[30] = 1; }
void Reinterpreted() { reinterpret_cast<float*>(&Rec(10))[3] = 1; }
void Alias() { ObjectRecord* all = ObjectBuffer.Records; all[11].Matrix[0] = 1; }
void Passed() { Helper(ObjectBuffer.Records); }
void Tests() { if (ObjectBuffer.Records && Rec(1).Type) return; if (!ObjectBuffer.Records) return; ObjectBuffer.Records = nullptr; }
void Kept() { RecordsChange change(RecordsChange::Some); Helper(change); }
CPP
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
  for name in Guarded Reads Kept Tests; do
    ! grep -q ": $name: " <<<"$out" || { echo "check_record_writes_rules: $name named: $out"; fail=1; }
  done
}
helper='model/helpers.cpp ByNumber 1 by-number'
others="CCast Bytes Reinterpreted Alias Passed"
expect "$helper" no Caller Far Block Cast Unkept $others
expect "" no ByNumber Far Block Cast Unkept $others
expect "$helper
model/helpers.cpp Caller 1
model/helpers.cpp Far 1
model/helpers.cpp Block 1" no Cast Unkept $others
# Every way in named: the check passes; a name more, which the code does not bear out, fails it.
named="$helper"
for name in Caller Far Block Cast Unkept $others; do named+=$'\n'"model/helpers.cpp $name 1"; done
expect "$named" yes
expect "$named"$'\n'"model/helpers.cpp Gone 1" no Gone
exit $fail
