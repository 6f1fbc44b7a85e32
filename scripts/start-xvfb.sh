#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by what runs programs under an X server of its own (test-windows.sh,
# the benchmarks).

# start_xvfb FOLDER ARG...: starts Xvfb with ARGs on a display that is free,
# which it takes itself and says (-displayfd: a number of the caller's
# choosing may be taken, or held by a stale lock file), and exports DISPLAY;
# x_pid is the server's process. False, Xvfb's words in FOLDER/x.log, when
# it has not started within 5 s.
start_xvfb() {
  local folder=$1 tries
  shift
  : >"$folder/x-display"
  Xvfb -displayfd 3 "$@" -nolisten tcp 3>"$folder/x-display" >"$folder/x.log" 2>&1 &
  x_pid=$!
  for ((tries = 0; tries < 500; ++tries)); do
    [ -s "$folder/x-display" ] && break
    sleep 0.01
  done
  [ -s "$folder/x-display" ] || return 1
  DISPLAY=":$(head -n 1 "$folder/x-display")"
  export DISPLAY
}
