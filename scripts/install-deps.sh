#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need. As root
# it installs what is missing; otherwise it prints the one line to run.
# `install-deps.sh windows` installs only what the Windows build needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libsdl2-dev libx11-dev
  console-setup-linux   # the 8x16 CP866-capable console font used as data
  imagemagick           # pictures written by a real tool, for the tests
  dosbox                # the DOS runner that starts DOS programs of scripts
  clang libclang-rt-14-dev  # libFuzzer and the sanitizers' runtime, for make fuzz
  clang-format          # the format check of the tests
  clang-tidy            # scripts/run-clang-tidy.sh, which CI runs
  xvfb xauth xdotool    # make bench: the window's figures on a virtual X display
  x11-utils openbox     # the window's tests: its properties, and full screen (a window manager's job)
)

# make windows, make test-windows, make windows-zip.
windows_packages=(
  g++-mingw-w64-x86-64  # the cross compilers (their -posix variants) and binutils
  cmake pkg-config      # the build itself, and the cross build's .pc files
  libgtest-dev          # googletest's source in /usr/src/googletest, built for Windows
  libsdl2-dev libpng-dev zlib1g-dev  # their versions are the source packages fetched
  dpkg-dev              # apt-get source unpacks with dpkg-source
  wine64 wine           # runs the Windows tests
  xvfb xauth            # the window's tests under Wine
  zip                   # make windows-zip
)
if [ "${1:-}" = windows ]; then
  packages=("${windows_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing build dependencies: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "apt-get failed; see above." >&2
    exit 1
  fi
  rm -f "$log"
else
  echo "Missing build dependencies. Run this once, then try again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
