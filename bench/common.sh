# SPDX-License-Identifier: GPL-2.0-or-later
# What bench/run.sh and bench/startup-variants.sh share, sourced by both:
# the build's programs and demo, a work folder removed at the end, one X
# server for every window run, and the arithmetic of their figures.
#
#   bench_setup BUILD NEEDED...
#       Sets build, vkstrt, vkbench, tick_fidelity, demo and work; stops with
#       a message when a NEEDED path (relative to BUILD) is missing.
#   start_x
#       Starts Xvfb and exports DISPLAY; x_pid is the server's process.

bench_setup() {
  build=$(cd "$1" && pwd)
  shift
  vkstrt="$build/vkstrt"
  vkbench="$build/bench/vkbench"
  tick_fidelity="$build/bench/tick_fidelity"
  demo="$build/demo"
  local need
  for need in "$@"; do
    if [ ! -e "$build/$need" ]; then
      echo "bench: $build/$need is missing; build with -DVK_BUILD_BENCH=ON first (make bench does)" >&2
      exit 1
    fi
  done
  work=$(mktemp -d "$build/bench-run.XXXXXX")
  x_pid=
  trap bench_cleanup EXIT
}

bench_cleanup() {
  if [ -n "$x_pid" ]; then
    kill "$x_pid" 2>/dev/null || true
    wait "$x_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}

# shellcheck source=scripts/start-xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/start-xvfb.sh"

# -noreset: a desktop's X server lives on between programs; by default Xvfb
# starts itself anew (its keyboard maps compiled again) each time its last
# client leaves, which the next launch would wait for.
start_x() {
  if ! start_xvfb "$work" -screen 0 1280x1024x24 -noreset; then
    echo "bench: Xvfb did not start: $(cat "$work/x.log")" >&2
    exit 1
  fi
}

# The files a start-up reads: the configuration, the menu picture and fonts.
startup_files() {  # OUTPUT
  (cd "$demo" && { echo RU/vkstrt.ini; echo RES/mmenu.bmp; find RES/font -type f; } |
    sed "s|^|$demo/|") >"$1"
}

# "NAME<TAB>VALUE" lines of vkbench and tick_fidelity.
field() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' <<<"$2"; }
# awk's verdict on a comparison: 1 when true.
holds() { awk "BEGIN { exit !($1) }"; }
# Of numbers, one a line on stdin: "MIN MEDIAN MAX" (the upper median of an
# even count).
spread() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[1], v[int(NR / 2) + 1], v[NR] }'
}
