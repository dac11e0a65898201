#!/usr/bin/env bash
# A display test that fails says so: a step without words of its own that fails where the test
# ends at the first failure (set -e) gives one line that names the step in the script's own words
# (a bare wait too, not the step's last command), where it stood and what was waited for last in
# vain, in a display test whose Wine and probe are stand-ins that fail
# (tests/support/fake_checkout.sh); one that its time limit cuts off, a display test or a journey,
# names the step it was in (the script's own line) and the wait under way, also when the limit
# comes while a shared step waits for the probe; each in one line, with no second FAIL line and
# no error of the shell's own. And every display test and journey takes the shared steps
# that give the line.
#   check_display_steps.sh <build dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
fake_checkout "$build" display-steps-check
fail=0

# A display test as the others are written, run as it runs under its X server (--inside).
cat >"$work/stand_in.sh" <<SCRIPT
#!/usr/bin/env bash
set -euo pipefail
source "$here/shell/xvfb/xvfb_env.sh"
xvfb_args "\$@"
xvfb_prepare stand-in-prefix
inner() {
  wait_for -n 3 file "$work/never" || true   # (a wait in vain that the test goes past)
  shown=\$(wait_for -n 2 window '^Nothing here')
  echo "not reached"
}
xvfb_main 30
SCRIPT
# (No line of the shell's own errors either, such as "pop_var_context: head of shell_variables
# not a function context" from a trap that ends the script.)
shell_errors() { grep -E '(line|Zeile) [0-9]+: |pop_var_context' <<<"$1"; }
# A bare wait in vain is quoted as the script's own line, not as the step's last command.
sed 's|^  shown=\$(wait_for -n 2 window .^Nothing here.)$|  wait_for -n 2 window '"'^Nothing here'"'|' "$work/stand_in.sh" >"$work/bare.sh"
for row in "stand_in|shown=\$(wait_for -n 2 window '^Nothing here')" "bare|wait_for -n 2 window '^Nothing here'"; do
  IFS='|' read -r script step <<<"$row"
  said=$(cd "$work" && bash "$work/$script.sh" "$co/build" --inside 2>&1 </dev/null)
  code=$?
  line=$(grep '^FAIL: ' <<<"$said")
  if [ "$code" = 0 ] || grep -q "not reached" <<<"$said"; then
    echo "$script: a failing step did not end the display test: status $code, said: \"$said\""; fail=1
  elif [ "$(grep -c '^FAIL: ' <<<"$said")" != 1 ] || [[ $line != *"the step \"$step\" failed"* ]] ||
       [[ $line != *"inner ($script.sh:8)"* ]] || [[ $line != *"the last wait in vain: window ^Nothing here"* ]] ||
       [ -n "$(shell_errors "$said")" ]; then
    echo "$script: a step that failed without words of its own: said \"$said\" instead of one line that names the step, its line and its wait"; fail=1
  fi
done

# A display test and a journey cut off by their time limit (timeout's TERM, under the X server)
# say so in one line that names the step they were in and the wait under way, with the failure's
# screenshot: the display test in a wait within a command's subshell, the journey in one of its
# own shell. The limits are a few seconds; the waits would last five minutes.
never=$work/never
cat >"$work/cut_test.sh" <<SCRIPT
#!/usr/bin/env bash
set -euo pipefail
source "$here/shell/xvfb/xvfb_env.sh"
xvfb_args "\$@"
xvfb_prepare cut-test-prefix import xdotool
inner() {
  shown=\$(wait_for -n 3000 file "$never")
  echo "not reached"
}
xvfb_main \$QV_CUT_LIMIT
SCRIPT
# (Cut off while a step of the shared ones waits for the probe in the script's own shell, as a
# wait for the program's input does: the probe here takes longer than the limit.)
sed 's|^  shown=\$(wait_for -n 3000 file "'"$never"'")$|  wait_for -n 3000 not_probed window Nothing|' "$work/cut_test.sh" >"$work/cut_probe.sh"
mkdir -p "$work/slow"
cat >"$work/slow/wine" <<SCRIPT
#!/usr/bin/env bash
[[ \$* == *qv_probe.exe* ]] && exec sleep 300
exec "$bin/wine" "\$@"
SCRIPT
chmod +x "$work/slow/wine"
cat >"$work/cut_journey.sh" <<SCRIPT
#!/usr/bin/env bash
set -u
source "$here/journeys/journey_env.sh"
journey_begin cut_journey "\$@"
wait_for -n 3000 file "$never"
echo "not reached"
SCRIPT
: >"$co/build/Qorvanta.exe"   # (what the journey's work folder takes)
# The step is the script's own line: the wait it was in, not the step's last command (a sleep).
probe_line=$(grep -n 'if "wait_$what" "$@"' "$here/shell/xvfb/xvfb_steps.sh" | cut -d: -f1)
for cut in "cut_test|shown=\$(wait_for -n 3000 file \"$never\")|inner (cut_test.sh) < xvfb_main (xvfb_env.sh:|$co/build/artefacts/failure-cut_test.png|file $never" \
           "cut_probe|wait_for -n 3000 not_probed window Nothing|wait_not_probed (xvfb_steps.sh) < wait_for (xvfb_steps.sh:$probe_line) < inner (cut_probe.sh:7)|$co/build/artefacts/failure-cut_probe.png|not_probed window Nothing" \
           "cut_journey|wait_for -n 3000 file \"$never\"|) < main (cut_journey.sh:5)|$co/build/artefacts/journeys/failure-cut_journey.png|file $never"; do
  IFS='|' read -r script step where shot waiting <<<"$cut"
  rm -f "$shot"
  path=$PATH
  [ "$script" = cut_probe ] && path=$work/slow:$PATH
  said=$(cd "$work" && PATH=$path QV_CUT_LIMIT=8 QV_JOURNEY_TIMEOUT=8 bash "$work/$script.sh" "$co/build" 2>&1 </dev/null)
  code=$?
  line=$(grep '^FAIL: ' <<<"$said")
  if [ "$code" = 0 ] || grep -q "not reached" <<<"$said"; then
    echo "$script: the time limit did not end it: status $code, said: \"$said\""; fail=1
  elif [ "$(grep -c '^FAIL: ' <<<"$said")" != 1 ] || [[ $line != *"cut off by the time limit in the step \"$step\""* ]] ||
       [[ $line != *"$where"* ]] || [[ $line != *"the wait under way: $waiting" ]] || [ -n "$(shell_errors "$said")" ]; then
    echo "$script: cut off by its time limit, said \"$said\" instead of one line that names the step, its line and the wait under way"; fail=1
  fi
  [ -s "$shot" ] || { echo "$script: cut off by its time limit, kept no screenshot"; fail=1; }
done

# Every display test and journey (the ctest entries of the real program on a display) takes the
# shared steps, which give that line.
for script in $(sed -n 's|.*COMMAND bash \${CMAKE_CURRENT_SOURCE_DIR}/\(shell/[^ ]*\.sh\).*|\1|p' "$here/CMakeLists.txt") \
              $(ls "$here"/journeys/*.sh | sed "s|^$here/||" | grep -v journey_env.sh); do
  grep -qE '^source .*/(xvfb_env|journey_env)\.sh"' "$here/$script" ||
    { echo "$script does not take the shared steps (xvfb_env.sh or journey_env.sh)"; fail=1; }
done

[ "$fail" = 0 ] && echo "a display test that fails in a step says which, where, and what it waited for"
exit "$fail"
