#!/usr/bin/env bash
# What the sudo way of the small disk hands on, in a checkout of the scripts whose Wine is a
# stand-in (tests/support/fake_checkout.sh), with a stand-in sudo that records the environment it
# was started with and refuses: sudo, whose process lives as root for the whole run, is started
# with the path alone; the run is handed the names it reads (of the scripts' own, those it takes
# from the environment it is started with), and no other name of the user's, whatever its prefix.
#   check_sudo_env.sh <build dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
fake_checkout "$build" sudo-env-check
cat >"$bin/sudo" <<EOF
#!/usr/bin/env bash
env >"$work/sudo.env"
exit 1
EOF
chmod +x "$bin/sudo"
fail=0
secret=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')

# The run through sudo as the scripts start it (the stand-in refuses: the run goes on without).
env QV_SMALL_DISK_WAYS=sudo CHECK_SECRET_TOKEN="$secret" QV_CHECK_SECRET_TOKEN="$secret" QV_TEST_JOBS=3 \
  bash -c 'source "$0" && qv_run_lock_take "$1" sudo-env-check && qv_small_disk_run "$1" -- true' "$co/scripts/wine-prefix.sh" "$co/build/wineprefix" \
  >/dev/null 2>&1 </dev/null
if [ ! -f "$work/sudo.env" ]; then
  echo "sudo was not started"
  fail=1
else
  grep -qF "$secret" "$work/sudo.env" && { echo "sudo was started with the user's secret in its environment"; fail=1; }
  grep -q '^QV_' "$work/sudo.env" && { echo "sudo was started with the scripts' names: $(grep '^QV_' "$work/sudo.env" | tr '\n' ' ')"; fail=1; }
  grep -q '^PATH=' "$work/sudo.env" || { echo "sudo was started without the path"; fail=1; }
fi

# The names handed over to the run.
handed=$(env CHECK_SECRET_TOKEN="$secret" QV_CHECK_SECRET_TOKEN="$secret" QV_TEST_JOBS=3 QV_WINEPREFIX=/x \
  QV_RUN_MARK="m 1" GTEST_COLOR=no bash -c 'source "$0" && _qv_handed_write' "$co/scripts/wine-prefix.sh" | tr '\0' '\n')
grep -qF "$secret" <<<"$handed" && { echo "the run is handed the user's secret: $(grep -F "$secret" <<<"$handed" | cut -d= -f1)"; fail=1; }
for name in QV_TEST_JOBS=3 QV_WINEPREFIX=/x "QV_RUN_MARK=m 1" GTEST_COLOR=no; do
  grep -qxF "$name" <<<"$handed" || { echo "the run is not handed $name"; fail=1; }
done

# Every name that a run reads from the environment it is started with is handed over: the names
# the tests read (getenv, GetEnvironmentVariable) and those the scripts of a run and the tests'
# scripts read with a default. A test that skipped through sudo for a name left out (the program
# the program-process tests start) fails here. Not handed: the names a run or a test sets itself
# before it reads them (for the processes it starts).
set_inside=" QV_RUN_LOCK_FDS QV_SMALL_DISK_RUN QV_FC_CACHE QV_WORK QV_E2E_DISPLAY QV_CHECK_ESCAPE QV_CHECK_REFUSE_USER
  QV_TEST_PROGRAM_FOLDER QV_CLIPBOARD_PEER QV_SETTINGS_FILE_REPORT QV_TESTS_DONE QV_FAULT_ON_PURPOSE "
top=$(cd "$here/.." && pwd)
# (The scripts that never run through the hand-over, which start the program or the benchmarks
# for the user, aside.)
run_scripts=()
for f in "$top"/scripts/*.sh; do
  case ${f##*/} in run.sh|install.sh|bench.sh|medium.sh) ;; *) run_scripts+=("$f") ;; esac
done
names=$( { grep -rhoE '(getenv|GetEnvironmentVariableA?|Variable)\("QV_[A-Z0-9_]+"|Variable[A-Za-z]* = "QV_[A-Z0-9_]+"' \
             "$top/tests" --include=*.cpp --include=*.h
           grep -hoE '\$\{QV_[A-Z0-9_]+:?[-+]' "${run_scripts[@]}" $(find "$top/tests" -name '*.sh'); } |
         grep -oE 'QV_[A-Z0-9_]+' | sort -u)
[ -n "$names" ] || { echo "no names read found in the checkout"; fail=1; }
for name in $names; do
  [[ $set_inside == *[[:space:]]"$name"[[:space:]]* ]] && continue
  env "$name=a value" bash -c 'source "$0" && _qv_handed_write' "$co/scripts/wine-prefix.sh" | tr '\0' '\n' | grep -qxF "$name=a value" ||
    { echo "the run is not handed $name, which $(grep -rlE "\\(\"$name\"|= \"$name\"|\\\$\\{$name:?[-+]" "$top/tests" "${run_scripts[@]}" | head -n 1 | sed "s|^$top/||") reads"; fail=1; }
done

[ "$fail" = 0 ] && echo "sudo starts with the path alone, and the run is handed only the names it reads"
exit "$fail"
