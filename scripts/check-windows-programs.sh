#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check-windows-programs.sh BUILD: the Windows programs as Windows shows
# them. vkstrt.exe is a windowed program (no console window on a double
# click) with its icon; the tools are console programs; every program has
# its version information and its manifest. Started under Wine from a
# console, vkstrt.exe answers there (its version, its exit code), and its
# --help names no Linux path.
set -euo pipefail
build=$(realpath "${1:?usage: check-windows-programs.sh BUILD}")
here=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
status=0
fail() {
  echo "windows programs: $*" >&2
  status=1
}

subsystem() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*(\(.*\))$/\1/p'
}
# The resource types, by number: 3 an icon, 14 its group, 16 the version
# information, 24 the manifest.
resource_types() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n '/The .rsrc Resource Directory/,$p' |
    sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' |
    while read -r id; do printf '%d ' "0x$id"; done
}

check() {  # PROGRAM SUBSYSTEM TYPES...
  local program=$build/$1 want=$2
  shift 2
  [ "$(subsystem "$program")" = "$want" ] || fail "$program: subsystem $(subsystem "$program"), not $want"
  local types
  types=" $(resource_types "$program")"
  for type in "$@"; do
    [[ $types == *" $type "* ]] || fail "$program: no resource of type $type (has:$types)"
  done
  strings -n 3 -el "$program" | grep -qx "$version" || fail "$program: no version $version in its resources"
}
check vkstrt.exe "Windows GUI" 3 14 16 24
for tool in vkcheck vkconv vkfont; do
  check "tools/$tool/$tool.exe" "Windows CUI" 16 24
done

wine_run() {
  "$here/scripts/wine-run.sh" "$build/wine" "$@"
}
# From a console: what it writes reaches the console's output, and the
# exit code the command interpreter.
answer=$(cd "$build" && wine_run cmd /c "vkstrt.exe --version & echo exit %errorlevel%" | tr -d '\r')
[ "$answer" = "vkstrt $version"$'\n'"exit 0" ] || fail "vkstrt.exe --version from cmd.exe said: $answer"
answer=$(cd "$build" && wine_run cmd /c "vkstrt.exe --no-such-option 2>&1 & echo exit %errorlevel%" |
  tr -d '\r' || true)
[[ $answer == *"exit 2" ]] || fail "a wrong option did not end with exit code 2 in cmd.exe: $answer"
# Its help speaks of Windows.
help=$(wine_run "$build/vkstrt.exe" --help | tr -d '\r')
if linux=$(grep -nE '~/|/usr/|\$XDG|\.config|DISPLAY|bubblewrap|Linux' <<<"$help"); then
  fail "vkstrt.exe --help names Linux's ways: $linux"
fi
grep -q '%APPDATA%\\vkstrt\\vkstrt.conf' <<<"$help" || fail "vkstrt.exe --help names no %APPDATA% file"
[ "$status" -eq 0 ] && echo "windows programs: subsystems, icon, versions, manifests, console and help as they should be"
exit "$status"
