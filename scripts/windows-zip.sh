#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# windows-zip.sh BUILD: packs the Windows build in BUILD into
# BUILD/vkstrt-VERSION-win64.zip: the programs (stripped), the window DLL and SDL2.dll
# (each program's only DLL that Windows does not have), the demo folder,
# the docs, the licences and a README.txt with CR LF line ends. Fails when a
# program needs a DLL that is neither Windows' own nor in the zip, or links
# in a library whose licence text the zip does not hold.
set -euo pipefail
build=$(realpath "${1:?usage: windows-zip.sh BUILD}")
here=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=vkstrt-$version-win64
stage=$build/zip/$name
rm -rf "$build/zip" "$build/$name.zip"
mkdir -p "$stage/docs"

cp "$build/vkstrt.exe" "$build/vkstrt-window.dll" "$build/SDL2.dll" \
  "$build/tools/vkcheck/vkcheck.exe" "$build/tools/vkfont/vkfont.exe" \
  "$build/tools/vkconv/vkconv.exe" "$stage/"
cp -r "$build/demo" "$stage/demo"
cp "$here"/docs/*.md "$here"/docs/*.svg "$stage/docs/"
sed 's/$/\r/' "$here/scripts/windows-readme.txt" >"$stage/README.txt"

# The licences: vkstrt's own, and those of what it bundles (SDL2.dll) or
# links in statically (zlib, libpng, giflib, GCC's C++ and support
# libraries, MinGW-w64's winpthreads), from the sources the build used.
mkdir -p "$stage/licences"
deps=$build/deps/src
licence() {  # FROM NAME
  [ -f "$1" ] || { echo "windows-zip: no licence text $1" >&2; exit 1; }
  sed 's/$/\r/' "$1" >"$stage/licences/$2.txt"
}
licence "$here/COPYING" vkstrt-GPL-2.0-or-later
# And the licence under the name every source distribution gives it.
sed 's/$/\r/' "$here/COPYING" >"$stage/COPYING.txt"
licence "$(ls "$deps"/libsdl2/*/LICENSE.txt)" SDL2
licence "$(ls "$deps"/zlib/*/LICENSE)" zlib
licence "$(ls "$deps"/libpng1.6/*/LICENSE)" libpng
licence "$(ls "$deps"/giflib/*/COPYING)" giflib
licence /usr/share/doc/gcc-mingw-w64-base/copyright gcc-runtime-libraries
licence /usr/share/doc/mingw-w64-common/copyright mingw-w64-runtime

# What each shipped file links in, from its linker map (cmake/
# windows_resources.cmake): every library but the project's own must have
# its licence text above.
licence_of() {  # ARCHIVE: the licence file that covers it, or nothing
  case $1 in
    */libgcc.a | */libgcc_eh.a | */libstdc++.a | */libssp*.a | */libquadmath.a) echo gcc-runtime-libraries ;;
    /usr/x86_64-w64-mingw32/lib/* | /usr/lib/gcc/x86_64-w64-mingw32/*/../../../../x86_64-w64-mingw32/lib/*)
      echo mingw-w64-runtime ;;
    *deps/prefix/lib/libSDL2*.a) echo SDL2 ;;
    *deps/prefix/lib/libpng*.a) echo libpng ;;
    *deps/prefix/lib/libz.a) echo zlib ;;
    *deps/prefix/lib/libgif.a) echo giflib ;;
    *deps/*) ;;
    /*) [[ $1 == "$build"/* ]] && echo vkstrt-GPL-2.0-or-later ;;
    *) echo vkstrt-GPL-2.0-or-later ;;  # the build's own, relative to it
  esac
}
for map in "$build/vkstrt.map" "$build/vkstrt_window.map" "$build"/tools/*/vkcheck.map \
  "$build"/tools/*/vkconv.map "$build"/tools/*/vkfont.map "$build"/tools/*/demo-hello.map; do
  [ -f "$map" ] || { echo "windows-zip: no linker map $map" >&2; exit 1; }
  while read -r archive; do
    text=$(licence_of "$archive")
    if [ -z "$text" ] || [ ! -f "$stage/licences/$text.txt" ]; then
      echo "windows-zip: $(basename "$map" .map) links $archive, whose licence the zip lacks" >&2
      exit 1
    fi
  done < <(sed -n 's/^\([^ (]*\.a\)(.*/\1/p' "$map" | sort -u)
done

# Windows' own DLLs, which every installation has.
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|imm32|winmm|version|setupapi|msvcrt|ntdll|cfgmgr32|uuid|comdlg32|winspool)\.dll$'
status=0
for program in "$stage"/*.exe "$stage"/*.dll "$stage"/demo/BIN/*; do
  case $(head -c2 "$program") in MZ) ;; *) continue ;; esac
  while read -r dll; do
    lower=${dll,,}
    if ! [[ $lower =~ $system ]] && [ ! -f "$stage/$dll" ] && [ "$lower" != vkstrt.exe ]; then
      echo "windows-zip: $(basename "$program") needs $dll, which is not in the zip" >&2
      status=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
[ "$status" -eq 0 ] || exit 1
# Without their debug information, which is nine tenths of their size.
for program in "$stage"/*.exe "$stage"/*.dll "$stage"/demo/BIN/*; do
  case $(head -c2 "$program") in MZ) x86_64-w64-mingw32-strip "$program" ;; esac
done

(cd "$build/zip" && zip -qr -X "$build/$name.zip" "$name")
echo "$build/$name.zip"
