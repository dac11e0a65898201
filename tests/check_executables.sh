#!/usr/bin/env bash
# Both programs are PE32 i386 GUI executables that start and end cleanly under Wine.
set -u
dir=$1
fail=0
for exe in Qorvanta.exe install.exe; do
  f="$dir/$exe"
  if ! i686-w64-mingw32-objdump -f "$f" | grep -q 'file format pei-i386'; then echo "$exe: not PE32 i386"; fail=1; fi
  if ! i686-w64-mingw32-objdump -p "$f" | grep -q 'Subsystem.*Windows GUI'; then echo "$exe: not a GUI program"; fail=1; fi
done
# Each program starts and ends cleanly.
for exe in Qorvanta.exe install.exe; do
  if ! timeout 60 "$(dirname "$0")/../scripts/wine-run.sh" "$dir/$exe" </dev/null >/dev/null 2>&1; then
    echo "$exe: did not start and end cleanly"; fail=1
  fi
done
exit $fail
