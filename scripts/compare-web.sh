#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# compare-web.sh LINUX_BUILD WEB_BUILD: runs the demo's tours on the Linux
# vkstrt and on the web build's, under Node on the host's files and in
# headless Chromium on a page served from 127.0.0.1 (scripts/web-page-run.mjs),
# each on a copy of the Linux build's demo folder, and compares byte for byte
# what they leave: the shots, the text dumps, Vkstartr.log, Vbe.log and every
# other file of the folder. A page starts no program: the demo's host program
# runs on Linux alone, and nothing it does reaches the folder. Then keys typed
# into the page's canvas reach the menu.
set -euo pipefail
linux=$(realpath "${1:?usage: compare-web.sh LINUX_BUILD WEB_BUILD}")
web=$(realpath "${2:?usage: compare-web.sh LINUX_BUILD WEB_BUILD}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=scripts/demo-tour.sh
source "$here/demo-tour.sh"

# In a page the program runs in the folder it was given, with the tour and
# the folder for its shots copied in, and what they hold comes back.
in_page() {  # DEMO TOUR OUT ARGUMENT...
  local demo=$1 tour=$2 out=$3
  shift 3
  node "$here/web-page-run.mjs" "$web/page" "$demo" "$tour" "$out" -- "$@"
}

# run SIDE COMMAND...: both tours on SIDE's copy of the demo (COMMAND
# in_page: in Chromium).
run() {
  local side=$1
  shift
  local demo=$work/$side/demo out=$work/$side/out
  mkdir -p "$out"
  cp -r "$linux/demo" "$demo"
  tour "$out" >"$work/$side/tour.txt"
  tour_ru "$out" >"$work/$side/tour-ru.txt"
  # The log's first line is the local date and time: all runs start at the
  # same moment so that a minute passing between them changes nothing.
  local options=(--time 2009-05-31T14:05:09 --video headless)
  if [ "$1" = in_page ]; then
    in_page "$demo" "$work/$side/tour.txt" "$out" "${options[@]}" \
      --input "$work/$side/tour.txt" >"$work/$side/said" 2>&1 &&
      in_page "$demo" "$work/$side/tour-ru.txt" "$out" "${options[@]}" --start 'C:\RU' \
        --input "$work/$side/tour-ru.txt" >>"$work/$side/said" 2>&1 ||
      { echo "compare-web: the tours in Chromium failed: $(cat "$work/$side/said")" >&2; exit 1; }
    return
  fi
  (cd "$demo" && "$@" "${options[@]}" --input "$work/$side/tour.txt" </dev/null \
     >"$work/$side/said" 2>&1)
  (cd "$demo" && "$@" "${options[@]}" --start 'C:\RU' --input "$work/$side/tour-ru.txt" \
     </dev/null >>"$work/$side/said" 2>&1)
  "$@" --version >"$out/version" 2>&1
  local code=0
  "$@" --scale 9 >"$out/usage-error" 2>&1 || code=$?
  echo "exit $code" >>"$out/usage-error"
}

run linux "$linux/vkstrt"
run node node "$web/vkstrt.js"
run browser in_page

status=0
for side in node browser; do
  for file in "$work/linux/out"/*; do
    name=$(basename "$file")
    # The program's own replies are compared where it runs from a shell.
    [ $side = browser ] && [[ $name != *.png && $name != *.txt ]] && continue
    if ! cmp -s "$file" "$work/$side/out/$name"; then
      echo "compare-web: $name differs between Linux and the web build ($side)" >&2
      status=1
    fi
  done
  if ! diff -rq "$work/linux/demo" "$work/$side/demo" >&2; then
    echo "compare-web: the demo folders differ after the runs ($side, above)" >&2
    status=1
  fi
done
# The menu is up once the intro is over: the log says the fonts are loaded
# as the intro begins, which then takes 270 ticks (14.8 s) of the real clock.
menu_up() { echo "until:$1/Vkstartr.log=Loading Fonts,pause:17000"; }
# A player's keys typed into the page's canvas, in a run on the real clock,
# recorded: at the menu (once the intro is over) Ctrl+F12 writes a
# screenshot and Ctrl+F11 a capture of five seconds of it, Down and Enter run the
# second entry's script, Space ends it, Escape ends the program. The
# screenshot is the menu's as the Linux tour shot it, pixel for pixel: the
# same palette entry at each pixel (the pulse moves the entries' colours
# with the real clock). The recording, replayed by the Linux vkstrt, writes
# the same screenshot and capture, byte for byte.
mkdir -p "$work/keys/shots" "$work/keys/replayed"
cp -r "$linux/demo" "$work/keys/demo"
cp -r "$linux/demo" "$work/keys/replay-demo"
menu_up=$(menu_up "$work/keys/demo")
if ! node "$here/web-page-run.mjs" \
  "--keys=$menu_up,Ctrl+F12,Ctrl+F11,pause:5500,ArrowDown,Enter,pause:2000, ,pause:1500,Escape" "$web/page" \
  "$work/keys/demo" "$work/keys/shots" -- --video window --screenshot-dir "$work/keys/shots" \
  --record "$work/keys/shots/session.txt" >"$work/keys/said" 2>&1; then
  echo "compare-web: the run with keys in the page did not end as it should: $(cat "$work/keys/said")" >&2
  status=1
fi
if ! node "$here/png-pixels.mjs" "$work/linux/out/02-menu.png" "$work/keys/shots/vkstrt-0001.png"; then
  echo "compare-web: the page's screenshot of the menu is not the menu's" >&2
  status=1
fi
# A page that fell behind the clock (its note says after which tick) before
# the capture's end replays differently from there: then nothing is compared.
# How the replay ends is not compared: after a later fall behind it may end
# otherwise.
capture_end=$(awk '/^wait / { tick += $2 } /^gif / { end = tick + $3 } END { print end + 0 }' \
  "$work/keys/shots/session.txt")
behind=$(sed -n 's/^# the window fell behind the clock after tick \([0-9]*\).*/\1/p' \
  "$work/keys/shots/session.txt")
replayed=" which its recording replayed on Linux;"
if [ -n "$behind" ] && [ "$behind" -lt "$capture_end" ]; then
  echo "compare-web: the page fell behind the clock after tick $behind, before its capture" \
    "ended (tick $capture_end): its recording is not replayed" >&2
  replayed=" (the recording not replayed: the page fell behind the clock);"
else
  (cd "$work/keys/replayed" && "$linux/vkstrt" --video headless --drive "C=$work/keys/replay-demo" \
    --screenshot-dir . --input "$work/keys/shots/session.txt" >"$work/keys/replay-said" 2>&1) || true
  if ! cmp -s "$work/keys/shots/vkstrt-0001.png" "$work/keys/replayed/vkstrt-0001.png" ||
     ! cmp -s "$work/keys/shots/vkstrt-0002.gif" "$work/keys/replayed/vkstrt-0002.gif"; then
    echo "compare-web: the page's recording did not replay to its screenshot and capture:" \
      "$(cat "$work/keys/replay-said" "$work/keys/shots/session.txt")" >&2
    status=1
  fi
fi
ran=$(grep -a "Running Script" "$work/keys/demo/Vkstartr.log" | tr -d '\r' || true)
if [ "$ran" != '[script]: Running Script: RES\script\sprites.txt' ]; then
  echo "compare-web: keys typed into the page ran ${ran:-no script}, not the second entry's" >&2
  status=1
fi

# The page as a player opens it, playing the demo that ships with it: the
# third entry installs the add-on, the fifth asks for the demo's program,
# which the page says it cannot start, a screenshot, and Escape ends it.
# Opened again, the page has kept the add-on as the run left it, the
# screenshot and the run's recording.
kept=/home/web_user
if ! node "$here/web-page-run.mjs" "--keys=$(menu_up $kept/addons/demo),ArrowDown,ArrowDown,Enter,pause:3000,ArrowDown,ArrowDown,Enter,pause:4000,Ctrl+F12,pause:500,Escape" \
  --open='index.html?demo' --then-open=index.html "$web/page" >"$work/keys/opened" 2>&1; then
  echo "compare-web: the page did not play its demo to the end: $(cat "$work/keys/opened")" >&2
  status=1
fi
for line in 'vkstrt: cannot start HELLO: a web page cannot start programs' \
  'kept: addons/demo/ADDON/MAPS/map01.dat' 'kept: shots/vkstrt-0001.png' 'kept: recordings/demo-'; do
  if ! grep -qF "$line" "$work/keys/opened"; then
    echo "compare-web: the page's demo did not end with \"$line\": $(cat "$work/keys/opened")" >&2
    status=1
  fi
done

# An add-on published as a .zip beside the page (index.html?addon=NAME),
# its files in one folder of it: it plays. A zip with an entry that names a
# place outside is refused whole, saying which.
cp -r "$web/page" "$work/page"
(cd "$linux/demo" && find . -type f | sed 's@^\./@@') >"$work/demo-files"
pairs=()
while IFS= read -r file; do pairs+=("pack/$file=$linux/demo/$file"); done <"$work/demo-files"
node "$here/make-zip.mjs" "$work/page/pack.zip" "${pairs[@]}"
echo "outside" >"$work/outside.txt"
node "$here/make-zip.mjs" "$work/page/hostile.zip" "vkstrt.ini=$linux/demo/vkstrt.ini" \
  "../outside.txt=$work/outside.txt"
if ! node "$here/web-page-run.mjs" "--keys=$(menu_up $kept/addons/pack),Escape" --open='index.html?addon=pack.zip' \
  "$work/page" >"$work/keys/zip" 2>&1; then
  echo "compare-web: the add-on's zip did not play: $(cat "$work/keys/zip")" >&2
  status=1
fi
if node "$here/web-page-run.mjs" --open='index.html?addon=hostile.zip' "$work/page" \
  >"$work/keys/hostile" 2>&1 || ! grep -q '"../outside.txt" names a place outside' "$work/keys/hostile"; then
  echo "compare-web: a zip naming a place outside was not refused: $(cat "$work/keys/hostile")" >&2
  status=1
fi
# The page fetches only a zip beside it, never an address elsewhere.
if node "$here/web-page-run.mjs" --open='index.html?addon=../pack.zip' "$work/page" \
  >"$work/keys/elsewhere" 2>&1 || ! grep -q 'plays only a .zip beside it' "$work/keys/elsewhere"; then
  echo "compare-web: the page took a zip from elsewhere: $(cat "$work/keys/elsewhere")" >&2
  status=1
fi

count=$(find "$work/linux/out" "$work/linux/demo" -type f | wc -l)
shots=$(find "$work/linux/out" -name '*.png' -o -name '*.txt' | wc -l)
[ "$status" -eq 0 ] && echo "compare-web: $count files the same on Linux and the web build," \
  "under Node and in Chromium ($shots shots and text dumps of the tours); keys typed into" \
  "the page moved the menu's highlight and took its screenshot and capture,$replayed the page" \
  "played its own demo, said why its program did not start and kept what the run left; it" \
  "played an add-on's zip, and refused a hostile one"
exit "$status"
