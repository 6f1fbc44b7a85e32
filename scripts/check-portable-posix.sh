#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that the host files named _posix.cpp call only what POSIX.1-2008
# declares: every C function their objects in BUILD call is looked up in a C
# program that includes the POSIX headers with _POSIX_C_SOURCE=200809L and
# no GNU extensions. What Linux alone has belongs in a _linux.cpp file.
# Names from libraries beside the C library (D-Bus) are not the C library's
# and are left out, as are the C library's own internal names (a leading
# underscore) and the C++ names.
#
#   scripts/check-portable-posix.sh BUILD
set -euo pipefail
build=${1:?usage: check-portable-posix.sh BUILD}
objects=("$build"/CMakeFiles/vpc_host.dir/src/platform/host/*_posix.cpp.o)
[ -e "${objects[0]}" ] || {
  echo "no host objects in $build: build it first" >&2
  exit 1
}

# Beyond POSIX.1-2008 but on every POSIX system vkstrt's host layer aims
# at (Linux, macOS, the BSDs); each with why.
allowed=(
  environ                               # POSIX defines it, no header declares it
  posix_spawn_file_actions_addchdir_np  # POSIX.1-2024's addchdir; glibc, macOS, the BSDs
)

names=$(for o in "${objects[@]}"; do nm -u "$o" | awk '{ print $2 }'; done |
  grep -vE '^(_|dbus_)' | sort -u)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo '#define _POSIX_C_SOURCE 200809L'
  for header in ctype dirent dlfcn errno fcntl locale poll pthread signal spawn stdio stdlib \
    string strings sys/stat sys/statvfs sys/time sys/types sys/wait termios time unistd; do
    echo "#include <$header.h>"
  done
  echo 'void used(void) {'
  for name in $names; do
    if printf '%s\n' "${allowed[@]}" | grep -qx "$name"; then continue; fi
    echo "  (void)&$name;"
  done
  echo '}'
} >"$work/calls.c"
if ! LC_ALL=C gcc -std=c11 -fsyntax-only -Werror "$work/calls.c" 2>"$work/errors.txt"; then
  echo "host files named _posix.cpp call what POSIX.1-2008 does not declare:" >&2
  grep -oE "'[a-z_0-9]+' undeclared" "$work/errors.txt" | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "the _posix host files call only POSIX.1-2008 ($(wc -w <<<"$names") names)"
