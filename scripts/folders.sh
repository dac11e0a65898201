# Sourced by every script that writes into the build folder (or a prefix folder of the user's
# choice): the scripts never write through a name that another user could have made. They work only
# in a folder of the user's own that nobody else may write in, held by a folder that nobody else
# may change either (or one with the sticky bit, such as /tmp, where nobody but the owner may
# rename or remove what is in it); their locks are opened read-only, and a lock or scratch file
# that is a link is refused, never followed.

# Who else may write in the files and folders named on standard input (one a line, as find
# prints them) by their ACLs: the first whose ACL lets a user other than $1 or a group other than
# $2 write in it, or gives such an entry to the names made in it (a default entry), as
# "<name> (ACL <entry>)"; empty when none does. Without getfacl (package acl) a name with an ACL at
# all is named, since who it lets write cannot be read.
_qv_acl_open() {
  local uid=$1 gid=$2
  if ! command -v getfacl >/dev/null; then
    tr '\n' '\0' | _qv_acl_unread
    return 0
  fi
  tr '\n' '\0' | xargs -0 -r getfacl -pnE --skip-base -- 2>/dev/null | _qv_acl_scan "$uid" "$gid"
}

# The same for everything in the folders and files given (at any depth, no link followed), in one
# pass of getfacl over the names that have an ACL beyond their mode.
#   _qv_acl_tree_open <uid> <gid> <name>...
_qv_acl_tree_open() {
  local uid=$1 gid=$2
  shift 2
  [ $# -gt 0 ] || return 0
  if ! command -v getfacl >/dev/null; then
    find "$@" -xdev -print0 2>/dev/null | _qv_acl_unread
    return 0
  fi
  getfacl -R -P -pnE --skip-base -- "$@" 2>/dev/null | _qv_acl_scan "$uid" "$gid"
}

# (Without getfacl: the first of the NUL-separated names on standard input that has an ACL.)
_qv_acl_unread() {
  local name
  while IFS= read -r -d '' name; do
    [[ $(ls -ld -- "$name" 2>/dev/null) == ??????????+* ]] || continue
    echo "$name (an ACL, whose entries cannot be read without getfacl: scripts/setup.sh packages installs it)"
    return 0
  done
  return 0
}

# Reads getfacl's output (-pnE) on standard input: the first name whose ACL lets a user other than
# $1 or a group other than $2 write, by an entry or by a default entry, as "<name> (ACL <entry>)".
_qv_acl_scan() {
  awk -v uid="$1" -v gid="$2" '
    function done_file() {
      for (d = 0; d < 2; d++)
        if (open[d] != "" && (mask[d] == "" || index(mask[d], "w"))) { print file " (ACL " open[d] ")"; found = 1; exit }
    }
    /^# file: / { done_file(); file = substr($0, 9); open[0] = open[1] = mask[0] = mask[1] = ""; next }
    /^#/ || !NF { next }
    {
      n = split($0, f, ":"); d = 0; i = 1
      if (f[1] == "default") { d = 1; i = 2 }
      type = f[i]; who = f[i + 1]; perm = f[i + 2]
      if (type == "mask") { mask[d] = perm; next }
      if (who == "" || !index(perm, "w")) next
      if ((type == "user" && who == uid) || (type == "group" && who == gid)) next
      if (open[d] == "") open[d] = $0
    }
    END { if (!found) done_file() }'
}

# How a name that others may change is told: "others may write in <folder> (<how>)" for a
# folder, "others may change <file> (<how>)" for a file; $1 is "<name> (<how>)".
_qv_open_said() {
  local name=${1% (*}
  if [ -d "$name" ] && [ ! -L "$name" ]; then echo "others may write in $1"; else echo "others may change $1"; fi
}

# Why the folder $1 is no folder of the owner $2 (group $3) that nobody else may write in, by its
# mode or its ACL; empty when it is. With "held" as $4, a folder with the sticky bit may be open to
# others: the folders a run makes in it stay the run's own.
_qv_folder_unsafe() {
  local dir=$1 uid=$2 gid=$3 held=${4:-} mode owner acl
  mode=$(stat -c %a "$dir" 2>/dev/null) || mode=""
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ -z "$mode" ]; then
    echo "$dir is no folder"
  elif owner=$(stat -c %u "$dir") && [ "$owner" != "$uid" ] && ! { [ "$held" = held ] && [ "$owner" = 0 ]; }; then
    echo "$dir belongs to another user (uid $owner)"
  elif [ "$held" = held ] && (( 8#$mode & 8#1000 )); then
    :
  elif (( 8#$mode & 8#002 )) || { (( 8#$mode & 8#020 )) && [ "$(stat -c %g "$dir")" != "$gid" ]; }; then
    echo "others may write in $dir (mode $mode)"
  elif acl=$(_qv_acl_open "$uid" "$gid" <<<"$dir") && [ -n "$acl" ]; then
    echo "others may write in $acl"
  fi
}

# Why a folder that holds the folder $1, up to the root, is unsafe for the owner $2 (group $3):
# the first that belongs to a user other than root or the owner, or that others may write in by
# its mode or its ACL (one with the sticky bit aside, such as /tmp, where nobody else may rename
# or remove what the owner has in it); empty when none is. Another user who may change one of them
# could put a checkout of theirs in this one's place between two looks of a script.
_qv_parents_unsafe() {
  local dir=$1 uid=$2 gid=$3 parents=() name owner group mode acl unmapped
  unmapped=$(_qv_unmapped_owner)
  while [ "$dir" != / ] && [ -n "$dir" ]; do
    dir=$(dirname "$dir")
    parents+=("$dir")
  done
  [ ${#parents[@]} -gt 0 ] || return 0
  # (One look at them all: their owners and modes, then their ACLs.)
  while IFS='|' read -r owner group mode name; do
    if [ "$owner" != "$uid" ] && [ "$owner" != 0 ] && [ "$owner" != "$unmapped" ]; then
      echo "$name belongs to another user (uid $owner), a folder that holds it"; return 0
    elif (( 8#$mode & 8#1000 )); then
      :
    elif (( 8#$mode & 8#002 )) || { (( 8#$mode & 8#020 )) && [ "$group" != "$gid" ]; }; then
      echo "others may write in $name (mode $mode), a folder that holds it"; return 0
    fi
  done < <(stat -L -c '%u|%g|%a|%n' -- "${parents[@]}" 2>/dev/null)
  acl=$(for name in "${parents[@]}"; do
          (( 8#$(stat -L -c %a "$name" 2>/dev/null || echo 0) & 8#1000 )) || echo "$name"
        done | _qv_acl_open "$uid" "$gid")
  [ -z "$acl" ] || echo "others may write in $acl, a folder that holds it"
}

# In a user namespace that maps only some users (the one a run of a plain user enters for its
# small disk), a file of a user not mapped there, root's among them, shows as the overflow uid:
# that uid, which the holding folders may show (the same look before the run entered the
# namespace saw their true owners); empty where every user is mapped, and in a namespace the run
# did not make itself (a run started in one from the outset), where nobody looked at the true
# owners and such a folder may be another user's.
_qv_unmapped_owner() {
  [ "${QV_SMALL_DISK_WAY:-}" = userns ] && [ -n "${QV_SMALL_DISK_RUN:-}" ] &&
    [ "$QV_SMALL_DISK_RUN" = "$(readlink /proc/self/ns/mnt)" ] || return 0
  awk 'NR == 1 && NF == 3 && $1 == 0 && $2 == 0 && $3 == 4294967295 { full = 1 } NR > 1 { full = 0 }
       END { exit full ? 0 : 1 }' /proc/self/uid_map 2>/dev/null && return 0
  cat /proc/sys/kernel/overflowuid 2>/dev/null || echo 65534
}

# Checks the folder $1 that a script is to write in (and, when it is not made yet, the folder that
# is to hold it): it must be a folder of this user that nobody else may write in, held by a folder
# that nobody else may change. Otherwise it says why in one line, for the script named $2, and fails.
qv_folder_check() {
  local dir=$1 who=$2 uid gid why=""
  uid=$(id -u)
  gid=$(id -g)
  if [ -e "$dir" ] || [ -L "$dir" ]; then
    why=$(_qv_folder_unsafe "$dir" "$uid" "$gid")
  fi
  [ -n "$why" ] || why=$(_qv_folder_unsafe "$(dirname "$dir")" "$uid" "$gid" held)
  [ -z "$why" ] && return 0
  echo "$who: refusing to write in $dir: $why, and a name that another user made there could have this run write through it; run the scripts as the folder's owner, or in a checkout of your own that only you may write in" >&2
  return 1
}

# Checks every folder that holds the folder $1, up to the root, as the checkout's are checked: each
# is root's or the user's and nobody else may write in it (a sticky folder aside). For a folder the
# scripts write in outside the checkout (a prefix placed elsewhere): one that another user may
# change could have that folder swapped between two looks of a script. Otherwise it says why in
# one line, for the script named $2, and fails.
qv_holders_check() {
  local dir=$1 who=$2 why
  why=$(_qv_parents_unsafe "$dir" "$(id -u)" "$(id -g)")
  [ -z "$why" ] && return 0
  echo "$who: refusing to write in $dir: $why, and another user could put a folder of theirs in its place; run the scripts with a folder of your own that only you may write in" >&2
  return 1
}

# Why something in the folder $1 (at any depth) is unsafe for the owner $2 (group $3): the first
# name in it that belongs to another user (a link planted there), or the first file or folder in
# it that others may write, by its mode or its ACL (a default entry too); empty when nothing is.
# With $4, what is in the folder less the name $4 in it (the folder itself is the caller's to look
# at).
_qv_tree_unsafe() {
  local dir=$1 uid=$2 gid=$3 names=("$1")
  if [ -n "${4:-}" ]; then
    names=()
    mapfile -d '' -t names < <(find "$dir" -mindepth 1 -maxdepth 1 ! -path "$4" -print0 2>/dev/null)
  fi
  _qv_names_unsafe "$uid" "$gid" "${names[@]}"
}

# The same for the files and folders given (<uid> <gid> <name>...), at any depth, in one find over
# them all and one pass of getfacl over what has an ACL. (Links, whose own mode says nothing,
# aside.)
_qv_names_unsafe() {
  local uid=$1 gid=$2 bad owner="" look
  shift 2
  [ $# -gt 0 ] || return 0
  # (A name that went between find's look and the next, as a run beside this one removes its own
  # files in a folder both write in, is no name at all: find looks again.)
  for look in 1 2 3 4 5; do
    bad=$(find "$@" -xdev \( ! -user "$uid" -o ! -type l \( -perm -0002 -o \( -perm -0020 ! -group "$gid" \) \) \) \
      -print -quit 2>/dev/null)
    [ -z "$bad" ] && break
    owner=$(stat -c %u -- "$bad" 2>/dev/null) && break
  done
  if [ -n "$bad" ] && [ "$owner" != "$uid" ]; then
    echo "$bad belongs to another user (uid ${owner:-unknown: it came and went five times})"
  elif [ -n "$bad" ]; then
    _qv_open_said "$bad (mode $(stat -c %a "$bad"))"
  else
    bad=$(_qv_acl_tree_open "$uid" "$gid" "$@")
    [ -z "$bad" ] || _qv_open_said "$bad"
  fi
}

# Checks the folder $1, when it is there, as qv_folder_check does, and what it holds: a folder
# that the scripts or the tests write in, at any depth, is only as safe as each folder in it, so
# nothing in it may belong to another user (a link planted there) and no folder in it may be open
# to others, by mode or ACL. Otherwise it says which, for the script named $2, and fails.
qv_tree_check() {
  local dir=$1 who=$2 why
  # (One not made yet is made later by a script that checks the folder it makes it in.)
  [ -e "$dir" ] || [ -L "$dir" ] || return 0
  qv_folder_check "$dir" "$who" || return 1
  why=$(_qv_tree_unsafe "$dir" "$(id -u)" "$(id -g)")
  [ -z "$why" ] && return 0
  echo "$who: refusing to write in $dir: $why, and a name that another user made there could have this run write through it; run the scripts as the folder's owner, or in a checkout of your own that only you may write in" >&2
  return 1
}

# The folders in the build folder that the build writes and the runs read as code or data (the
# programs' objects, the test programs and their data, the benchmarks, the fonts).
qv_build_made="CMakeFiles tests bench fonts bin lib googletest"

# Checks the checkout $1 that the scripts run from and the build reads (its scripts, tests and
# sources, and what the build made of them), for the script named $2: every folder that holds it,
# up to the root, is root's or the user's and nobody else may write in it; it and every file and
# folder in it are the user's own and nobody else may write them, by mode or ACL; nothing in it
# belongs to another user. In the build folder, which the scripts check where they write, the same
# holds for the build's own files (build.ninja, the cache, the programs) and the folders it makes
# (qv_build_made). Otherwise it says which in one line and fails: a script, a source or a test
# program that another user could change would run as this user.
qv_checkout_check() {
  local top=$1 who=$2 uid gid why made
  uid=$(id -u)
  gid=$(id -g)
  why=$(_qv_parents_unsafe "$top" "$uid" "$gid")
  [ -n "$why" ] || why=$(_qv_folder_unsafe "$top" "$uid" "$gid")
  [ -n "$why" ] || why=$(_qv_tree_unsafe "$top" "$uid" "$gid" "$top/build")
  [ -n "$why" ] || why=$(_qv_build_unsafe "$top/build" "$uid" "$gid")
  [ -z "$why" ] && return 0
  echo "$who: refusing to run from the checkout $top: $why, and another user could change what this run reads and runs; run the scripts in a checkout of your own that only you may write in" >&2
  return 1
}

# Why a file of the build folder $1 itself or a name in the folders the build makes there is
# unsafe for the owner $2 (group $3), as _qv_tree_unsafe says it, or "<folder> is no folder" for
# a folder the build makes that is a link (whose target would go unlooked at) or no folder; empty
# when none is, and when the build folder is not there yet.
_qv_build_unsafe() {
  local b=$1 uid=$2 gid=$3 made names=()
  [ -d "$b" ] && [ ! -L "$b" ] || return 0
  mapfile -d '' -t names < <(find "$b" -mindepth 1 -maxdepth 1 ! -type d -print0 2>/dev/null)
  for made in $qv_build_made; do
    [ -e "$b/$made" ] || [ -L "$b/$made" ] || continue
    if [ -L "$b/$made" ] || [ ! -d "$b/$made" ]; then
      echo "$b/$made is no folder"
      return 0
    fi
    names+=("$b/$made")
  done
  _qv_names_unsafe "$uid" "$gid" "${names[@]}"
}

# Refuses the font $1 that a script is to put in a prefix or on a medium, for the script named
# $2, when it is a link (which could name a file of anyone's) or no plain file: says so in one
# line and fails.
qv_font_check() {
  [ -f "$1" ] && [ ! -L "$1" ] && return 0
  echo "$2: refusing the font $1: it is $( [ -L "$1" ] && echo "a link (to $(readlink "$1"))" || echo "no plain file"), not a font that the build made" >&2
  return 1
}

# Makes the lock file $1 unless it is there (and the folder that holds it, in a fresh checkout), and
# fails, saying why, when it is a link or no plain file of this user. A lock is opened read-only
# (<"$1"), so that it is never written.
qv_lock_ready() {
  local lock=$1
  mkdir -p "$(dirname "$lock")" || return 1
  # (With noclobber the shell creates the name exclusively: a link in its place is not followed.)
  [ -e "$lock" ] || [ -L "$lock" ] || ( set -C; : >"$lock" ) 2>/dev/null || true
  if [ -L "$lock" ] || [ ! -f "$lock" ] || [ ! -O "$lock" ]; then
    echo "${2:-setup}: refusing the lock $lock: it is $( [ -L "$lock" ] && echo "a link (to $(readlink "$lock"))" || echo "no plain file of this user"), not a file of the scripts' own" >&2
    return 1
  fi
}

# Writes its input into the scratch file $1 of the scripts' own, made anew: a link in its place
# is removed, never written through.
qv_scratch() {
  rm -f "$1" && ( set -C; cat >"$1" )
}
