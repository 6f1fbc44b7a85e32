#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check-man-pages.sh BUILD: each program's man page names the same long
# options as its --help, and man reads every page without a warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: check-man-pages.sh BUILD}
status=0

options() { grep -oE -- '--[a-z][a-z0-9-]*' | sort -u; }

for entry in vkstrt:6:vkstrt vkcheck:1:tools/vkcheck/vkcheck vkfont:1:tools/vkfont/vkfont \
  vkconv:1:tools/vkconv/vkconv; do
  IFS=: read -r name section program <<<"$entry"
  # A page whose options the build puts in is checked as built.
  page=$build/man/$name.$section.scd
  [ -e "$page" ] || page=$root/packaging/man/$name.$section.scd
  if ! diff <("$build/$program" --help | options) <(options <"$page") >/dev/null; then
    echo "$name: the options of --help (<) and of $name.$section.scd (>) differ:" >&2
    diff <("$build/$program" --help | options) <(options <"$page") >&2 || true
    status=1
  fi
done
for page in "$build"/man/*.[16]; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$(basename "$page"): $warnings" >&2
    status=1
  fi
done
exit "$status"
