#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Window recordings replay exactly under load: the replay test's window
# sessions (menu keys, readkey, a wait, a picture), RUNS times on each clock,
# with two busy loops on the same two cores as the window and X server. Every
# run must replay to the same shots; one that fell behind the clock fails.
#
#   scripts/check-replay.sh [BUILD [RUNS]]
#
# BUILD is the build folder (build), RUNS the runs a clock (10); the cores
# are VK_REPLAY_CORES (0,1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}
cores=${VK_REPLAY_CORES:-0,1}
loops=()
stop_loops() {
  [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true
}
trap stop_loops EXIT
for _ in 1 2; do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  loops+=($!)
done
VK_REPLAY_RUNS=$runs taskset -c "$cores" "$build/tests/e2e_tests" \
  --gtest_filter='*/WindowReplayTest.*'
