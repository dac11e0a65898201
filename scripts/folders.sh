# Sourced by every script that writes into the build folder (or a prefix folder of the user's
# choice): the scripts never write through a name that another user could have made. They work only
# in a folder of the user's own that nobody else may write in, held by a folder that nobody else
# may change either (or one with the sticky bit, such as /tmp, where nobody but the owner may
# rename or remove what is in it); their locks are opened read-only, and a lock or scratch file
# that is a link is refused, never followed.

# Why the folder $1 is no folder of the owner $2 (group $3) that nobody else may write in; empty
# when it is. With "held" as $4, a folder with the sticky bit may be open to others: the folders a
# run makes in it stay the run's own.
_qv_folder_unsafe() {
  local dir=$1 uid=$2 gid=$3 held=${4:-} mode owner
  mode=$(stat -c %a "$dir" 2>/dev/null) || mode=""
  if [ -L "$dir" ] || [ ! -d "$dir" ] || [ -z "$mode" ]; then
    echo "$dir is no folder"
  elif owner=$(stat -c %u "$dir") && [ "$owner" != "$uid" ] && ! { [ "$held" = held ] && [ "$owner" = 0 ]; }; then
    echo "$dir belongs to another user (uid $owner)"
  elif [ "$held" = held ] && (( 8#$mode & 8#1000 )); then
    :
  elif (( 8#$mode & 8#002 )) || { (( 8#$mode & 8#020 )) && [ "$(stat -c %g "$dir")" != "$gid" ]; }; then
    echo "others may write in $dir (mode $mode)"
  fi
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

# Checks the folder $1, when it is there, as qv_folder_check does, and what it holds: a folder
# that the scripts or the tests write in, at any depth, is only as safe as each folder in it, so
# nothing in it may belong to another user (a link planted there) and no folder in it may be open
# to others. Otherwise it says which, for the script named $2, and fails.
qv_tree_check() {
  local dir=$1 who=$2 uid gid bad why
  # (One not made yet is made later by a script that checks the folder it makes it in.)
  [ -e "$dir" ] || [ -L "$dir" ] || return 0
  qv_folder_check "$dir" "$who" || return 1
  uid=$(id -u)
  gid=$(id -g)
  bad=$(find "$dir" -xdev \( ! -user "$uid" -o -type d \( -perm -0002 -o \( -perm -0020 ! -group "$gid" \) \) \) \
    -print -quit 2>/dev/null)
  [ -z "$bad" ] && return 0
  if [ "$(stat -c %u "$bad")" != "$uid" ]; then
    why="$bad belongs to another user (uid $(stat -c %u "$bad"))"
  else
    why="others may write in $bad (mode $(stat -c %a "$bad"))"
  fi
  echo "$who: refusing to write in $dir: $why, and a name that another user made there could have this run write through it; run the scripts as the folder's owner, or in a checkout of your own that only you may write in" >&2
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
