#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that the named lists need:
#
#   scripts/install-deps.sh LIST...
#
# build    building vkstrt, its window, the demo and the tools, and running them
# test     the tests (make test, CI)
# fuzz     the libFuzzer targets (make fuzz)
# bench    the speed measurements (make bench)
# windows  the Windows build, its tests under Wine and its zip
#
# As root it installs what is missing; otherwise it prints the one line to run.
# A package goes into the list of what needs it, on a line of its own.
set -euo pipefail

build=(
  build-essential cmake pkg-config
  libpng-dev zlib1g-dev
  libsdl2-dev libx11-dev
  libdbus-1-dev         # the desktop portal's folder chooser, over D-Bus
  libgif-dev            # giflib 5: the animated captures (gif step, the window's capture key)
  console-setup-linux   # the 8x16 CP866-capable console font used as data
  scdoc                 # the man pages, written in scdoc
  dosbox                # the DOS runner that starts DOS programs of scripts
  bubblewrap            # the sandbox that DOS and host programs run in
  shared-mime-info desktop-file-utils  # the desktop's types and entries, which the package adds to
)
test=(
  libgtest-dev libgmock-dev
  imagemagick           # pictures written by a real tool, for the tests
  clang-format          # the format check of the tests
  clang-tidy            # scripts/run-clang-tidy.sh, which CI runs
  reuse                 # reuse lint: every file's licence and copyright, which CI checks
  man-db lintian        # the man pages' check (man --warnings); the package's (CI)
  appstream             # appstreamcli validate: the metainfo file (CI)
  xvfb xauth xdotool    # the window's tests on a virtual X display
  dbus-daemon           # a private session bus for the desktop portal's tests
  x11-utils openbox     # the window's tests: its properties, and full screen (a window manager's job)
  libgl1-mesa-dri libglx-mesa0  # OpenGL on the virtual display (Mesa's software rasteriser)
)
fuzz=(
  clang libclang-rt-14-dev  # libFuzzer and the sanitizers' runtime
)
bench=(
  libbenchmark-dev
  xvfb xauth xdotool    # the window's figures on a virtual X display
  strace                # system calls counted per copied file
  libgl1-mesa-dri libglx-mesa0  # the OpenGL path's figure under Xvfb
)
windows=(
  g++-mingw-w64-x86-64  # the cross compilers (their -posix variants) and binutils
  cmake pkg-config      # the build itself, and the cross build's .pc files
  libgtest-dev          # googletest's source in /usr/src/googletest, built for Windows
  libsdl2-dev libpng-dev zlib1g-dev  # their versions are the source packages fetched
  dpkg-dev              # apt-get source unpacks with dpkg-source
  wine64 wine           # runs the Windows tests
  xvfb xauth            # the window's tests under Wine
  zip                   # make windows-zip
  nsis                  # make windows-installer (makensis)
)
web=(
  emscripten node-acorn  # C++ to WebAssembly (its JavaScript optimiser needs acorn)
  nodejs                 # runs the web build's programs and tests
  chromium               # the web build's page, headless, driven over its DevTools pipe
  cmake                  # the build itself
  libgtest-dev           # googletest's source in /usr/src/googletest, built for the web
  libpng-dev zlib1g-dev libgif-dev  # their versions are the source packages fetched
  dpkg-dev               # apt-get source unpacks with dpkg-source
)

if [ $# -eq 0 ]; then
  echo "usage: $0 build|test|fuzz|bench|windows|web..." >&2
  exit 2
fi
packages=()
for list in "$@"; do
  case $list in
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    web) packages+=("${web[@]}") ;;
    *)
      echo "$0: no list $list (build, test, fuzz, bench, windows, web)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  # The archives it fetched are deleted once they are installed: a build
  # machine's disk keeps the installed packages, not a second copy of them.
  if ! { apt-get update -qq &&
    apt-get install -y -qq --no-install-recommends -o APT::Keep-Downloaded-Packages=false \
      "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "apt-get failed; see above." >&2
    exit 1
  fi
  rm -f "$log"
else
  echo "Missing packages. Run this once, then try again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
