#!/usr/bin/env bash
# Two builds of one checkout do not run at once: a second scripts/build.sh (scripts/run.sh started
# while scripts/test.sh builds) says once that it waits, and starts building only when the first
# has ended; scripts/test.sh, which builds through scripts/build.sh, does not wait for itself. In
# a checkout of the scripts whose CMake is a stand-in (tests/support/fake_checkout.sh) that writes
# down that it builds and goes on until the check lets it end.
#   check_build_lock.sh <build dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
fake_checkout "$build" build-lock-check
cp "$here/../scripts/build.sh" "$co/scripts/build.sh"
cat >"$bin/cmake" <<'STANDIN'
#!/usr/bin/env bash
[ "$1" = --build ] || exit 0
at=$QV_CHECK_DIR/$QV_CHECK_NAME
echo "$$" >"$at.building"
while [ ! -e "$at.release" ]; do sleep 0.1; done
STANDIN
chmod +x "$bin/cmake"
: >"$co/build/build.ninja"   # (configured already)
unset CI
fail=0
pids=()
trap 'touch "$work"/{A,B,T}.release; children_end "${pids[@]}"; rm -rf "$work"' EXIT

# build <name>: a build of the checkout in the background; sets $pid.
build_start() {
  QV_CHECK_NAME=$1 bash "$co/scripts/build.sh" >"$work/$1.out" 2>"$work/$1.said" </dev/null &
  pid=$!
  pids+=("$pid")
}
building() { [ -s "$work/$1.building" ]; }
build_start A
a=$pid
fake_wait 30 building A || { echo "the first build did not start: $(cat "$work/A.said")"; exit 1; }
build_start B
b=$pid
if ! fake_wait 30 grep -q "waiting" "$work/B.said"; then
  echo "a second build of the checkout does not wait for the first: $(building B && echo "both build at once" || echo "said: \"$(cat "$work/B.said")\"")"; fail=1
fi
building B && { echo "the second build started while the first built"; fail=1; }
touch "$work/A.release"
wait "$a"; code_a=$?
fake_wait 30 building B || { echo "the second build did not start after the first had ended: $(cat "$work/B.said")"; fail=1; }
touch "$work/B.release"
wait "$b"; code_b=$?
[ "$code_a" = 0 ] && [ "$code_b" = 0 ] || { echo "two builds: status $code_a and $code_b instead of 0"; fail=1; }
[ "$(grep -c "waiting" "$work/B.said")" = 1 ] || { echo "the second build says it waits $(grep -c "waiting" "$work/B.said") times"; fail=1; }
grep -q "waiting" "$work/A.said" && { echo "the first build said it waits: $(cat "$work/A.said")"; fail=1; }

# A test run builds through scripts/build.sh and holds no build lock of its own: it goes through.
touch "$work/T.release"
QV_CHECK_NAME=T timeout 120 bash "$co/scripts/test.sh" >"$work/T.out" 2>"$work/T.said" </dev/null
code=$?
{ [ "$code" = 0 ] && building T && ! grep -q "waiting" "$work/T.said"; } ||
  { echo "a test run that builds: status $code, built: $(building T && echo yes || echo no), said: \"$(cat "$work/T.said")\""; fail=1; }

[ "$fail" = 0 ] && echo "a second build of one checkout waits for the first, saying so; a test run builds through"
exit "$fail"
