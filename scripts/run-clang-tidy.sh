#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs clang-tidy with the tree's .clang-tidy over every file of a build's
# compile database: scripts/run-clang-tidy.sh BUILD [JOBS]. Exit code 0 when
# it finds nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: run-clang-tidy.sh BUILD [JOBS]}
jobs=${2:-${JOBS:-$(nproc)}}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure that build first" >&2
  exit 2
fi
if ! command -v run-clang-tidy >/dev/null; then
  echo "run-clang-tidy is missing: install Debian's clang-tidy package" >&2
  exit 2
fi
# The compile flags are g++'s; a warning option clang does not know is no
# finding. Only the tree's own files: not the generated ones in the build.
run-clang-tidy -p "$build" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  "^$root/(src|tests|tools|fuzz|bench)/"
