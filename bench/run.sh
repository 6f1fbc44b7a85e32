#!/usr/bin/env bash
# The launcher's speed on this host, each figure next to what it is compared
# with and its target, measured side by side in one run.
#
#   bench/run.sh BUILD [RESULTS.md]
#
# BUILD holds vkstrt, the demo folder and bench/ (configured with
# -DVK_BUILD_BENCH=ON). The window figures are taken under Xvfb when the
# window module (vkstrt-window.so) is built and xvfb-run is installed. The results are also
# written as a Markdown table to RESULTS.md (default BUILD/benchmarks.md).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [RESULTS.md]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
results=${2:-$build/benchmarks.md}
vkstrt="$build/vkstrt"
vkbench="$build/bench/vkbench"
tick_fidelity="$build/bench/tick_fidelity"
demo="$build/demo"
for need in "$vkstrt" "$vkbench" "$tick_fidelity" "$demo/RU/vkstrt.ini"; do
  if [ ! -e "$need" ]; then
    echo "bench: $need is missing; build with -DVK_BUILD_BENCH=ON first (make bench does)" >&2
    exit 1
  fi
done

work=$(mktemp -d "$build/bench-run.XXXXXX")
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# "NAME<TAB>VALUE" lines of vkbench and tick_fidelity.
field() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' <<<"$2"; }
# awk's verdict on a comparison: 1 when true.
holds() { awk "BEGIN { exit !($1) }"; }

table=()
row() {  # FIGURE MEASURED COMPARED TARGET VERDICT
  printf '%-44s %-24s %-34s %-26s %s\n' "$@"
  table+=("| $1 | $2 | $3 | $4 | $5 |")
}
verdict() { if holds "$1"; then echo ok; else echo MISSED; fi; }

cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
machine="${cpu:-unknown CPU}, $(nproc) cores, $(uname -sr), $(awk '/MemTotal/ { printf "%.0f GB RAM", $2 / 1048576 }' /proc/meminfo)"
echo "Benchmarks of vkstrt on: $machine"
echo
printf '%-44s %-24s %-34s %-26s %s\n' figure measured "compared with" target verdict

# The window figures need a window front-end and an X server to show it on.
window=false
if command -v xvfb-run >/dev/null && [ -e "$build/vkstrt-window.so" ]; then
  window=true
fi
# -noreset: a desktop's X server lives on between programs; by default Xvfb
# starts itself anew (its keyboard maps compiled again) each time its last
# client leaves, which the next launch would wait for.
in_x() { xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' "$@"; }

# The Russian configuration of the demo has no intro pictures: its menu is
# the first thing shown. Keys wait until the menu is surely up.
run_demo() {  # OUTPUT_TRACE VIDEO INPUT
  (cd "$demo" && "$vkstrt" --video "$2" --clock real --start 'C:\RU' --input "$3" \
    --trace-frames "$1" </dev/null >/dev/null)
}

# --- Tick fidelity -----------------------------------------------------------
out=$("$tick_fidelity" 110 3)
mean=$(field mean_period_ms "$out")
row "BIOS tick period, mean of $(field ticks "$out")" "$mean ms" "54.9254 ms" "within 0.1%" \
  "$(verdict "($mean - 54.9254) < 0.0549 && (54.9254 - $mean) < 0.0549")"
row "BIOS tick, worst wake-up lateness" "$(field worst_late_ms "$out") ms" \
  "mean $(field mean_late_ms "$out") ms; worst period $(field worst_period_ms "$out") ms" \
  "<= 5 ms" "$(verdict "$(field worst_late_ms "$out") <= 5")"
wait1=$(field wait1_ms "$out")
ticks19=$(field wait1_ticks_ms "$out")
row '"wait 1", mean of 3' "$wait1 ms" "19 tick periods: $ticks19 ms" "within 0.1%" \
  "$(verdict "($wait1 - $ticks19) < $ticks19 / 1000 && ($ticks19 - $wait1) < $ticks19 / 1000")"

# --- Idle cost in the menu -----------------------------------------------------
# 240 ticks (13 s) in the menu, then Escape: measured from 2 s for 10 s.
printf 'wait 240\nkey Esc\n' >"$work/idle.txt"
idle() {  # VIDEO [RUNNER...]
  local video=$1
  shift
  (cd "$demo" && "$@" "$vkbench" idle 2 10 -- "$vkstrt" --video "$video" --clock real \
    --start 'C:\RU' --input "$work/idle.txt")
}
idle_row() {  # LABEL OUTPUT
  local share
  share=$(field share_percent "$2")
  row "$1" "$share% of one core" "$(field cpu_ms "$2") ms CPU in $(field wall_s "$2") s" \
    "<= 1%" "$(verdict "$share <= 1")"
}
idle_row "idle in the menu, headless (10 s)" "$(idle headless)"
if $window; then
  idle_row "idle in the menu, window under Xvfb (10 s)" "$(idle window in_x)"
fi

# --- Start-up to the first menu frame -----------------------------------------
printf 'wait 10\nkey Esc\n' >"$work/startup.txt"
# The files a start-up reads: the configuration, the menu picture and fonts.
(cd "$demo" && { echo RU/vkstrt.ini; echo RES/mmenu.bmp; find RES/font -type f; } |
  sed "s|^|$demo/|") >"$work/startup-files.txt"
startup() {  # VIDEO [RUNNER...]
  local video=$1
  shift
  (cd "$demo" && "$@" "$vkbench" startup 9 "$work/startup.trace" "$work/startup-files.txt" -- \
    "$vkstrt" --video "$video" --clock real --start 'C:\RU' --input "$work/startup.txt" \
    --trace-frames "$work/startup.trace")
}
startup_row() {  # LABEL OUTPUT
  local menu cat
  menu=$(field menu_ms "$2")
  cat=$(field cat_ms "$2")
  row "$1" "$menu ms" "cat of its $(field files "$2") files: $cat ms" "<= cat + 20 ms" \
    "$(verdict "$menu <= $cat + 20")"
}
startup_row "start-up to the first menu frame, headless" "$(startup headless)"
if $window; then
  startup_row "start-up to the first menu frame, window" "$(startup window in_x)"
fi

# --- Key to screen --------------------------------------------------------------
keys_row() {  # LABEL OUTPUT TARGET CONDITION(frames, ms)
  local frames ms
  frames=$(field worst_frames "$2")
  ms=$(field worst_ms "$2")
  if [ -z "$frames" ] || [ "$(field unanswered "$2")" != 0 ]; then
    row "$1" "keys not answered" "$(field keys "$2") keys" "$3" MISSED
    return
  fi
  row "$1" "$frames frame(s), worst $ms ms" \
    "mean $(field mean_ms "$2") ms over $(field keys "$2") keys" "$3" \
    "$(verdict "$(sed "s/FRAMES/$frames/; s/MS/$ms/" <<<"$4")")"
}
{
  echo 'wait 20'
  for _ in 1 2 3 4 5 6 7 8; do printf 'key Down\nwait 3\n'; done
  echo 'key Esc'
} >"$work/keys.txt"
run_demo "$work/keys-headless.trace" headless "$work/keys.txt"
# The last key (Escape) ends the run: it shows nothing of the menu.
grep -v ' 01:1b$' "$work/keys-headless.trace" >"$work/keys-headless-menu.trace"
# Headless, every change counts as presented, the pulse's palette step too,
# which the menu loop draws before it reads a key that came meanwhile: so the
# figure here is the time, within one 70 Hz refresh.
keys_row "key to screen, headless" "$("$vkbench" keys "$work/keys-headless-menu.trace")" \
  "within one refresh (14.3 ms)" "MS <= 14.3"
if $window && command -v xdotool >/dev/null; then
  cat >"$work/keys-window.sh" <<EOF
cd "$demo"
"$vkstrt" --video window --clock real --start 'C:\\RU' --trace-frames "$work/keys-window.trace" &
pid=\$!
window=\$(timeout 10 xdotool search --sync --pid \$pid | head -n 1)
xdotool windowfocus --sync "\$window" 2>/dev/null || true
sleep 1.5
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; sleep 0.2; done
sleep 0.3
kill \$pid
wait \$pid || true
EOF
  in_x bash "$work/keys-window.sh" >/dev/null 2>&1
  keys_row "key to screen, window under Xvfb (xdotool)" \
    "$("$vkbench" keys "$work/keys-window.trace" || true)" "the next presented frame" "FRAMES == 1"
fi

# --- Copy of a 512 MB file ----------------------------------------------------------
copy_bench() {
  local folder=$1
  local free_kb
  mkdir -p "$folder"
  free_kb=$(df -Pk "$folder" | awk 'NR == 2 { print $4 }')
  if [ "$free_kb" -lt $((2 * 1024 * 1024)) ]; then
    row "copy of a 512 MB file" "skipped" "less than 2 GB free in $folder" "<= 1.5 x cp" "-"
    return
  fi
  mkdir -p "$folder/RES/script" "$folder/WITH" "$folder/WITHOUT"
  cp -r "$demo/RES/font" "$demo/RES/mmenu.bmp" "$folder/RES/"
  # DOS text: lines end in CR LF.
  printf 'dir \\RES\r\nmenu 36 50 224 Copy copy.txt\r\nend\r\n' >"$folder/WITH/vkstrt.ini"
  printf 'dir \\RES\r\nmenu 36 50 224 Copy none.txt\r\nend\r\n' >"$folder/WITHOUT/vkstrt.ini"
  printf 'copy \\BIG.BIN \\COPY.BIN\r\nend\r\n' >"$folder/RES/script/copy.txt"
  printf 'end\r\n' >"$folder/RES/script/none.txt"
  # Escape waits in the keyboard buffer until the script is done.
  printf 'wait 20\nkey Enter\nkey Esc\n' >"$folder/input.txt"
  head -c $((512 * 1024 * 1024)) /dev/urandom >"$folder/BIG.BIN"

  local cp_ms=() with_ms=() without_ms=() start
  timed() {  # prints the wall time of the command in ms
    sync
    start=$EPOCHREALTIME
    "$@" >/dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'
  }
  launcher() {
    (cd "$folder" && "$vkstrt" --video headless --clock real --drive "C=$folder" \
      --start "C:\\$1" --input "$folder/input.txt" </dev/null)
  }
  for _ in 1 2 3; do
    rm -f "$folder/COPY.BIN"
    cp_ms+=("$(timed cp "$folder/BIG.BIN" "$folder/COPY.BIN")")
    rm -f "$folder/COPY.BIN"
    with_ms+=("$(timed launcher WITH)")
    cmp -s "$folder/BIG.BIN" "$folder/COPY.BIN" || {
      echo "bench: the launcher's copy differs from the original" >&2
      exit 1
    }
    without_ms+=("$(timed launcher WITHOUT)")
  done
  rm -f "$folder/COPY.BIN" "$folder/BIG.BIN"
  median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
  local cp with without copy
  cp=$(median "${cp_ms[@]}")
  with=$(median "${with_ms[@]}")
  without=$(median "${without_ms[@]}")
  copy=$((with - without))
  row "copy of a 512 MB file (the script's copy)" "$copy ms" "cp: $cp ms" "<= 1.5 x cp" \
    "$(verdict "$copy <= 1.5 * $cp")"
}
copy_bench "$work/copy"

# --- Key sent to screen, window -------------------------------------------------
# From xdotool's start to the first presented frame that shows the key, over
# 60 keys sent at random phases of the tick (pauses of 150..260 ms, twice a
# tick's spread). The launcher's share is at most 2 ms of its own work plus
# the wait for the next 70 Hz presentation slot (14.3 ms; half of it on
# average); on top comes an allowance for xdotool to start and X to hand the
# key to the window: 8 ms, from xdotool's start to the front-end's receipt
# of the key measured under Xvfb at 4.1 ms to 7.5 ms, median 5.5 ms (the
# receipt figures, printed beside, show it for this run).
if $window && command -v xdotool >/dev/null; then
  sent_allowance_ms=8
  cat >"$work/keys-sent.sh" <<EOF
cd "$demo"
"$vkstrt" --video window --clock real --start 'C:\\RU' --trace-frames "$work/keys-sent.trace" &
pid=\$!
window=\$(timeout 10 xdotool search --sync --pid \$pid | head -n 1)
xdotool windowfocus --sync "\$window" 2>/dev/null || true
sleep 1.5
"$vkbench" press 60 150 260 "$work/keys-sent.log" -- xdotool key Down
sleep 0.3
kill \$pid
wait \$pid || true
EOF
  in_x bash "$work/keys-sent.sh" >/dev/null 2>&1 || true
  out=$("$vkbench" sent "$work/keys-sent.log" "$work/keys-sent.trace" 2>/dev/null || true)
  sent_target="median <= 9.2 + $sent_allowance_ms, max <= 16.3 + $sent_allowance_ms ms"
  if [ -z "$(field screen_max_ms "$out")" ] || [ "$(field unanswered "$out")" != 0 ]; then
    row "key sent to screen, window (xdotool)" "keys not answered" "$(field keys "$out") keys" \
      "$sent_target" MISSED
  else
    median=$(field screen_median_ms "$out")
    max=$(field screen_max_ms "$out")
    row "key sent to screen, window (xdotool)" \
      "$(field screen_min_ms "$out") / $median / $max ms" \
      "receipt $(field delivery_min_ms "$out") / $(field delivery_median_ms "$out") / $(field delivery_max_ms "$out") ms of $(field keys "$out") keys" \
      "$sent_target" \
      "$(verdict "$median <= 9.2 + $sent_allowance_ms && $max <= 16.3 + $sent_allowance_ms")"
  fi
fi

# --- A script filling one folder -----------------------------------------------
# N and 4N script copies of 4 KB files into one folder, against one cp of the
# same files: within 3 x cp, and 4 times the files within 4.5 times the time.
fill_bench() {
  local folder=$1 n
  mkdir -p "$folder/RES/script" "$folder/WITH" "$folder/WITHOUT"
  cp -r "$demo/RES/font" "$demo/RES/mmenu.bmp" "$folder/RES/"
  printf 'dir \\RES\r\nmenu 36 50 224 Fill fill.txt\r\nend\r\n' >"$folder/WITH/vkstrt.ini"
  printf 'dir \\RES\r\nmenu 36 50 224 Fill none.txt\r\nend\r\n' >"$folder/WITHOUT/vkstrt.ini"
  printf 'end\r\n' >"$folder/RES/script/none.txt"
  printf 'wait 20\nkey Enter\nkey Esc\n' >"$folder/input.txt"
  launcher() {
    (cd "$folder" && "$vkstrt" --video headless --clock real --drive "C=$folder" \
      --start "C:\\$1" --input "$folder/input.txt" </dev/null >/dev/null)
  }
  ms_of() {  # prints the wall time of the command in ms
    local start=$EPOCHREALTIME
    "$@"
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'
  }
  local -A median_of
  for n in 5000 20000; do
    rm -rf "$folder/SRC" && mkdir "$folder/SRC"
    head -c $((n * 4096)) /dev/urandom |
      (cd "$folder/SRC" && split -b 4096 -d -a 5 --additional-suffix=.DAT - F)
    awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "copy \\SRC\\F%05d.DAT \\DST\\F%05d.DAT\r\n", i, i; printf "end\r\n" }' \
      >"$folder/RES/script/fill.txt"
    local cps=() fills=() without
    for _ in 1 2 3; do
      rm -rf "$folder/DST" && mkdir "$folder/DST" && sync
      cps+=("$(ms_of cp "$folder"/SRC/* "$folder/DST/")")
      rm -rf "$folder/DST" && mkdir "$folder/DST" && sync
      without=$(ms_of launcher WITHOUT)
      fills+=("$(($(ms_of launcher WITH) - without))")
      [ "$(find "$folder/DST" -type f | wc -l)" -eq "$n" ] || {
        echo "bench: the script made no $n copies" >&2
        exit 1
      }
    done
    local cp fill spread
    cp=$(printf '%s\n' "${cps[@]}" | sort -n | sed -n 2p)
    spread=$(printf '%s\n' "${fills[@]}" | sort -n | paste -sd/ -)
    fill=$(printf '%s\n' "${fills[@]}" | sort -n | sed -n 2p)
    median_of[$n]=$fill
    row "$n copies of 4 KB into one folder" "$spread ms (min/med/max)" "cp: $cp ms (median)" "<= 3 x cp" \
      "$(verdict "$fill <= 3 * $cp")"
  done
  row "20000 against 5000 copies (medians)" "${median_of[20000]} ms" "${median_of[5000]} ms" \
    "<= 4.5 x" "$(verdict "${median_of[20000]} <= 4.5 * ${median_of[5000]}")"
  rm -rf "$folder/SRC" "$folder/DST"
}
fill_bench "$work/fill"

{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on: $machine"
  echo
  echo "| figure | measured | compared with | target | verdict |"
  echo "|---|---|---|---|---|"
  printf '%s\n' "${table[@]}"
} >"$results"
echo
echo "The table is in $results"
