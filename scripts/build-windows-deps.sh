#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# build-windows-deps.sh BUILD: builds the libraries of the Windows build with
# the MinGW-w64 toolchain into BUILD/deps/prefix, once: a library already
# there is skipped. SDL2, libpng, zlib and giflib are Debian's own source packages
# (the versions the Linux build uses), fetched with apt-get source through a
# source list and state of BUILD/deps's own, so that the machine's apt
# configuration stays as it is; googletest is the source that libgtest-dev
# ships in /usr/src/googletest. SDL2 is a DLL (the zip ships SDL2.dll);
# libpng, zlib, giflib and googletest are static.
set -euo pipefail
build=$(realpath -m "${1:?usage: build-windows-deps.sh BUILD}")
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
deps=$build/deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
host=x86_64-w64-mingw32
mkdir -p "$prefix" "$deps/src"

log() { echo "build-windows-deps: $*" >&2; }

# shellcheck source=scripts/debian-sources.sh
source "$here/scripts/debian-sources.sh"

cmake_build() {
  local source=$1 tree=$2
  shift 2
  quiet cmake -S "$source" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVK_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  quiet cmake --build "$tree" -j"$jobs"
  quiet cmake --install "$tree"
}

if [ ! -f "$prefix/lib/libz.a" ]; then
  log "zlib"
  src=$(fetch_source zlib zlib1g-dev)
  rm -rf "$deps/zlib" && cp -a "$src" "$deps/zlib"
  (cd "$deps/zlib" && CHOST=$host CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib \
     quiet ./configure --static --prefix="$prefix" &&
   quiet make -j"$jobs" libz.a && quiet make install)
fi

if [ ! -f "$prefix/lib/libpng16.a" ]; then
  log "libpng"
  src=$(fetch_source libpng1.6 libpng-dev)
  rm -rf "$deps/libpng" && mkdir -p "$deps/libpng"
  (cd "$deps/libpng" && quiet "$src/configure" --host=$host CC=$host-gcc-posix \
     CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" \
     --prefix="$prefix" --disable-shared --enable-static &&
   quiet make -j"$jobs" && quiet make install)
fi

if [ ! -f "$prefix/bin/SDL2.dll" ]; then
  log "SDL2 (a minute or two)"
  src=$(fetch_source libsdl2 libsdl2-dev)
  cmake_build "$src" "$deps/sdl2-build" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=OFF
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
  log "googletest"
  cmake_build /usr/src/googletest "$deps/gtest-build" -DBUILD_SHARED_LIBS=OFF
fi

# giflib's own makefile builds for the host only; its library is its lib/*.c
# compiled alone.
if [ ! -f "$prefix/lib/libgif.a" ]; then
  log "giflib"
  src=$(fetch_source giflib libgif-dev)
  rm -rf "$deps/giflib" && mkdir -p "$deps/giflib"
  (cd "$deps/giflib" &&
   for c in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
     [ -f "$src/$c.c" ] || continue
     quiet $host-gcc-posix -O2 -c "$src/$c.c" -o "$c.o"
   done &&
   quiet $host-ar rcs libgif.a ./*.o)
  install -m 644 "$deps/giflib/libgif.a" "$prefix/lib/"
  install -m 644 "$src/gif_lib.h" "$prefix/include/"
fi
