#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# compare-windows.sh LINUX_BUILD WINDOWS_BUILD: runs the same input scripts on
# the Linux vkstrt and on the Windows one (under Wine), each on a copy of its
# own build's demo folder, and compares byte for byte what they leave: the
# shots, the text dumps, Vkstartr.log, Vbe.log and every other file of the
# folder (the demo folders themselves, as each build's mkdemo made them,
# too). The host program the demo starts is each host's own and is left out.
set -euo pipefail
linux=$(realpath "${1:?usage: compare-windows.sh LINUX_BUILD WINDOWS_BUILD}")
windows=$(realpath "${2:?usage: compare-windows.sh LINUX_BUILD WINDOWS_BUILD}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
host_program=BIN/HELLO

# The tour of the demo: the intro, the menu, every entry, then the Russian
# configuration; a shot and a text dump where the screen has something to
# say.
tour() {
  local out=$1
  cat <<TOUR
wait 70
shot $out/01-intro.png
wait 200
shot $out/02-menu.png
text $out/02-menu.txt
key Enter
wait 10
shot $out/03-picture.png
wait 60
key Down
key Enter
wait 5
shot $out/04-sprites.png
key Space
wait 5
key Down
key Enter
wait 10
shot $out/05-installed.png
wait 40
key Down
key Enter
wait 10
shot $out/06-removed.png
wait 40
key Down
key Enter
wait 10
text $out/07-program.txt
wait 40
key Down
wait 4
shot $out/08-quit.png
key Esc
TOUR
}
tour_ru() {
  local out=$1
  cat <<TOUR
wait 5
shot $out/11-menu-russian.png
text $out/11-menu-russian.txt
key Up
wait 4
shot $out/12-quit-russian.png
key Enter
TOUR
}

# run SIDE COMMAND...: both tours on SIDE's copy of the demo.
run() {
  local side=$1
  shift
  local demo=$work/$side/demo out=$work/$side/out
  mkdir -p "$out"
  tour "$out" >"$work/$side/tour.txt"
  tour_ru "$out" >"$work/$side/tour-ru.txt"
  local said=$work/$side/said
  # The log's first line is the local date and time: both runs start at the
  # same moment so that a minute passing between them changes nothing.
  set -- "$@" --time 2009-05-31T14:05:09
  (cd "$demo" && "$@" --video headless --input "$work/$side/tour.txt" </dev/null >"$said" 2>&1)
  (cd "$demo" && "$@" --video headless --start 'C:\RU' --input "$work/$side/tour-ru.txt" \
     </dev/null >>"$said" 2>&1)
}

mkdir -p "$work/linux" "$work/windows"
cp -r "$linux/demo" "$work/linux/demo"
cp -r "$windows/demo" "$work/windows/demo"
run linux "$linux/vkstrt"
run windows "$here/wine-run.sh" "$windows/wine" "$windows/vkstrt.exe"
# The program's own replies, and a usage error's message and exit code. Not
# --help, which names each host's own ways (HostOptionsHelp.TheHostsTexts-
# DifferInTheirOwnPassagesOnly keeps the rest the same).
for side in linux windows; do
  if [ $side = linux ]; then program=("$linux/vkstrt"); else
    program=("$here/wine-run.sh" "$windows/wine" "$windows/vkstrt.exe")
  fi
  "${program[@]}" --version >"$work/$side/out/version" 2>&1
  code=0
  "${program[@]}" --scale 9 >"$work/$side/out/usage-error" 2>&1 || code=$?
  echo "exit $code" >>"$work/$side/out/usage-error"
done

status=0
# The outputs: their paths differ, their bytes must not.
for file in "$work/linux/out"/*; do
  name=$(basename "$file")
  if ! cmp -s "$file" "$work/windows/out/$name"; then
    echo "compare-windows: $name differs between Linux and Windows" >&2
    status=1
  fi
done
# What the runs printed names each host's own folders; the host program's
# greeting must come as often on both.
greetings() { grep -c "^Hello from the demo's host program" "$work/$1/said" || true; }
if [ "$(greetings linux)" != "$(greetings windows)" ]; then
  echo "compare-windows: the host program said hello $(greetings linux) times on Linux," \
    "$(greetings windows) on Windows" >&2
  status=1
fi
if ! diff -rq -x "$(basename "$host_program")" "$work/linux/demo" "$work/windows/demo" >&2; then
  echo "compare-windows: the demo folders differ after the runs (above)" >&2
  status=1
fi
count=$(find "$work/linux/out" "$work/linux/demo" -type f | wc -l)
[ "$status" -eq 0 ] && echo "compare-windows: $count files the same on Linux and Windows"
exit "$status"
