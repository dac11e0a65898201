#!/usr/bin/env bash
# scripts/run.sh, scripts/install.sh and "install.sh start" on the user's display, in a checkout of
# the scripts whose Wine is a stand-in (tests/support/fake_checkout.sh): without DISPLAY, and with
# one that does not answer, each says so in one line and ends with a status other than 0, and
# starts nothing; on a display that answers (an X server of the check's own) the program starts,
# its own lines (the last the scripts print) reach the terminal and Wine's note on the volume of Z: does not, and the script
# ends with the program's status, as soon as the program ends.
#   check_run_display.sh <build dir>
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/support/fake_checkout.sh"
fake_checkout "$build" run-display-check
fake_done "$co/scripts/setup.sh"
printf '#!/usr/bin/env bash\nmkdir -p "$1/medium"\n' >"$co/scripts/medium.sh"
touch "$co/build/Qorvanta.exe"
fail=0

# start <name> <display or "none"> <script...>: runs the script, sets $code, $said, $out.
start() {
  local name=$1 display=$2
  shift 2
  rm -f "$work/$name.wine"
  if [ "$display" = none ]; then
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY QV_CHECK_NAME=$name bash "$@" 2>"$work/said" </dev/null)
  else
    out=$(DISPLAY=$display QV_CHECK_NAME=$name bash "$@" 2>"$work/said" </dev/null)
  fi
  code=$?
  said=$(cat "$work/said")
}
for script in "run.sh" "install.sh" "install.sh start"; do
  # shellcheck disable=SC2086
  set -- $script
  for display in none :59317; do
    start nodisplay "$display" "$co/scripts/$1" "${@:2}"
    if [ "$code" = 0 ] || [ "$(wc -l <<<"$said")" != 1 ] || ! grep -qi "display" <<<"$said" || [ -e "$work/nodisplay.wine" ]; then
      echo "$script with display \"$display\": status $code, the program $([ -e "$work/nodisplay.wine" ] && echo started || echo "did not start"), said: \"$said\""
      fail=1
    fi
  done
done

# On a display that answers.
on=$(xvfb-run -a -s "-screen 0 640x480x24" bash -c '
  for script in "run.sh" "install.sh" "install.sh start"; do
    set -- $script
    out=$(QV_CHECK_NAME=shown bash "'"$co"'/scripts/$1" "${@:2}" 2>"'"$work"'/said" </dev/null)
    echo "$script|$?|$(tail -n 1 <<<"$out")|$(tr "\n" "#" <"'"$work"'/said")|$(cat "'"$work"'/shown.wine" 2>/dev/null)"
    rm -f "'"$work"'/shown.wine"
  done')
while IFS='|' read -r script code out said wine; do
  [ "$code" = 7 ] && [ "$out" = "the program on standard output" ] && [ "$said" = "the program on standard error#" ] && [ -n "$wine" ] ||
    { echo "$script on a display: status $code (7, the program's), output \"$out\", error output \"$said\", started: \"$wine\""; fail=1; }
done <<<"$on"
[ "$(wc -l <<<"$on")" = 3 ] || { echo "on a display: \"$on\""; fail=1; }

# A program that leaves a process behind holding its output, as Wine's services and the window of
# the program group an installer made do: each script returns when the program ends, with the
# program's status and lines (a caller that reads the output to its end, as a command substitution
# or ssh does, would otherwise wait for that process).
mv "$bin/wine" "$bin/wine.plain"
cat >"$bin/wine" <<EOF
#!/usr/bin/env bash
case "\$*" in
  reg\\ query* | regedit* | cmd.exe* | notepad.exe*) ;;
  *) sleep 3600 & echo "\$!" >>"$work/services" ;;
esac
exec "$bin/wine.plain" "\$@"
EOF
chmod +x "$bin/wine"
# (The script's output is read to its end within 30 s, or not at all.)
cat >"$work/held.sh" <<'EOF'
out=$(bash "$@" 2>/dev/null </dev/null)
echo "$?|$(tail -n 1 <<<"$out")"
EOF
held=$(xvfb-run -a -s "-screen 0 640x480x24" bash -c '
  for script in "run.sh" "install.sh" "install.sh start"; do
    set -- $script
    echo "$script|$(timeout 30 bash "$0" "'"$co"'/scripts/$1" "${@:2}")"
  done' "$work/held.sh")
[ -s "$work/services" ] && kill $(cat "$work/services") 2>/dev/null
while IFS='|' read -r script code out; do
  [ "$code" = 7 ] && [ "$out" = "the program on standard output" ] ||
    { echo "$script with a process left holding its output: status \"$code\" (7, the program's), output \"$out\": it did not return when the program ended"; fail=1; }
done <<<"$held"
[ "$(wc -l <<<"$held")" = 3 ] || { echo "with a process left holding the output: \"$held\""; fail=1; }

[ "$fail" = 0 ] && echo "without a display that answers the start scripts say so and start nothing; on one, Wine's notes stay off the terminal"
exit "$fail"
