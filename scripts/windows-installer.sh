#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# windows-installer.sh BUILD: builds BUILD/vkstrt-VERSION-setup.exe with
# NSIS (packaging/windows/vkstrt.nsi) from the zip's folder that
# windows-zip.sh left in BUILD/zip/, so that both hold the same files. The
# installer installs the files one by one and its uninstaller removes those
# one by one (the demo's folder whole), never a folder it did not make.
set -euo pipefail
build=$(realpath "${1:?usage: windows-installer.sh BUILD}")
here=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
stage=$build/zip/vkstrt-$version-win64
[ -d "$stage" ] || { echo "windows-installer: no $stage; make windows-zip first" >&2; exit 1; }
work=$build/installer
rm -rf "$work"
mkdir -p "$work"

# A name as an NSIS string takes $ doubled; a quote it cannot take.
nsis_name() {
  case $1 in *'"'* | *'`'*) echo "windows-installer: cannot install $1" >&2; exit 1 ;; esac
  local name=${1//\$/\$\$}
  printf '%s' "${name//\//\\}"
}
{
  (cd "$stage" && find . -type d | sort) | while read -r dir; do
    rel=${dir#./}
    [ "$rel" = . ] && rel=
    echo "SetOutPath \"\$INSTDIR${rel:+\\$(nsis_name "$rel")}\""
    (cd "$stage/$dir" && find . -maxdepth 1 -type f | sort) | while read -r file; do
      echo "File \"$stage/${rel:+$rel/}${file#./}\""
    done
  done
} >"$work/files.nsh"
{
  (cd "$stage" && find . -type f ! -path './demo/*' | sort) | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(nsis_name "${file#./}")\""
  done
  (cd "$stage" && find . -mindepth 1 -type d ! -path './demo' ! -path './demo/*' | sort -r) |
    while read -r dir; do
      echo "RMDir \"\$INSTDIR\\$(nsis_name "${dir#./}")\""
    done
} >"$work/unfiles.nsh"

parts=(${version//./ } 0 0 0 0)
out=$build/vkstrt-$version-setup.exe
makensis -V2 -NOCD \
  -DVERSION="$version" -DVERSION_QUAD="${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}" \
  -DSTAGE="$stage" -DOUTFILE="$out" -DFILES="$work/files.nsh" -DUNFILES="$work/unfiles.nsh" \
  -DICON="$build/resources/vkstrt.ico" -DSIZE_KB="$(du -sk "$stage" | cut -f1)" \
  "$here/packaging/windows/vkstrt.nsi" >&2
echo "$out"
