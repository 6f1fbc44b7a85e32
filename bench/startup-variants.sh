#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up to the first menu frame in a window under Xvfb, for several
# variants of the same build side by side: each variant is a set of
# environment assignments (for a switch put into the build for measuring),
# and build=DIR runs the vkstrt of another build (before and after a change).
# The variants take turns run by run, so that the host's slower spells fall
# on all of them alike; printed are the median, minimum and maximum of each.
#
#   bench/startup-variants.sh BUILD RUNS LABEL=[VAR=VALUE,...] ...
#
# e.g. bench/startup-variants.sh build-bench 15 as-is= no-thread=VK_X=1
#      bench/startup-variants.sh build-bench 15 after= before=build=build-old
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 BUILD_DIR RUNS LABEL=[VAR=VALUE,...] ..." >&2
  exit 2
fi
origin=$PWD
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"
bench_setup "$1" vkstrt vkstrt-window.so bench/vkbench demo/RU/vkstrt.ini
runs=$2
shift 2
printf 'wait 10\nkey Esc\n' >"$work/startup.txt"
startup_files "$work/startup-files.txt"
# One X server for every run.
start_x

cd "$demo"
for ((run = 0; run < runs; ++run)); do
  for variant in "$@"; do
    label=${variant%%=*}
    assignments=${variant#*=}
    IFS=, read -r -a assigned <<<"$assignments"
    variant_vkstrt=$vkstrt
    env_vars=()
    for a in "${assigned[@]}"; do
      case $a in
        build=*) variant_vkstrt="$(cd "$origin" && cd "${a#build=}" && pwd)/vkstrt" ;;
        *) env_vars+=("$a") ;;
      esac
    done
    ms=$(env "${env_vars[@]}" "$vkbench" startup 1 "$work/startup.trace" \
      "$work/startup-files.txt" -- "$variant_vkstrt" --video window --clock real --start 'C:\RU' \
      --input "$work/startup.txt" --trace-frames "$work/startup.trace" |
      awk -F'\t' '$1 == "menu_median_ms" { print $2 }')
    echo "$label $ms"
  done
done >"$work/figures.txt"

printf '%-24s %8s %8s %8s  (ms, %s runs each)\n' variant median min max "$runs"
for variant in "$@"; do
  label=${variant%%=*}
  awk -v l="$label" '$1 == l { print $2 }' "$work/figures.txt" | spread |
    awk -v l="$label" '{ printf "%-24s %8.1f %8.1f %8.1f\n", l, $2, $1, $3 }'
done
