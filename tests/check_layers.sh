#!/usr/bin/env bash
# The folders stand in layers, bottom to top: core, model, render, files, canvas, shell. A file of
# a folder (or of its subfolders, or of the folder's tests in tests/<folder>/) includes headers of
# its own folder and the folders below it only; tests may also include tests/support/ and fixtures
# of the test folders at or below their own. The installer includes none of them. Prints each file
# and include that breaks the rule and fails. Inside canvas/ only the window module and the pointer
# input include the canvas window's header.
set -u
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top" || exit 2
layers=(core model render files canvas shell)
rank() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}
fail=0
check() {   # file, its layer rank (-1: shares nothing with the program), whether a test
  local file=$1 own=$2 test=$3 line inc folder r
  while IFS= read -r line; do
    inc=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$line")
    [ -n "$inc" ] || continue
    folder=${inc%%/*}
    [ "$folder" != "$inc" ] || continue   # a header beside the file
    if [ "$folder" = tests ]; then
      folder=${inc#tests/}; folder=${folder%%/*}
      if [ "$test" = 1 ] && [ "$folder" = support ]; then continue; fi
      if [ "$test" = 0 ]; then
        echo "$file: includes \"$inc\" (program code includes no test header)"; fail=1; continue
      fi
    fi
    r=$(rank "$folder")
    [ "$r" -ge 0 ] || continue            # not one of the layers (installer/, resources/ ...)
    if [ "$own" -lt 0 ] || [ "$r" -gt "$own" ]; then
      echo "$file: includes \"$inc\" of a higher layer"; fail=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
}
for layer in "${layers[@]}"; do
  r=$(rank "$layer")
  for dir in "$layer" "tests/$layer"; do
    [ -d "$dir" ] || continue
    test=0; [ "${dir%%/*}" = tests ] && test=1
    while IFS= read -r f; do check "$f" "$r" "$test"; done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
  done
done
# tests/support: its library stands on core/, its header-only drawing fixtures on model/.
while IFS= read -r f; do check "$f" "$(rank core)" 1; done < <(find tests/support -type f -name '*.cpp' | sort)
while IFS= read -r f; do check "$f" "$(rank model)" 1; done < <(find tests/support -type f -name '*.h' | sort)
for dir in installer tests/installer; do
  [ -d "$dir" ] || continue
  while IFS= read -r f; do check "$f" -1 1; done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done
# Inside canvas/ the tools stand on the canvas context (canvas/canvas_context.h), not on the
# window: only the window module itself and the pointer input, which the window procedure hands
# its messages to, include the window's header.
while IFS= read -r f; do
  case "$f" in canvas/canvas_window.*|canvas/pointer_dispatch.*) continue ;; esac
  if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"canvas/canvas_window\.h"' "$f"; then
    echo "$f: includes \"canvas/canvas_window.h\" (the canvas tools use canvas/canvas_context.h)"; fail=1
  fi
done < <(find canvas -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
[ "$fail" = 0 ] && echo "layers: every include points down"
exit "$fail"
