# Sourced by every script that writes into the build folder (or a prefix folder of the user's
# choice): the scripts never write through a name that another user could have made. They work only
# in a folder of the user's own that nobody else may write in, held by a folder that nobody else
# may change either (or one with the sticky bit, such as /tmp, where nobody but the owner may
# rename or remove what is in it); their locks are opened read-only, and a lock or scratch file
# that is a link is refused, never followed.

# Who else may write in the folders named on standard input (one a line, as find prints them) by
# their ACLs: the first folder whose ACL lets a user other than $1 or a group other than $2 write
# in it, or gives such an entry to the names made in it (a default entry), as "<folder> (ACL
# <entry>)"; empty when none does. Without getfacl (package acl) a folder with an ACL at all is
# named, since who it lets write cannot be read.
_qv_acl_open() {
  local uid=$1 gid=$2
  if ! command -v getfacl >/dev/null; then
    local dir
    while IFS= read -r dir; do
      [[ $(ls -ld -- "$dir" 2>/dev/null) == ??????????+* ]] || continue
      echo "$dir (an ACL, whose entries cannot be read without getfacl: scripts/setup.sh packages installs it)"
      return 0
    done
    return 0
  fi
  tr '\n' '\0' | xargs -0 -r getfacl -pnE --skip-base -- 2>/dev/null | awk -v uid="$uid" -v gid="$gid" '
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

# Why something in the folder $1 (at any depth; not in the folder $4 when given) is unsafe for the
# owner $2 (group $3): the first name in it that belongs to another user (a link planted there), or
# the first folder in it that others may write in, by its mode or its ACL; empty when nothing is.
_qv_tree_unsafe() {
  local dir=$1 uid=$2 gid=$3 prune=() bad
  [ -n "${4:-}" ] && prune=(-path "$4" -prune -o)
  bad=$(find "$dir" -xdev "${prune[@]}" \( ! -user "$uid" -o -type d \( -perm -0002 -o \( -perm -0020 ! -group "$gid" \) \) \) \
    -print -quit 2>/dev/null)
  if [ -n "$bad" ] && [ "$(stat -c %u "$bad")" != "$uid" ]; then
    echo "$bad belongs to another user (uid $(stat -c %u "$bad"))"
  elif [ -n "$bad" ]; then
    echo "others may write in $bad (mode $(stat -c %a "$bad"))"
  else
    bad=$(find "$dir" -xdev "${prune[@]}" -type d -print 2>/dev/null | _qv_acl_open "$uid" "$gid")
    [ -z "$bad" ] || echo "others may write in $bad"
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

# Checks the checkout $1 that the scripts run from and the build reads (its scripts, tests and
# sources), for the script named $2: it and every folder in it are the user's own and nobody else
# may write in them, by mode or ACL, and nothing in it belongs to another user (the build folder,
# which the scripts check where they write, aside). Otherwise it says which in one line and fails:
# a script or a source that another user could change would run as this user.
qv_checkout_check() {
  local top=$1 who=$2 why
  why=$(_qv_folder_unsafe "$top" "$(id -u)" "$(id -g)")
  [ -n "$why" ] || why=$(_qv_tree_unsafe "$top" "$(id -u)" "$(id -g)" "$top/build")
  [ -z "$why" ] && return 0
  echo "$who: refusing to run from the checkout $top: $why, and another user could change what this run reads and runs; run the scripts in a checkout of your own that only you may write in" >&2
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
