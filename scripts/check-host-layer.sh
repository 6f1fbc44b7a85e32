#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Only the host layer (src/platform/host/) includes operating-system headers;
# every other source of the program and its tools reaches the host through
# it, so that another host needs another host layer and nothing else.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# POSIX's and Windows' own headers, and the C++ one for signals.
headers='(unistd|fcntl|sys/[a-z_/]+|dlfcn|dirent|spawn|signal|time|termios|poll|pthread|sched|pwd|grp|netdb|netinet/[a-z_]+|arpa/[a-z_]+|syslog|utime|ftw|glob|libgen|windows|winbase|shobjidl|io|direct|process|dbus/dbus)\.h|csignal'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*<(${headers})>"
# Left as they are, each for its reason; an entry that is no longer needed
# fails the check too, so that the list only shrinks.
allowed=(
)
hits=$(cd "$root" && grep -rnE "$pattern" --include='*.h' --include='*.cpp' src tools |
  grep -v '^src/platform/host/')
status=0
for file in "${allowed[@]}"; do
  if ! printf '%s\n' "$hits" | grep -q "^${file}:"; then
    echo "$file includes no operating-system header now: take it off the list"
    status=1
  fi
  hits=$(printf '%s\n' "$hits" | grep -v "^${file}:")
done
hits=$(printf '%s\n' "$hits" | sed '/^$/d')
if [ -n "$hits" ]; then
  echo "Operating-system headers outside src/platform/host/:"
  echo "$hits"
  status=1
fi
[ "$status" -eq 0 ] && echo "host layer: clean"
exit "$status"
