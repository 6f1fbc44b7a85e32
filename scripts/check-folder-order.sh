#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that every include inside src/ goes down the folders' order: the
# virtual PC's folders (the host layer first), the launcher's folders, the
# front-ends, the programs, each lowest first. A file may include its own folder's headers and
# those of any folder below it, never one above.
#
#   scripts/check-folder-order.sh [SRC]   (default: the project's src/)
#   scripts/check-folder-order.sh --planted
#       the check itself: a back-include planted in a scratch tree must fail
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Lowest first; a folder's rank is its place in this list. The virtual PC's
# and the launcher's folders are the build's own lists (VK_PLATFORM_FOLDERS,
# VK_LAUNCHER_FOLDERS, lowest first).
build_list() {  # NAME
  local words
  read -ra words < <(sed -n "s/^set($1 \\(.*\\))\$/\\1/p" "$root/CMakeLists.txt")
  [ ${#words[@]} -gt 0 ] || {
    echo "no set($1 ...) line in CMakeLists.txt" >&2
    exit 1
  }
  echo "${words[@]}"
}
read -ra platform < <(build_list VK_PLATFORM_FOLDERS)
read -ra launcher < <(build_list VK_LAUNCHER_FOLDERS)
[ ${#platform[@]} -gt 0 ] && [ ${#launcher[@]} -gt 0 ] || exit 1
order=("${platform[@]/#/platform/}" "${launcher[@]}" frontend frontend/window app)

check() {  # SRC
  grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "$1" |
    awk -v src="$1/" -v order="${order[*]}" '
      BEGIN { n = split(order, folders, " "); for (i = 1; i <= n; ++i) rank[folders[i]] = i }
      # The folder of a path below src/: the longest one of the order that holds it.
      function folder_of(path,   best, i) {
        best = ""
        for (i = 1; i <= n; ++i)
          if (index(path, folders[i] "/") == 1 && length(folders[i]) > length(best)) best = folders[i]
        return best
      }
      {
        colon = index($0, ":")
        file = substr($0, 1, colon - 1)
        sub("^" src, "", file)
        target = $0
        sub(/^[^"]*"/, "", target)
        sub(/".*$/, "", target)
        own = folder_of(file)
        to = folder_of(target)
        if (own != "" && to != "" && rank[to] > rank[own]) {
          print file " includes " target ": " to " lies above " own > "/dev/stderr"
          status = 1
        }
      }
      END { exit status }'
}

if [ "${1:-}" = --planted ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/base" "$scratch/menu"
  printf '#include "base/low.h"\n' >"$scratch/menu/high.cpp"
  printf '#include "menu/high.h"\n' >"$scratch/base/low.cpp"
  if check "$scratch" 2>/dev/null; then
    echo "a planted include of a higher folder passed the check" >&2
    exit 1
  fi
  echo "a planted include of a higher folder fails the check"
  exit 0
fi

src=${1:-$root/src}
check "$src"
echo "every include in $src goes down the folders' order"
