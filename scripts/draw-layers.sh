#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Redraws docs/layers.svg from docs/layers.dot, after checking that the
# picture's edges between launcher modules and between the virtual PC's
# folders are the links of the vk_module(...) and vk_device_folder(...) lines
# of the top CMakeLists.txt, so that the picture cannot drift from the build.
# Needs Graphviz's dot (apt-get install graphviz); only to redraw.
#
#   scripts/draw-layers.sh           check, then redraw
#   scripts/draw-layers.sh --check   check only (a CTest test)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dot_file="$root/docs/layers.dot"
svg_file="$root/docs/layers.svg"

# "library dependency PUBLIC|PRIVATE|DEVICE", one link a line, from the
# build: a module's links, and a device folder's links to other folders.
from_cmake() {
  tr '\n' ' ' <"$root/CMakeLists.txt" |
    grep -oE 'vk_(module|device_folder)\([^)]*\)' | grep -vE '^vk_(module|device_folder)\(name' |
    awk '{
      device = $0 ~ /^vk_device_folder/
      gsub(/^vk_(module|device_folder)\(|\)$/, "")
      name = device ? "vpc_" $1 : $1; mode = ""
      for (i = 2; i <= NF; ++i) {
        if ($i ~ /^(FILES|ALSO_EXPOSE|PUBLIC|PRIVATE|DEPS)$/) { mode = $i; continue }
        if (mode == "PUBLIC" || mode == "PRIVATE") print name, $i, mode
        if (mode == "DEPS" && $i ~ /^vpc_/) print name, $i, "DEVICE"
      }
    }' | sort
}

# The same from the picture's edges that carry a class.
from_picture() {
  sed -nE 's/^[[:space:]]*([a-z_]+) -> ([a-z_]+) \[class=(public|private|device).*/\1 \2 \3/p' \
    "$dot_file" | awk '{ print $1, $2, toupper($3) }' | sort
}

if ! diff <(from_cmake) <(from_picture) >/dev/null; then
  echo "docs/layers.dot does not show the links of CMakeLists.txt's vk_module and" \
    "vk_device_folder lines:" >&2
  diff <(from_cmake) <(from_picture) | sed -n 's/^< /  missing: /p; s/^> /  not in the build: /p' >&2
  exit 1
fi
if [ "${1:-}" = --check ]; then
  echo "docs/layers.dot shows the build's module and device folder links"
  exit 0
fi
command -v dot >/dev/null || { echo "dot is not installed (apt-get install graphviz)" >&2; exit 1; }
dot -Tsvg "$dot_file" -o "$svg_file"
echo "drew docs/layers.svg"
