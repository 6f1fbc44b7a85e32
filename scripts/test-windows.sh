#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# test-windows.sh BUILD [JOBS]: runs the Windows build's tests under Wine (the
# build's emulator, scripts/wine-run.sh), with an X display of Xvfb's own for
# what opens a window. Left out: the tests labelled `window`, which start
# Xvfb and X tools of their own, and `dosbox`, which start Linux's DOSBox;
# a Windows program starts neither; and the thread-locale test: the C runtime of
# this build, msvcrt.dll, has one locale for the whole process, and
# MinGW-w64's stand-in for _configthreadlocale does not give a thread its
# own (nothing the window loads on Windows changes the locale meanwhile).
# Also left out, each for what its set-up needs and Wine cannot give: the
# folder index's tests set a folder's time stamp (Permission denied under
# Wine), the folder watch's test makes a folder link (not implemented), the
# start-up fault test compares a file time to the nanosecond (Windows keeps
# 100 ns), and the write-protected folder test relies on a folder's
# read-only mark, which Windows does not enforce.
# A test that fails is run once more: now and then Wine does not start a
# program at all (a test failed in 0.01 s without a line of output, once in
# about ten runs of the whole suite, and passed on its next run); a fault of
# the program fails both runs.
set -euo pipefail
build=$(realpath "${1:?usage: test-windows.sh BUILD [JOBS]}")
jobs=${2:-$(nproc)}

# Xvfb takes a display that is free and says which (a number of our own
# choosing could be taken, or held by a stale lock file, and Xvfb would exit
# at once). A server that is gone by the end is no failure of the tests.
x_files=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$x_files/display" \
  >"$x_files/log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$x_files"' EXIT
for ((tries = 0; tries < 500; ++tries)); do
  [ -s "$x_files/display" ] && break
  sleep 0.01
done
if [ ! -s "$x_files/display" ]; then
  echo "test-windows: Xvfb did not start: $(cat "$x_files/log")" >&2
  exit 1
fi
DISPLAY=":$(head -n 1 "$x_files/display")"
export DISPLAY

ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 -j"$jobs" -LE '^(window|dosbox)$' \
  -E '^(OwnThreadLocaleTest\..*|FolderIndex(es)?\..*|FolderWatch\.SeesEveryKindOfChangeBelowTheFolderOnce|StartupFaultsTest\.AConfigurationReadFailingMidFileStopsWithTheLogSoFar|ConfigTest\.LogsOnAWriteProtectedFolderStops)$'
