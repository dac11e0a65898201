#!/usr/bin/env bash
# Both programs are PE32 i386 GUI executables; the installer runs on a fixture distribution and
# ends cleanly, the main program starts, shows its window, idles and ends cleanly when it is
# asked to close.
set -u
dir=$1
here=$(dirname "$0")
fail=0
for exe in Qorvanta.exe install.exe; do
  f="$dir/$exe"
  if ! i686-w64-mingw32-objdump -f "$f" | grep -q 'file format pei-i386'; then echo "$exe: not PE32 i386"; fail=1; fi
  if ! i686-w64-mingw32-objdump -p "$f" | grep -q 'Subsystem.*Windows GUI'; then echo "$exe: not a GUI program"; fail=1; fi
done
# Both run in a Wine prefix of their own, where no other suite's windows or box answers meet them.
# The installer waits for its script and dialog: a test of the installer suite starts it on a
# fixture distribution, presses continue and checks the program group at its own Program Manager.
# (Their output goes into a file: a process of the run that outlived it, such as a Wine service,
# would keep a pipe open, and reading the pipe would wait for it.)
out=$(mktemp "$dir/executables.XXXXXX") || exit 1
trap 'rm -f "$out"' EXIT
QV_INSTALL_EXE="Z:$(cd "$dir" && pwd)/install.exe" timeout 90 \
    bash "$here/../scripts/wine-own-prefix.sh" executables \
    "$dir/tests/tests_installer.exe" --gtest_filter=InstallerProcess.* </dev/null >"$out" 2>&1
if [ $? -ne 0 ] || ! grep -q '\[  PASSED  \] 1 test' "$out"; then
  tail -20 "$out"
  echo "install.exe: did not start, run its dialog, create the group and end cleanly"; fail=1
fi
# The main program runs a message loop: tests of the shell suite start it, find its window,
# send it WM_CLOSE and check the exit code; started by a container ("-Embedding", with a file
# too) the window stays hidden, the linked drawing is held and written on the update, and a
# linked drawing that cannot be opened ends the program.
QV_PROGRAM_EXE="Z:$(cd "$dir" && pwd)/Qorvanta.exe" timeout 120 \
    bash "$here/../scripts/wine-own-prefix.sh" executables \
    "$dir/tests/tests_shell.exe" --gtest_filter=ProgramProcess.* </dev/null >"$out" 2>&1
if [ $? -ne 0 ] || ! grep -q '\[  PASSED  \] 4 tests' "$out"; then
  tail -20 "$out"
  echo "Qorvanta.exe: did not start (plainly or embedded), show or hide its window and close cleanly"; fail=1
fi
exit $fail
