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

# An X server of its own; one that is gone by the end is no failure of the
# tests.
# shellcheck source=scripts/start-xvfb.sh
source "$(dirname "$0")/start-xvfb.sh"
x_files=$(mktemp -d)
x_pid=
trap 'kill "$x_pid" 2>/dev/null || true; wait "$x_pid" 2>/dev/null || true; rm -rf "$x_files"' EXIT
if ! start_xvfb "$x_files" -screen 0 1024x768x24; then
  echo "test-windows: Xvfb did not start: $(cat "$x_files/x.log")" >&2
  exit 1
fi

ctest --test-dir "$build" --output-on-failure --repeat until-pass:2 -j"$jobs" -LE '^(window|dosbox)$' \
  -E '^(OwnThreadLocaleTest\..*|FolderIndex(es)?\..*|FolderWatch\.SeesEveryKindOfChangeBelowTheFolderOnce|StartupFaultsTest\.AConfigurationReadFailingMidFileStopsWithTheLogSoFar|ConfigTest\.LogsOnAWriteProtectedFolderStops)$'
