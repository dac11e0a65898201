#!/usr/bin/env bash
# The start scripts build only what they start: scripts/run.sh the program and the Chemistry font,
# scripts/install.sh those and the installer (what the medium holds); no test program and no
# benchmark, which only scripts/test.sh needs. Each script runs from a copy of the scripts folder
# whose build step only writes down the targets it is given and stops there; Ninja then lists
# every command those targets take (built or not), which must make the programs and the font and
# link nothing of the tests or the benchmarks. Their set-up is the packages' alone: the test
# prefix (its printer, its small disk) is the test scripts' own.
#   check_start_targets.sh <source dir> <build dir>
set -u
src=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
# The build folder's own commands for everything: the check sees the test programs there.
ninja -C "$build" -t commands all | grep -q 'tests_shell\.exe' ||
  { echo "the build folder has no test programs to tell apart"; exit 1; }

# targets <script> [arguments]: the targets that script asks scripts/build.sh for.
targets() {
  rm -rf "$work/scripts"
  cp -r "$src/scripts" "$work/scripts"
  printf '#!/usr/bin/env bash\necho "$*" >"%s/setup"\nexit 0\n' "$work" >"$work/scripts/setup.sh"
  printf '#!/usr/bin/env bash\necho "$*" >"%s/targets"\nexit 3\n' "$work" >"$work/scripts/build.sh"
  rm -f "$work/targets" "$work/setup"
  # (On a display that answers: a stand-in xdotool says so.)
  mkdir -p "$work/bin"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$work/bin/xdotool"
  chmod +x "$work/bin/xdotool"
  PATH="$work/bin:$PATH" DISPLAY=:qv-check bash "$work/scripts/$1" >/dev/null 2>&1 </dev/null
  [ -f "$work/targets" ] && cat "$work/targets"
}
# check <script> <output that must be made>...: its targets make those and nothing of the tests.
check() {
  local script=$1 asked commands out
  shift
  asked=$(targets "$script")
  if [ -z "$asked" ]; then echo "$script: builds everything (no targets named)"; fail=1; return; fi
  [ "$(cat "$work/setup" 2>/dev/null)" = packages ] ||
    { echo "$script: its set-up is not the packages' alone (scripts/setup.sh $(cat "$work/setup" 2>/dev/null))"; fail=1; }
  commands=$(ninja -C "$build" -t commands $asked 2>&1) ||
    { echo "$script: Ninja knows no targets \"$asked\": $commands"; fail=1; return; }
  for out in "$@"; do
    grep -qF -- "$out" <<<"$commands" || { echo "$script ($asked): does not make $out"; fail=1; }
  done
  local extra
  extra=$(grep -oE '(tests_[a-z]+|qv_bench|qv_probe|qv_progman|qv_font_dialog_run)\.exe|lib(gtest|qv_test)[a-z_]*\.a' <<<"$commands" | sort -u)
  [ -z "$extra" ] || { echo "$script ($asked): builds $(echo $extra)"; fail=1; }
}
check run.sh Qorvanta.exe Chemistry.ttf
check install.sh Qorvanta.exe install.exe Chemistry.ttf
[ "$fail" = 0 ] && echo "run.sh and install.sh set up the packages and build the programs and the font alone"
exit "$fail"
