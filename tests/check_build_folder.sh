#!/usr/bin/env bash
# The scripts never write through a name that another user could have made, in a checkout of the
# scripts whose Wine is a stand-in (tests/support/fake_checkout.sh): in a build folder that others
# may write in, or (as root) one that belongs to another user, every script refuses in one line and
# writes nothing; a lock planted as a link to a file of the user's is refused and the file stays
# as it was; a scratch file planted as a link is replaced, its target untouched; set-up in a
# checkout without a build folder, as a fresh clone is, makes the folder. So does every script for
# each folder in the build folder that it or the tests write in (the artefacts, the journeys' work
# folders, the fonts, the logs of the isolation runs, the benchmarks' scratch, the prefixes and
# their program folders); scripts/random-run.sh refuses before it removes what an earlier run of
# its seed kept, and set-up before it removes what a stopped run's tests left in a prefix. A
# folder is open to others by its mode or by its ACL (an entry that lets another user write, or a
# default entry that lets them write what is made there, where the machine can set one). And every script refuses a checkout whose own folders (its scripts, its
# tests), whose files (a script, a source, a file the build made, a test program, a font) or whose
# holding folders others may write in, and a font of the build that is a link.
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

# (An ACL that lets another user write, where setfacl and the file system give one.)
acl=""
other=65534
[ "$(id -u)" = "$other" ] && other=65533
mkdir "$work/acl-probe"
if ! command -v setfacl >/dev/null; then
  echo "(ACLs not checked: setfacl is missing; scripts/setup.sh packages installs it)"
elif ! said=$(setfacl -m "u:$other:rwx" "$work/acl-probe" 2>&1); then
  echo "(ACLs not checked: the file system takes none here: $(head -n 1 <<<"$said"))"
else
  acl=yes
fi
# open_to_others <folder> <how>: "open" (mode 777), "acl" (an entry that lets another user write)
# or "default" (a default entry that gives that to every name made in it); closed: back to mode
# 755 and no ACL.
open_to_others() {
  case $2 in
    acl) setfacl -m "u:$other:rwx" "$1" ;;
    default) setfacl -d -m "u:$other:rwx" "$1" ;;
    *) chmod 777 "$1" ;;
  esac
}
closed() { chmod 755 "$1"; [ -z "$acl" ] || setfacl -b -k "$1"; }
# How the folder that others may write in is named in the line.
# (Inside a user namespace of the run's own the other user may show as one not mapped there.)
open_said() {
  case $2 in
    acl) echo "others may write in $1 (ACL user:" ;;
    default) echo "others may write in $1 (ACL default:user:" ;;
    *) echo "others may write in $1 (mode 777)" ;;
  esac
}
hows=(open)
[ -n "$acl" ] && hows+=(acl default)

# Every script that writes into the build folder, with its arguments.
scripts=("setup.sh" "test.sh" "run.sh" "install.sh" "install.sh start" "bench.sh" "isolation.sh core"
         "wine-own-prefix.sh probe cmd.exe" "medium.sh" "build.sh" "random-run.sh 1 1")
# refusal <row> <script> <text> [<pattern>]: the script of the checkout (with its arguments, no
# input, its output dropped) ends with a status other than 0 and refuses in one line, which holds
# <text> (and matches the basic regular expression <pattern>); otherwise the row says what it did.
# What the script said is left in $said.
refusal() {
  local code line
  said=$(timeout 60 bash $(sed "s|^|$co/scripts/|" <<<"$2") 2>&1 >/dev/null </dev/null)
  code=$?
  line=$(grep "refusing" <<<"$said")
  if [ "$code" = 0 ] || [ "$(grep -c "refusing" <<<"$said")" != 1 ] || ! grep -qF -- "$3" <<<"$line" ||
     { [ -n "${4:-}" ] && ! grep -q -- "$4" <<<"$line"; }; then
    echo "$1: $2: status $code, said: \"$said\""
    fail=1
  fi
}

# refused <why>: each script refuses the build folder, in one line that says so, and writes nothing.
refused() {
  local script before
  cp "$here/../scripts/build.sh" "$co/scripts/build.sh"   # (the real one: it refuses, or builds)
  for script in "${scripts[@]}"; do
    before=$(ls -A "$b")
    refusal "$1" "$script" "refusing to write in $b"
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
if [ -n "$acl" ]; then
  open_to_others "$b" acl
  refused "a build folder whose ACL lets another user write"
  closed "$b"
  open_to_others "$b" default
  refused "a build folder whose default ACL lets another user write in what is made there"
  closed "$b"
fi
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

# within <folder> <script>...: a folder in the build folder that the scripts or the tests write in,
# open to others, with a link in it to the user's file under a name that is written there (and, as
# root, the same link of another user in the folder closed again): each script refuses in one line
# that names the folder (as a folder to write in, or, for a folder of the build's own, as one of
# the checkout that the run reads), and the file stays.
within() {
  local folder=$1 script said code how
  shift
  # (For the folders of the build, the real build step: it refuses, or builds.)
  [ "$real_build" = yes ] && cp "$here/../scripts/build.sh" "$co/scripts/build.sh"
  for how in "${hows[@]}" other; do
    [ "$how" = other ] && [ "$(id -u)" != 0 ] && continue
    for script in "$@"; do
      printf '%s' "$keep" >"$victim"
      mkdir -p "$b/$folder"
      rm -f "$b/$folder/$planted_name"
      ln -s "$victim" "$b/$folder/$planted_name"
      if [ "$how" = other ]; then chown -h 65534 "$b/$folder/$planted_name"; else open_to_others "$b/$folder" "$how"; fi
      if [ "$how" = other ]; then
        refusal "$folder ($how)" "$script" "$b/$folder/$planted_name belongs to another user" "refusing to \(write in $b/\|run from the checkout $co:\)"
      else
        refusal "$folder ($how)" "$script" "$(open_said "$b/$folder" "$how")" "refusing to \(write in $b/\|run from the checkout $co:\)"
      fi
      closed "$b/$folder"
      [ "$(cat "$victim")" = "${keep%$'\n'}" ] || { echo "$folder ($how): $script: the planted link's target changed"; fail=1; }
      rm -f "$b/$folder/$planted_name"
    done
  done
  fake_done "$co/scripts/build.sh"
}
real_build=no
planted_name=shell_print.ps
within artefacts "test.sh" "wine-run.sh cmd.exe" "wine-own-prefix.sh probe cmd.exe" "setup.sh" "random-run.sh 1 1"
# scripts/random-run.sh removes what an earlier run of its seed kept before its test run starts:
# with the artefacts open to others and random_run there a link to a folder of the user's, it
# refuses first, and the folder's seed-1 stays.
mkdir -p "$work/victim-dir/seed-1" "$b/artefacts"
printf '%s' "$keep" >"$work/victim-dir/seed-1/kept"
ln -s "$work/victim-dir" "$b/artefacts/random_run"
chmod 777 "$b/artefacts"
refusal "random-run.sh with the artefacts open to others" "random-run.sh 1 1" "refusing to write in $b/artefacts:"
chmod 755 "$b/artefacts"
[ -f "$work/victim-dir/seed-1/kept" ] ||
  { echo "random-run.sh with the artefacts open to others: it removed the seed's folder in the folder a planted link names"; fail=1; }
rm -rf "$b/artefacts/random_run" "$work/victim-dir"
within artefacts/journeys "test.sh" "wine-run.sh cmd.exe"
planted_name=Qorvanta.exe
within journeys/draw_keep "wine-run.sh cmd.exe"
real_build=yes
planted_name=Chemistry.ttf
within fonts "build.sh"
real_build=no
within fonts "setup.sh" "wine-own-prefix.sh probe cmd.exe" "medium.sh"
planted_name=core
within isolation "isolation.sh core"
real_build=yes
planted_name=scratch-1-1
within bench "build.sh" "bench.sh"
real_build=no
# A folder the build makes that is a link to a folder of the user's own (whose names would go
# unlooked at) or no folder: each script that reads the build's folders refuses in one line that
# names it.
for made in "fonts|link" "bench|file"; do
  folder=$b/${made%|*}
  rm -rf "$folder"
  if [ "${made#*|}" = link ]; then mkdir -p "$work/victim-folder"; ln -s "$work/victim-folder" "$folder"; else : >"$folder"; fi
  for script in "build.sh" "medium.sh" "test.sh"; do
    cp "$here/../scripts/build.sh" "$co/scripts/build.sh"   # (the real one: it refuses, or builds)
    refusal "${made%|*} (a ${made#*|})" "$script" "refusing to run from the checkout $co: $folder is no folder"
  done
  rm -f "$folder"
  mkdir "$folder"
  rm -rf "$work/victim-folder"
done
fake_done "$co/scripts/build.sh"
# The program folder of the start script's prefix, as a first start left it.
touch "$b/Qorvanta.exe"
bash "$co/scripts/run.sh" >/dev/null 2>&1 </dev/null
[ -d "$b/run-prefix/drive_c/Programme/Qorvanta" ] || { echo "run.sh made no program folder"; fail=1; }
echo "a build since" >"$b/Qorvanta.exe"   # (which the next start copies)
planted_name=Qorvanta.exe.new
within run-prefix/drive_c/Programme/Qorvanta "run.sh"
planted_name=Chemistry.ttf.qvcopy
within wineprefix/drive_c/windows/Fonts "setup.sh" "test.sh"
# Set-up removes what the tests of a stopped run left in a prefix's temporary folders only once it
# has checked the prefix: with the prefix's users folder open to others and a user there a link to
# a folder of the user's own, it refuses, and the "qvf" files in that folder's Temp stay.
for prefix in wineprefix wineprefix-bench; do
  made=""
  [ -d "$b/$prefix" ] || made=yes
  mkdir -p "$b/$prefix/drive_c/users" "$work/victim-home/Temp/qvf4242_1"
  : >"$work/victim-home/Temp/qvf4242_1/a.qvz"
  ln -s "$work/victim-home" "$b/$prefix/drive_c/users/planted"
  chmod 777 "$b/$prefix/drive_c/users"
  refusal "$prefix with its users folder open to others" "setup.sh" "refusing to write in $b/$prefix:"
  chmod 755 "$b/$prefix/drive_c/users"
  [ -f "$work/victim-home/Temp/qvf4242_1/a.qvz" ] ||
    { echo "$prefix with its users folder open to others: setup.sh removed the temporary files of the folder a planted link names"; fail=1; }
  rm -f "$b/$prefix/drive_c/users/planted"
  rm -rf "$work/victim-home"
  [ -z "$made" ] || rm -rf "$b/$prefix"
done
rm -f "$b/Qorvanta.exe"

# The checkout's own folders, which the scripts and the build read: each script refuses in one
# line that names the folder.
mkdir -p "$co/tests"
for folder in "$co" "$co/scripts" "$co/tests"; do
  for how in "${hows[@]}"; do
    for script in "${scripts[@]}"; do
      cp "$here/../scripts/build.sh" "$co/scripts/build.sh"   # (the real one: it refuses, or builds)
      open_to_others "$folder" "$how"
      # (The build folder's check names the checkout itself as the folder that holds it.)
      refusal "the checkout's ${folder#"$co"} ($how)" "$script" ": $(open_said "$folder" "$how")" "refusing to \(run from the checkout $co\|write in $b\):"
      closed "$folder"
    done
  done
done
fake_done "$co/scripts/build.sh"

# Every file that the scripts run, source or read as code or data, in the checkout (a script, a
# source) or made by the build (its own files, a test program, a font), that another user may
# change, by its mode or its ACL: each script that reads it refuses in one line that names it.
# The folders that hold the checkout, up to the root, likewise: one that another user may write in
# could have the checkout swapped between two of the scripts' looks.
printf 'project(qv)\n' >"$co/CMakeLists.txt"
mkdir -p "$b/tests" "$b/fonts"
printf 'a test program' >"$b/tests/tests_core.exe"
printf 'rule cc\n' >"$b/build.ninja"
printf 'a font' >"$b/fonts/Chemistry.ttf"
touch "$b/Qorvanta.exe" "$b/install.exe"
everything=("${scripts[@]}")
for row in "$co/scripts/folders.sh|everything" "$co/CMakeLists.txt|everything" \
           "$b/build.ninja|build.sh;test.sh;wine-run.sh cmd.exe;setup.sh" \
           "$b/tests/tests_core.exe|build.sh;test.sh;wine-run.sh cmd.exe;isolation.sh core" \
           "$b/fonts/Chemistry.ttf|build.sh;setup.sh;medium.sh;wine-own-prefix.sh probe cmd.exe" \
           "$work|everything"; do
  name=${row%%|*}
  if [ "${row#*|}" = everything ]; then readers=("${everything[@]}"); else IFS=';' read -r -a readers <<<"${row#*|}"; fi
  for how in "${hows[@]}"; do
    [ "$how" = default ] && [ ! -d "$name" ] && continue
    for script in "${readers[@]}"; do
      cp "$here/../scripts/build.sh" "$co/scripts/build.sh"   # (the real one: it refuses, or builds)
      mode=$(stat -c %a "$name")
      if [ -d "$name" ]; then
        open_to_others "$name" "$how"
        expected=$(open_said "$name" "$how")
        [ "$name" = "$work" ] && [ "$how" = open ] && expected="others may write in $name (mode 777), a folder that holds it"
      elif [ "$how" = acl ]; then
        setfacl -m "u:$other:rw" "$name"
        expected="others may change $name (ACL user:"
      else
        chmod o+w "$name"
        expected="others may change $name (mode $(stat -c %a "$name"))"
      fi
      refusal "${name#"$work"/} ($how)" "$script" "$expected"
      chmod "$mode" "$name"
      [ -z "$acl" ] || setfacl -b -k "$name"
    done
  done
done
fake_done "$co/scripts/build.sh"

# A font of the build that is a link (to a file of the user's own) is refused with a word, not
# passed over: by each script that puts the build's fonts into a prefix or on a medium.
rm -f "$b/fonts/Chemistry.ttf"
printf '%s' "$keep" >"$victim"
ln -s "$victim" "$b/fonts/Chemistry.ttf"
for script in "setup.sh" "medium.sh" "wine-own-prefix.sh probe cmd.exe"; do
  rm -rf "$b/wineprefix-probe"
  refusal "a font that is a link" "$script" "refusing the font $b/fonts/Chemistry.ttf: it is a link"
done
[ "$(cat "$victim")" = "${keep%$'\n'}" ] || { echo "a font that is a link: its target changed"; fail=1; }
rm -f "$b/fonts/Chemistry.ttf" "$b/Qorvanta.exe" "$b/install.exe" "$b/tests/tests_core.exe" "$b/build.ninja" "$co/CMakeLists.txt"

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

# A prefix placed outside the checkout (QV_WINEPREFIX, run.sh's QV_RUN_PREFIX) in folders of the
# user's own, held further up by a folder others may write in: refused in one line that names it.
outside=$work/outside-prefix
mkdir -p "$outside/open/mid/own"
chmod 777 "$outside/open"
chmod 700 "$outside/open/mid" "$outside/open/mid/own"
for script in "wine-run.sh cmd.exe" "test.sh"; do
  said=$(QV_WINEPREFIX=$outside/open/mid/own/prefix timeout 60 bash $(sed "s|^|$co/scripts/|" <<<"$script") 2>&1 >/dev/null </dev/null)
  code=$?
  if [ "$code" = 0 ] || [ "$(grep -c "refusing" <<<"$said")" != 1 ] ||
     ! grep "refusing" <<<"$said" | grep -qF "others may write in $outside/open (mode 777), a folder that holds it"; then
    echo "a prefix outside the checkout in an open folder: $script: status $code, said: \"$said\""; fail=1
  fi
done
[ -e "$outside/open/mid/own/prefix" ] && { echo "a prefix outside the checkout in an open folder was made"; fail=1; }
chmod 755 "$outside/open"
rm -rf "$outside"

# A name that comes and goes while a script looks (a run beside this one removing its own files
# in the artefacts both write in) is no name another user made: the look is made again and the
# script goes on (find, the first time it is asked, names a file that is gone by then).
real_find=$(command -v find)
cat >"$bin/find" <<EOF
#!/usr/bin/env bash
if [[ " \$* " == *" -quit "* ]] && [ ! -e "$work/find-once" ]; then
  touch "$work/find-once"
  echo "$b/artefacts/random_run/seed-gone"
  exit 0
fi
exec "$real_find" "\$@"
EOF
chmod +x "$bin/find"
said=$(timeout 60 bash "$co/scripts/wine-run.sh" cmd.exe 2>&1 >/dev/null </dev/null)
code=$?
rm -f "$bin/find" "$work/find-once"
if [ "$code" != 0 ] || grep -q "refusing" <<<"$said"; then
  echo "a name gone between two looks: wine-run.sh: status $code, said: \"$said\""; fail=1
fi

[ "$fail" = 0 ] && echo "the scripts refuse a build folder that others could put names in, and write through no link"
exit "$fail"
