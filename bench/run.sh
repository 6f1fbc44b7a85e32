#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The launcher's speed on this host: each figure as min / median / max over
# its runs, next to what it is compared with, its target and its verdict,
# measured side by side in one run.
#
#   bench/run.sh BUILD [RESULTS.md]
#
# BUILD holds vkstrt, the demo folder and bench/ (configured with
# -DVK_BUILD_BENCH=ON). The window figures are taken under Xvfb when the
# window module (vkstrt-window.so) is built and Xvfb is installed, the keys
# sent with xdotool. The results are also written as a Markdown table to
# RESULTS.md (default BUILD/benchmarks.md).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [RESULTS.md]" >&2
  exit 2
fi
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"
bench_setup "$1" vkstrt bench/vkbench bench/tick_fidelity demo/RU/vkstrt.ini
results=${2:-$build/benchmarks.md}

# The limits, each one that a slower build would miss.
idle_limit=0.4          # % of one core, headless and window (launcher + X server)
startup_headless_ms=25  # median, launch to the first menu frame
startup_above_cat_ms=2  # and over cat of the same files
copy_ratio=1.2          # a warm 512 MB copy against cp's
copies_ratio=1.5        # copies of 4 KB files against one cp of them
startup_window_ms=45
key_work_ms=2        # headless: key to the changed picture, the launcher's own work
sent_allowance_ms=8  # window: xdotool's start and X's delivery of the key (see below)

table=()
row() {  # FIGURE MEASURED COMPARED TARGET VERDICT
  printf '%-44s %-28s %-36s %-30s %s\n' "$@"
  table+=("| $1 | $2 | $3 | $4 | $5 |")
}
verdict() { if holds "$1"; then echo ok; else echo MISSED; fi; }
# Sets lo, mid and hi to the min, median and max of the arguments.
spread_of() { read -r lo mid hi < <(printf '%s\n' "$@" | spread); }
# The wall time of a command in ms.
ms_of() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'
}

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
machine="${cpu:-unknown CPU}, $(nproc) cores, $(uname -sr), $(awk '/MemTotal/ { printf "%.0f GB RAM", $2 / 1048576 }' /proc/meminfo)"
echo "Benchmarks of vkstrt on: $machine"
echo
printf '%-44s %-28s %-36s %-30s %s\n' figure "measured (min / median / max)" "compared with" target verdict

# The window figures need a window front-end and an X server to show it on.
window=false
if command -v Xvfb >/dev/null && [ -e "$build/vkstrt-window.so" ]; then
  window=true
  start_x
fi
keys_sent=false
if $window && command -v xdotool >/dev/null; then keys_sent=true; fi

# The Russian configuration of the demo has no intro pictures: its menu is
# the first thing shown.
demo_args=(--clock real --start 'C:\RU')

# --- Tick fidelity -----------------------------------------------------------
out=$("$tick_fidelity" 110 5)
mean=$(field mean_period_ms "$out")
row "BIOS tick period, $(field ticks "$out") ticks (raw clock)" \
  "$(field period_min_ms "$out") / $(field period_median_ms "$out") / $(field period_max_ms "$out") ms" \
  "mean $mean ms; nominal 54.9254 ms" "mean within 0.1%" \
  "$(verdict "($mean - 54.9254) < 0.0549 && (54.9254 - $mean) < 0.0549")"
late_max=$(field late_max_ms "$out")
row "BIOS tick, wake-up lateness" \
  "$(field late_min_ms "$out") / $(field late_median_ms "$out") / $late_max ms" \
  "$(field ticks "$out") ticks" "max <= 5 ms" "$(verdict "$late_max <= 5")"
ticks19=$(field wait1_ticks_ms "$out")
wait_mid=$(field wait1_median_ms "$out")
wait_max=$(field wait1_max_ms "$out")
row '"wait 1", 5 runs (raw clock)' \
  "$(field wait1_min_ms "$out") / $wait_mid / $wait_max ms" "19 tick periods: $ticks19 ms" \
  "median within 0.1%, max <= +5 ms" \
  "$(verdict "($wait_mid - $ticks19) < $ticks19 / 1000 && ($ticks19 - $wait_mid) < $ticks19 / 1000 && $wait_max <= $ticks19 + 5")"

# --- Idle cost in the menu -----------------------------------------------------
# The menu with its highlight pulse for SECONDS, from 2 s after the start;
# every thread's CPU time (/proc/PID/stat), in the window the X server's too.
idle_runs() {  # VIDEO SECONDS RUNS [OPTION...]
  local video=$1 seconds=$2 runs=$3 also=() run
  shift 3
  printf 'wait %d\nkey Esc\n' $(((seconds + 3) * 19)) >"$work/idle.txt"
  [ "$video" = window ] && also=(--also "$x_pid")
  for ((run = 0; run < runs; ++run)); do
    (cd "$demo" && "$vkbench" idle 2 "$seconds" "${also[@]}" -- "$vkstrt" --video "$video" \
      "${demo_args[@]}" --input "$work/idle.txt" "$@")
    echo
  done
}
out=$(idle_runs headless 20 3)
spread_of $(field share_percent "$out")
row "idle in the menu, headless (3 x 20 s)" "$lo / $mid / $hi % of one core" \
  "every thread of the process" "median <= $idle_limit%" "$(verdict "$mid <= $idle_limit")"
if $window; then
  out=$(idle_runs window 30 3)
  spread_of $(field share_percent "$out")
  launcher=$mid
  spread_of $(field also_share_percent "$out")
  x_server=$mid
  spread_of $(field total_share_percent "$out")
  row "idle in the menu, window + X server (3 x 30 s)" "$lo / $mid / $hi % of one core" \
    "medians: launcher $launcher%, Xvfb $x_server%" "median <= $idle_limit%" \
    "$(verdict "$mid <= $idle_limit")"
  # The path for a graphics card, which applies the palette itself; under
  # Xvfb Mesa's rasteriser does the card's work on the CPU.
  out=$(idle_runs window 20 3 --opengl on)
  spread_of $(field total_share_percent "$out")
  row "idle in the menu, window through OpenGL + X server (3 x 20 s)" \
    "$lo / $mid / $hi % of one core" "software OpenGL (no graphics card)" \
    "median <= $idle_limit%" "$(verdict "$mid <= $idle_limit")"
fi

# --- The menu's work per tick, headless ---------------------------------------
# The demo's menu on the virtual clock for 1,000,000 ticks, less a run of 100:
# what the launcher does at each tick (the highlight's caption and palette).
menu_ticks() {  # TICKS
  printf 'wait %d\nkey Esc\n' "$1" >"$work/ticks.txt"
  (cd "$demo" && "$vkstrt" --video headless --start 'C:\RU' --input "$work/ticks.txt" \
    --max-ticks $(($1 + 1000)) </dev/null)
}
tick_ns=()
for ((run = 0; run < 3; ++run)); do
  long=$(ms_of menu_ticks 1000000)
  short=$(ms_of menu_ticks 100)
  # Milliseconds for a million ticks are nanoseconds a tick.
  tick_ns+=("$((long - short))")
done
spread_of "${tick_ns[@]}"
row "the menu's work per tick, headless (1,000,000 ticks)" "$lo / $mid / $hi ns" \
  "$(awk -v ns="$mid" 'BEGIN { printf "%.0f", (ns > 0 ? 1e9 / ns : 0) }') ticks a second" \
  "median <= 1500 ns" "$(verdict "$mid <= 1500")"

# --- Start-up to the first menu frame -----------------------------------------
printf 'wait 10\nkey Esc\n' >"$work/startup.txt"
startup_files "$work/startup-files.txt"
startup_row() {  # VIDEO LABEL LIMIT_MS [ABOVE_CAT_MS]
  local out menu_mid cat_mid target limit=$3
  out=$(cd "$demo" && "$vkbench" startup 15 "$work/startup.trace" "$work/startup-files.txt" -- \
    "$vkstrt" --video "$1" "${demo_args[@]}" --input "$work/startup.txt" \
    --trace-frames "$work/startup.trace")
  menu_mid=$(field menu_median_ms "$out")
  cat_mid=$(field cat_median_ms "$out")
  target="median <= $3 ms"
  if [ -n "${4:-}" ]; then
    # What reading the same files costs, and a little more: the limit of the two.
    limit=$(awk -v a="$3" -v b="$cat_mid" -v c="$4" 'BEGIN { print (b + c < a ? b + c : a) }')
    target="median <= cat + $4 ms (and $3 ms)"
  fi
  row "$2" "$(field menu_min_ms "$out") / $menu_mid / $(field menu_max_ms "$out") ms" \
    "cat of its $(field files "$out") files: $(field cat_min_ms "$out") / $cat_mid / $(field cat_max_ms "$out") ms" \
    "$target" "$(verdict "$menu_mid <= $limit")"
}
startup_row headless "start-up to the first menu frame, headless" "$startup_headless_ms" \
  "$startup_above_cat_ms"
if $window; then
  startup_row window "start-up to the first menu frame, window" "$startup_window_ms"
fi

# --- The web build's page ----------------------------------------------------------
# Where `make web` has built it (WEB_BUILD, default build-web beside the
# bench's build) and Chromium is installed: what a visitor downloads,
# compressed as a web server sends it; its start in headless Chromium to the
# first frame on the canvas; the tab's main thread in the menu, beside the
# window's idle cost above.
web_page=${WEB_BUILD:-$build/../build-web}/page
if [ -e "$web_page/index.html" ] && command -v chromium >/dev/null; then
  weight=0
  while IFS= read -r -d '' file; do
    weight=$((weight + $(gzip -9c "$file" | wc -c)))
  done < <(find "$web_page" -type f \( -name 'index.*' -o -name 'page.js' -o -name 'vkstrt.*' \
    -o -path '*/demo/*' -o -name demo.json \) -print0)
  row "the web page's weight (gzip -9)" "$(awk -v b="$weight" 'BEGIN { printf "%.2f MB", b / 1048576 }')" \
    "page, program and demo" "<= 2 MB" "$(verdict "$weight <= 2097152")"
  out=$(node "$(dirname "$0")/web_page.mjs" "$web_page" 3 30)
  spread_of $(field startup_ms "$out")
  row "start-up to the first frame, page in Chromium" "$lo / $mid / $hi ms" \
    "the demo's files fetched, then run" "median <= 2000 ms" "$(verdict "$mid <= 2000")"
  spread_of $(field idle_percent "$out")
  row "idle in the menu, page in Chromium (3 x 30 s)" "$lo / $mid / $hi % of one core" \
    "the tab's main thread (TaskDuration)" "median <= 2%" "$(verdict "$mid <= 2")"
fi

# --- Key to screen --------------------------------------------------------------
# Headless there is no display: what is measured is the launcher's own work,
# from the key's arrival in the front-end to the card's changed picture
# (the pulse's palette steps change no pixel), over 50 arrow keys.
{
  echo 'wait 20'
  for _ in $(seq 25); do printf 'key Down\nwait 2\nkey Up\nwait 2\n'; done
  echo 'key Esc'
} >"$work/keys.txt"
(cd "$demo" && "$vkstrt" --video headless "${demo_args[@]}" --input "$work/keys.txt" \
  --trace-frames "$work/keys.trace" </dev/null >/dev/null)
# The last key (Escape) ends the run: it shows nothing of the menu.
grep -v ' 01:1b$' "$work/keys.trace" >"$work/keys-menu.trace"
out=$("$vkbench" keys "$work/keys-menu.trace")
if [ "$(field unanswered "$out")" != 0 ] || [ -z "$(field key_max_ms "$out")" ]; then
  row "key to picture, headless (launcher's work)" "keys not answered" \
    "$(field keys "$out") keys" "max <= $key_work_ms ms" MISSED
else
  key_max=$(field key_max_ms "$out")
  row "key to picture, headless (launcher's work)" \
    "$(field key_min_ms "$out") / $(field key_median_ms "$out") / $key_max ms" \
    "$(field keys "$out") keys, from the front-end" "max <= $key_work_ms ms" \
    "$(verdict "$key_max <= $key_work_ms")"
fi

# From xdotool's start to the first presented frame that shows the key, over
# 60 keys sent at random phases of the tick (pauses of 150..260 ms, twice a
# tick's spread). The launcher's share is at most 2 ms of its own work plus
# the wait for the next 70 Hz presentation slot (14.3 ms; half of it on
# average); on top comes an allowance for xdotool to start and X to hand the
# key to the window: 8 ms, from xdotool's start to the front-end's receipt
# of the key measured under Xvfb at 4.1 ms to 7.5 ms, median 5.5 ms (the
# receipt figures, printed beside, show it for this run).
if $keys_sent; then
  (
    cd "$demo"
    "$vkstrt" --video window "${demo_args[@]}" --trace-frames "$work/keys-sent.trace" \
      </dev/null >/dev/null 2>&1 &
    pid=$!
    shown=$(timeout 10 xdotool search --sync --pid "$pid" | head -n 1)
    xdotool windowfocus --sync "$shown" 2>/dev/null || true
    sleep 1.5
    "$vkbench" press 60 150 260 "$work/keys-sent.log" -- xdotool key Down || true
    sleep 0.3
    kill "$pid"
    wait "$pid" || true
  ) >/dev/null 2>&1 || true
  out=$("$vkbench" sent "$work/keys-sent.log" "$work/keys-sent.trace" 2>/dev/null || true)
  median_limit=$(awk -v a="$sent_allowance_ms" 'BEGIN { print 2 + 14.3 / 2 + a }')
  max_limit=$(awk -v a="$sent_allowance_ms" 'BEGIN { print 2 + 14.3 + a }')
  sent_target="median <= $median_limit, max <= $max_limit ms"
  if [ -z "$(field screen_max_ms "$out")" ] || [ "$(field unanswered "$out")" != 0 ]; then
    row "key sent to screen, window (xdotool)" "keys not answered" "$(field keys "$out") keys" \
      "$sent_target" MISSED
  else
    median=$(field screen_median_ms "$out")
    max=$(field screen_max_ms "$out")
    row "key sent to screen, window (xdotool)" \
      "$(field screen_min_ms "$out") / $median / $max ms" \
      "receipt $(field delivery_min_ms "$out") / $(field delivery_median_ms "$out") / $(field delivery_max_ms "$out") ms of $(field keys "$out") keys" \
      "$sent_target" "$(verdict "$median <= $median_limit && $max <= $max_limit")"
    # The same keys from their receipt: the launcher's work and the frame,
    # which a key's effect does not hold for the next slot.
    after_max=$(field after_delivery_max_ms "$out")
    row "key received to screen, window" \
      "$(field after_delivery_min_ms "$out") / $(field after_delivery_median_ms "$out") / $after_max ms" \
      "$(field keys "$out") keys, from the front-end's receipt" "max <= 10 ms" \
      "$(verdict "$after_max <= 10")"
  fi
fi

# --- Script folders ---------------------------------------------------------------
# A folder mapped as C: with the demo's fonts and menu picture, and two
# configurations whose one entry runs RES\script\run.txt (WITH) or an empty
# script (WITHOUT); the launcher's time for the script is the difference.
script_folder() {  # FOLDER
  local folder=$1
  mkdir -p "$folder/RES/script" "$folder/WITH" "$folder/WITHOUT"
  cp -r "$demo/RES/font" "$demo/RES/mmenu.bmp" "$folder/RES/"
  # DOS text: lines end in CR LF.
  printf 'dir \\RES\r\nmenu 36 50 224 Run run.txt\r\nend\r\n' >"$folder/WITH/vkstrt.ini"
  printf 'dir \\RES\r\nmenu 36 50 224 Run none.txt\r\nend\r\n' >"$folder/WITHOUT/vkstrt.ini"
  printf 'end\r\n' >"$folder/RES/script/none.txt"
  # Escape waits in the keyboard buffer until the script is done.
  printf 'wait 20\nkey Enter\nkey Esc\n' >"$folder/input.txt"
}
launcher() {  # FOLDER CONFIGURATION [VIDEO]
  (cd "$1" && "$vkstrt" --video "${3:-headless}" --clock real --drive "C=$1" --start "C:\\$2" \
    --input "$1/input.txt" </dev/null >/dev/null)
}
# The page cache emptied, where the machine lets this run do it.
drop_caches() { sync && { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; }

# --- Copy of a 512 MB file ----------------------------------------------------------
copy_bench() {  # FOLDER COLD(true|false) [VIDEO]
  local folder=$1 cold=$2 video=${3:-headless} label="copy of a 512 MB file (the script's copy)"
  $cold && label="copy of a 512 MB file, cold cache"
  local cp_ms=() copy_ms=() with without run
  for ((run = 0; run < 3; ++run)); do
    rm -f "$folder/COPY.BIN"
    sync
    if $cold; then drop_caches; fi
    cp_ms+=("$(ms_of cp "$folder/BIG.BIN" "$folder/COPY.BIN")")
    rm -f "$folder/COPY.BIN"
    sync
    if $cold; then drop_caches; fi
    with=$(ms_of launcher "$folder" WITH "$video")
    cmp -s "$folder/BIG.BIN" "$folder/COPY.BIN" || {
      echo "bench: the launcher's copy differs from the original" >&2
      exit 1
    }
    if $cold; then drop_caches; fi
    without=$(ms_of launcher "$folder" WITHOUT "$video")
    copy_ms+=("$((with - without))")
  done
  rm -f "$folder/COPY.BIN"
  local cp_mid
  spread_of "${cp_ms[@]}"
  cp_mid=$mid
  local compared="cp: $lo / $mid / $hi ms"
  spread_of "${copy_ms[@]}"
  if [ "$video" = window ]; then
    # The window serves its events all through the copy (every 20 ms).
    row "copy of a 512 MB file, in the window" "$lo / $mid / $hi ms" \
      "headless: $copy_headless_mid ms" "median <= 1.05 x headless" \
      "$(verdict "$mid <= 1.05 * $copy_headless_mid")"
    return
  fi
  $cold || copy_headless_mid=$mid
  # The host's own cache decides a cold copy's time: a looser limit.
  local ratio=$copy_ratio
  $cold && ratio=1.5
  row "$label" "$lo / $mid / $hi ms" "$compared" "median <= $ratio x cp" \
    "$(verdict "$mid <= $ratio * $cp_mid")"
}
copy_rows() {
  local folder=$work/copy free_kb
  mkdir -p "$folder"
  free_kb=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
  if [ "$free_kb" -lt $((2 * 1024 * 1024)) ]; then
    row "copy of a 512 MB file" "skipped" "less than 2 GB free in $folder" "<= $copy_ratio x cp" "-"
    return
  fi
  script_folder "$folder"
  printf 'copy \\BIG.BIN \\COPY.BIN\r\nend\r\n' >"$folder/RES/script/run.txt"
  head -c $((512 * 1024 * 1024)) /dev/urandom >"$folder/BIG.BIN"
  copy_bench "$folder" false
  ! $window || copy_bench "$folder" false window
  if drop_caches; then
    copy_bench "$folder" true
  else
    row "copy of a 512 MB file, cold cache" "skipped: cannot drop caches" "-" \
      "median <= 1.5 x cp" "-"
  fi
  rm -rf "$folder"
}
copy_rows

# --- Many entries in one folder ------------------------------------------------
# N and 4N script lines, each making, copying or deleting one entry of one
# folder (DST), against one host command for the same names: copies within
# 1.5 x that command, folders made or deleted within 3 x, and 4 times the
# entries within 4.5 times the time (medians).
entries_prepare() {  # FOLDER OP N: DST as the operation finds it
  rm -rf "$1/DST" && mkdir "$1/DST"
  if [ "$2" = del ]; then (cd "$1/SRC" && cp -- * ../DST/); fi
  sync
}
entries_host() {  # FOLDER OP: the one host command, with names relative to it
  local names=()
  case $2 in
    copy) (cd "$1/SRC" && ms_of cp -- * ../DST/) ;;
    mkdir)
      mapfile -t names <"$1/names.txt"
      (cd "$1/DST" && ms_of mkdir -- "${names[@]}")
      ;;
    del)
      mapfile -t names <"$1/files.txt"
      (cd "$1/DST" && ms_of rm -- "${names[@]}")
      ;;
  esac
}
entries_left() {  # FOLDER OP N: true when DST is as the N lines leave it
  local count
  count=$(find "$1/DST" -mindepth 1 | wc -l)
  case $2 in
    del) [ "$count" -eq 0 ] ;;
    *) [ "$count" -eq "$3" ] ;;
  esac
}
calls_of() {  # FOLDER CONFIGURATION: the system calls of a headless run, every thread
  local launcher_calls=$work/calls.txt
  (cd "$1" && strace -f -c -o "$launcher_calls" "$vkstrt" --video headless --clock real \
    --drive "C=$1" --start "C:\\$2" --input "$1/input.txt" </dev/null >/dev/null)
  awk '$NF == "total" { print $4 }' "$launcher_calls"
}
calls_row() {  # FOLDER N: system calls per copied file, the run without copies subtracted
  if ! command -v strace >/dev/null; then
    row "system calls per copied 4 KB file" "skipped: no strace" "-" "<= 20" "-"
    return
  fi
  local with without
  entries_prepare "$1" copy
  with=$(calls_of "$1" WITH)
  without=$(calls_of "$1" WITHOUT)
  row "system calls per copied 4 KB file" "$(((with - without) / $2))" \
    "$2 copies, strace -c -f: $with against $without" "<= 20" \
    "$(verdict "($with - $without) / $2 <= 20")"
}
entries_rows() {  # FOLDER OP HOST_COMMAND LABEL
  local folder=$1 op=$2 n run
  local -A median_of
  for n in 5000 20000; do
    rm -rf "$folder/SRC" && mkdir "$folder/SRC"
    head -c $((n * 4096)) /dev/urandom |
      (cd "$folder/SRC" && split -b 4096 -d -a 5 --additional-suffix=.DAT - F)
    seq -f 'D%05g' 0 $((n - 1)) >"$folder/names.txt"
    seq -f 'F%05g.DAT' 0 $((n - 1)) >"$folder/files.txt"
    awk -v n="$n" -v op="$op" 'BEGIN {
      for (i = 0; i < n; i++) {
        if (op == "copy") printf "copy \\SRC\\F%05d.DAT \\DST\\F%05d.DAT\r\n", i, i
        else if (op == "mkdir") printf "mkdir \\DST\\D%05d\r\n", i
        else printf "del \\DST\\F%05d.DAT\r\n", i
      }
      printf "end\r\n" }' >"$folder/RES/script/run.txt"
    local host_ms=() script_ms=() without
    for ((run = 0; run < 3; ++run)); do
      entries_prepare "$folder" "$op"
      host_ms+=("$(entries_host "$folder" "$op")")
      entries_prepare "$folder" "$op"
      without=$(ms_of launcher "$folder" WITHOUT)
      script_ms+=("$(($(ms_of launcher "$folder" WITH) - without))")
      entries_left "$folder" "$op" "$n" || {
        echo "bench: $n script lines of $op left DST other than they should" >&2
        exit 1
      }
    done
    local host_mid
    spread_of "${host_ms[@]}"
    host_mid=$mid
    local compared="one $3: $lo / $mid / $hi ms"
    spread_of "${script_ms[@]}"
    median_of[$n]=$mid
    local ratio=3
    [ "$op" = copy ] && ratio=$copies_ratio
    row "$n $4" "$lo / $mid / $hi ms" "$compared" "median <= $ratio x $3" \
      "$(verdict "$mid <= $ratio * $host_mid")"
    if [ "$op" = copy ] && [ "$n" -eq 5000 ]; then calls_row "$folder" "$n"; fi
  done
  row "20000 against 5000 $4" \
    "$(awk -v a="${median_of[20000]}" -v b="${median_of[5000]}" 'BEGIN { printf "%.2f x", (b > 0 ? a / b : 0) }')" \
    "medians ${median_of[20000]} / ${median_of[5000]} ms" \
    "<= 4.5 x" "$(verdict "${median_of[20000]} <= 4.5 * ${median_of[5000]}")"
  rm -rf "$folder/SRC" "$folder/DST"
}
folder=$work/entries
script_folder "$folder"
entries_rows "$folder" copy cp "copies of 4 KB into one folder"
entries_rows "$folder" mkdir mkdir "mkdir lines in one folder"
entries_rows "$folder" del rm "del lines in one folder"
rm -rf "$folder"

{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on: $machine"
  echo
  echo "| figure | measured (min / median / max) | compared with | target | verdict |"
  echo "|---|---|---|---|---|"
  printf '%s\n' "${table[@]}"
} >"$results"
echo
echo "The table is in $results"
