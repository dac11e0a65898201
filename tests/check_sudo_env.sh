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

[ "$fail" = 0 ] && echo "sudo starts with the path alone, and the run is handed only the names it reads"
exit "$fail"
