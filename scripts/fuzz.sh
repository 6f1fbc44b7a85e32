#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every fuzz target for a bounded time, all at once, starting from the
# committed corpora in fuzz/corpus/<target>/. New inputs go to
# BUILD/fuzz-corpus/<target>/, findings (a crash, a hang, a leak, memory out
# of bounds) to BUILD/fuzz-findings/<target>/; any finding fails the run.
#
#   scripts/fuzz.sh [BUILD_DIR]             (default: build-fuzz)
#   FUZZ_SECONDS=60   seconds per target
#   FUZZ_TARGETS="tga bmp"                  a subset
#   FUZZ_MERGE=1      afterwards, minimise each committed corpus together
#                     with the new inputs (libFuzzer -merge=1)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-"word_reader config script font tga bmp input_script dos_path"}

# The BMP target's inputs are whole pictures (65078 bytes); the text readers
# get no more than a long hand-written file.
max_len() {
  case "$1" in
    bmp) echo 70000 ;;
    tga) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

# The memory limit (-rss_limit_mb) is low enough that a reader which reserves
# far more than its input holds is reported. The address sanitizer keeps freed
# blocks aside to catch late uses, 256 MB of them by default, which alone
# would reach that limit; 32 MB still catches a use soon after the free.
# Options already in ASAN_OPTIONS come after and win.
export ASAN_OPTIONS="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

pids=()
for t in $targets; do
  binary="$build/fuzz/fuzz_$t"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is missing; build with -DVK_FUZZ=ON first (make fuzz does)" >&2
    exit 1
  fi
  mkdir -p "$build/fuzz-corpus/$t" "$build/fuzz-findings/$t"
  "$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=256 -max_len="$(max_len "$t")" \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t/" \
    "$build/fuzz-corpus/$t" "fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
  pids+=("$!")
done

failed=0
i=0
for t in $targets; do
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log")
    echo "fuzz: $t: ${runs:-?} executions in ${seconds} s, no finding"
  else
    echo "fuzz: $t: FINDING; see $build/fuzz-$t.log and $build/fuzz-findings/$t/" >&2
    tail -n 40 "$build/fuzz-$t.log" >&2
    failed=1
  fi
  i=$((i + 1))
done

if [ "${FUZZ_MERGE:-0}" = 1 ] && [ $failed -eq 0 ]; then
  for t in $targets; do
    merged="$build/fuzz-merged/$t"
    rm -rf "$merged"
    mkdir -p "$merged"
    "$build/fuzz/fuzz_$t" -merge=1 -timeout=5 -rss_limit_mb=256 -max_len="$(max_len "$t")" \
      "$merged" "fuzz/corpus/$t" "$build/fuzz-corpus/$t" >"$build/fuzz-merge-$t.log" 2>&1
    rm -rf "fuzz/corpus/$t"
    mv "$merged" "fuzz/corpus/$t"
    echo "fuzz: $t: corpus minimised to $(find "fuzz/corpus/$t" -type f | wc -l) files"
  done
fi
exit $failed
