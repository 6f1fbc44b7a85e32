#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# check-windows-installer.sh BUILD LINUX_BUILD: the installer under Wine, in
# a Wine prefix of its own. Installed silently (/S) it puts every file of the
# zip into the per-user install folder, the Start menu's shortcut, "Open with
# vkstrt" on folders and its entry in "Apps & features"; the installed
# vkstrt.exe plays the demo headless to the same menu as Linux's vkstrt; the
# uninstaller (/S) then leaves no file and no key of it.
set -euo pipefail
build=$(realpath "${1:?usage: check-windows-installer.sh BUILD LINUX_BUILD}")
linux=$(realpath "${2:?usage: check-windows-installer.sh BUILD LINUX_BUILD}")
here=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup=$build/vkstrt-$version-setup.exe
stage=$build/zip/vkstrt-$version-win64
work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "installer: $*" >&2
  exit 1
}
wine_run() {
  "$here/scripts/wine-run.sh" "$work/prefix" "$@"
}
export WINEPREFIX=$work/prefix WINEDEBUG=-all
keys=("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\vkstrt"
  "HKCU\\Software\\Classes\\Directory\\shell\\vkstrt")

wine_run "$setup" /S
wineserver --wait
local_data=$(wine_run cmd /c echo %LOCALAPPDATA% | tr -d '\r')
folder=$(winepath -u "$local_data\\Programs\\vkstrt" 2>/dev/null)
start_menu=$(winepath -u "$(wine_run cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\vkstrt.lnk" 2>/dev/null)
[ -x "$folder/vkstrt.exe" ] || fail "nothing installed in $folder"
diff -r -x uninstall.exe "$stage" "$folder" >&2 || fail "the installed files are not the zip's"
[ -e "$start_menu" ] || fail "no Start menu shortcut at $start_menu"
for key in "${keys[@]}"; do
  wine_run reg query "$key" >/dev/null 2>&1 || fail "no registry key $key"
done

# The installed program on its demo, as Linux's vkstrt on the build's.
printf 'wait 270\nshot menu.png\nkey Esc\n' >"$work/menu.txt"
(cd "$work" && wine_run "$folder/vkstrt.exe" --video headless --drive "C=$(winepath -w "$folder/demo" 2>/dev/null)" \
  --input "$(winepath -w "$work/menu.txt" 2>/dev/null)" </dev/null >/dev/null) || fail "the installed vkstrt.exe failed"
mkdir "$work/linux" && cp -R "$linux/demo" "$work/linux/demo"
(cd "$work/linux" && "$linux/vkstrt" --video headless --drive "C=$work/linux/demo" \
  --input "$work/menu.txt" </dev/null >/dev/null)
cmp "$work/menu.png" "$work/linux/menu.png" || fail "the installed vkstrt.exe's menu differs from Linux's"

wine_run "$folder/uninstall.exe" /S
wineserver --wait
[ ! -e "$folder" ] || fail "the uninstaller left $(find "$folder" | head -5)"
[ ! -e "$start_menu" ] || fail "the uninstaller left the Start menu shortcut"
for key in "${keys[@]}"; do
  ! wine_run reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the registry key $key"
done
echo "installer: installs the zip's files, plays the demo as Linux does, uninstalls without a trace"
