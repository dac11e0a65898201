#!/usr/bin/env bash
# The scripts never write through a name that another user could have made, in a checkout of the
# scripts whose Wine is a stand-in (tests/support/fake_checkout.sh): in a build folder that others
# may write in, or (as root) one that belongs to another user, every script refuses in one line and
# writes nothing; a lock planted as a link to a file of the user's is refused and the file stays
# as it was; a scratch file planted as a link is replaced, its target untouched; set-up in a
# checkout without a build folder, as a fresh clone is, makes the folder.
#   check_build_folder.sh <build dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
fake_checkout "$build" build-folder-check
fake_done "$bin/xdotool"   # (a display that answers)
export DISPLAY=:qv-check
b=$co/build
fail=0
victim=$work/victim
keep="a file of the user's own"$'\n'

# Every script that writes into the build folder, with its arguments.
scripts=("setup.sh" "test.sh" "run.sh" "install.sh" "install.sh start" "bench.sh" "isolation.sh core"
         "wine-own-prefix.sh probe cmd.exe" "medium.sh" "build.sh")
# refused <why>: each script refuses the build folder, in one line that says so, and writes nothing.
refused() {
  local script said before
  cp "$here/../scripts/build.sh" "$co/scripts/build.sh"   # (the real one: it refuses, or builds)
  for script in "${scripts[@]}"; do
    before=$(ls -A "$b")
    said=$(timeout 60 bash $(sed "s|^|$co/scripts/|" <<<"$script") 2>&1 >/dev/null </dev/null)
    local code=$?
    if [ "$code" = 0 ] || [ "$(grep -c "refusing to write in $b" <<<"$said")" != 1 ]; then
      echo "$1: $script: status $code, said: \"$said\""
      fail=1
    fi
    [ "$(ls -A "$b")" = "$before" ] || { echo "$1: $script: wrote into the build folder: $(ls -A "$b" | tr '\n' ' ')"; fail=1; }
  done
  fake_done "$co/scripts/build.sh"
}

# A build folder that others may write in, with a lock planted as a link.
printf '%s' "$keep" >"$victim"
chmod 777 "$b"
ln -s "$victim" "$b/wineprefix.lock"
refused "a build folder others may write in"
[ "$(cat "$victim")" = "${keep%$'\n'}" ] || { echo "a build folder others may write in: the planted link's target changed"; fail=1; }
rm "$b/wineprefix.lock"
chmod 755 "$b"
# One of another user (only root can make one).
if [ "$(id -u)" = 0 ]; then
  chown 65534 "$b"
  refused "a build folder of another user"
  chown 0 "$b"
fi

# planted <name> <script>: a lock planted as a link to the user's file is refused; the file stays.
planted() {
  local said code
  printf '%s' "$keep" >"$victim"
  rm -f "$b/$1"
  ln -s "$victim" "$b/$1"
  said=$(timeout 120 bash "$co/scripts/$2" 2>&1 >/dev/null </dev/null)
  code=$?
  { [ "$code" != 0 ] && grep -q "refusing the lock .*/build/$1: it is a link" <<<"$said"; } ||
    { echo "$2 with $1 planted as a link: status $code, said: \"$said\""; fail=1; }
  [ "$(cat "$victim")" = "${keep%$'\n'}" ] || { echo "$2 with $1 planted as a link: its target changed"; fail=1; }
  rm -f "$b/$1"
}
planted wine-template.lock setup.sh
planted wineprefix.lock setup.sh
planted wineprefix.run-lock test.sh
planted wineprefix-bench.run-lock bench.sh

# Set-up in a fresh clone, which has no build folder yet, makes it with its locks and prefixes.
rm -rf "$b"
bash "$co/scripts/setup.sh" >/dev/null 2>&1 </dev/null && [ -f "$b/wineprefix/.qorvanta-ready" ] ||
  { echo "set-up in a checkout without a build folder fails"; fail=1; }
# A scratch file planted as a link in a prefix: replaced, its target untouched.
printf '%s' "$keep" >"$victim"
rm -f "$b/wineprefix/.qorvanta-nodebugger"
ln -sfn "$victim" "$b/wineprefix/qv-debugger.reg"
bash "$co/scripts/setup.sh" >/dev/null 2>&1 </dev/null || { echo "set-up with a scratch file planted as a link fails"; fail=1; }
[ "$(cat "$victim")" = "${keep%$'\n'}" ] || { echo "a scratch file planted as a link: its target was written"; fail=1; }
[ -L "$b/wineprefix/qv-debugger.reg" ] && { echo "a scratch file planted as a link: the link stays"; fail=1; }

[ "$fail" = 0 ] && echo "the scripts refuse a build folder that others could put names in, and write through no link"
exit "$fail"
