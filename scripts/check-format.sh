#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The sources follow the project's .clang-format.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench fuzz -name '*.cpp' -o -name '*.h')
out=$(printf '%s\n' $files | xargs clang-format --dry-run 2>&1 | grep 'warning:' | cut -d: -f1 | sort -u)
if [ -n "$out" ]; then
  echo "Not formatted as .clang-format says (run clang-format -i on them):"
  echo "$out"
  exit 1
fi
echo "format: clean"
