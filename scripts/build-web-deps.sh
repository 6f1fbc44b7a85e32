#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# build-web-deps.sh BUILD: builds the libraries of the web build with
# Emscripten into BUILD/deps/prefix, once: a library already there is
# skipped. zlib (with its minizip), libpng and giflib are Debian's own source packages (the
# versions the Linux build uses), fetched with apt-get source as for the
# Windows build (scripts/debian-sources.sh); googletest is the source that
# libgtest-dev ships in /usr/src/googletest. All are static. (Emscripten's
# own ports of these would download their sources while building.)
set -euo pipefail
build=$(realpath -m "${1:?usage: build-web-deps.sh BUILD}")
here=$(cd "$(dirname "$0")/.." && pwd)
deps=$build/deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$prefix/lib" "$prefix/include" "$deps/src"

log() { echo "build-web-deps: $*" >&2; }

# shellcheck source=scripts/debian-sources.sh
source "$here/scripts/debian-sources.sh"

# A library's C files compiled alone, for one whose own build knows only the
# host (`emconfigure` would run its test programs under Node).
static_library() {  # NAME SOURCE_FOLDER "FLAGS" FILE...
  local name=$1 source=$2 flags
  read -r -a flags <<<"$3"
  shift 3
  rm -rf "$deps/$name" && mkdir -p "$deps/$name"
  local c
  for c in "$@"; do
    [ -f "$source/$c.c" ] || continue
    quiet emcc -O2 "${flags[@]}" -I"$prefix/include" -c "$source/$c.c" -o "$deps/$name/$c.o"
  done
  quiet emar rcs "$prefix/lib/lib$name.a" "$deps/$name"/*.o
}

if [ ! -f "$prefix/lib/libz.a" ]; then
  log "zlib"
  src=$(fetch_source zlib zlib1g-dev)
  # What zlib's configure finds on any POSIX system.
  static_library z "$src" "-DHAVE_UNISTD_H -DHAVE_STDARG_H" adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
    inffast inflate inftrees trees uncompr zutil
  install -m 644 "$src/zlib.h" "$prefix/include/"
  # As zlib's configure leaves it: its users see the same types as it.
  sed '/^#ifdef HAVE_UNISTD_H.* may be/s/def HAVE_UNISTD_H\(.*\) may be/ 1\1 was/' \
    "$src/zconf.h" >"$prefix/include/zconf.h"
fi

# minizip, zlib's own zip reader (its contrib/), for the add-ons a page opens
# from a .zip.
if [ ! -f "$prefix/lib/libminizip.a" ]; then
  log "minizip"
  src=$(fetch_source zlib zlib1g-dev)/contrib/minizip
  static_library minizip "$src" "-DHAVE_UNISTD_H -DNOCRYPT -DNOUNCRYPT" ioapi unzip
  mkdir -p "$prefix/include/minizip"
  install -m 644 "$src/ioapi.h" "$src/unzip.h" "$prefix/include/minizip/"
fi

if [ ! -f "$prefix/lib/libpng16.a" ]; then
  log "libpng"
  src=$(fetch_source libpng1.6 libpng-dev)
  # The configuration that libpng ships for builds without its configure.
  cp "$src/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
  static_library png16 "$src" "" png pngerror pngget pngmem pngpread pngread pngrio pngrtran \
    pngrutil pngset pngtrans pngwio pngwrite pngwtran pngwutil
  install -m 644 "$src/png.h" "$src/pngconf.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libgif.a" ]; then
  log "giflib"
  src=$(fetch_source giflib libgif-dev)
  static_library gif "$src" "" dgif_lib egif_lib gifalloc gif_err gif_font gif_hash \
    openbsd-reallocarray quantize
  install -m 644 "$src/gif_lib.h" "$prefix/include/"
fi

if [ ! -f "$prefix/lib/libgtest.a" ]; then
  log "googletest"
  quiet emcmake cmake -S /usr/src/googletest -B "$deps/gtest-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=ON
  quiet cmake --build "$deps/gtest-build" -j"$jobs"
  quiet cmake --install "$deps/gtest-build"
fi
log "ready in $prefix"
