#!/usr/bin/env bash
# test-windows.sh BUILD [JOBS]: runs the Windows build's tests under Wine (the
# build's emulator, scripts/wine-run.sh), with an X display of Xvfb's own for
# what opens a window. Left out: the tests labelled `window`, which start
# Xvfb and X tools of their own, and `dosbox`, which start Linux's DOSBox;
# a Windows program starts neither; and a test of a Linux device that Wine
# hands through (/dev/full).
set -euo pipefail
build=$(realpath "${1:?usage: test-windows.sh BUILD [JOBS]}")
jobs=${2:-$(nproc)}

display_number=$((90 + $$ % 100))
Xvfb ":$display_number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=":$display_number"

ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE '^(window|dosbox)$' \
  -E '^FrameTraceTest\.TheFirstLineThatCannotBeWrittenStopsTheTraceAndIsReportedAtItsEnd$'
