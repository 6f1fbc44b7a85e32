#!/usr/bin/env bash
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
build=$(cd "$1" && pwd)
runs=$2
shift 2
demo="$build/demo"
for need in "$build/vkstrt" "$build/vkstrt-window.so" "$build/bench/vkbench" "$demo/RU/vkstrt.ini"; do
  if [ ! -e "$need" ]; then
    echo "bench: $need is missing; build with -DVK_BUILD_BENCH=ON first (make bench does)" >&2
    exit 1
  fi
done

work=$(mktemp -d "$build/bench-variants.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
printf 'wait 10\nkey Esc\n' >"$work/startup.txt"
(cd "$demo" && { echo RU/vkstrt.ini; echo RES/mmenu.bmp; find RES/font -type f; } |
  sed "s|^|$demo/|") >"$work/startup-files.txt"

# One X server for every run (-noreset, as bench/run.sh has it).
cat >"$work/runs.sh" <<'EOF'
set -euo pipefail
build=$1 work=$2 runs=$3 origin=$4
shift 4
cd "$build/demo"
for ((run = 0; run < runs; ++run)); do
  for variant in "$@"; do
    label=${variant%%=*}
    assignments=${variant#*=}
    IFS=, read -r -a assigned <<<"$assignments"
    vkstrt="$build/vkstrt"
    env_vars=()
    for a in "${assigned[@]}"; do
      case $a in
        build=*) vkstrt="$(cd "$origin" && cd "${a#build=}" && pwd)/vkstrt" ;;
        *) env_vars+=("$a") ;;
      esac
    done
    ms=$(env "${env_vars[@]}" "$build/bench/vkbench" startup 1 "$work/startup.trace" \
      "$work/startup-files.txt" -- "$vkstrt" --video window --clock real --start 'C:\RU' \
      --input "$work/startup.txt" --trace-frames "$work/startup.trace" |
      awk -F'\t' '$1 == "menu_ms" { print $2 }')
    echo "$label $ms"
  done
done
EOF
xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' bash "$work/runs.sh" "$build" "$work" "$runs" "$PWD" "$@" \
  >"$work/figures.txt"

printf '%-24s %8s %8s %8s  (ms, %s runs each)\n' variant median min max "$runs"
for variant in "$@"; do
  label=${variant%%=*}
  awk -v l="$label" '$1 == l { print $2 }' "$work/figures.txt" | sort -n |
    awk -v l="$label" '{ v[NR] = $1 } END {
      printf "%-24s %8.1f %8.1f %8.1f\n", l, v[int((NR + 1) / 2)], v[1], v[NR] }'
done
