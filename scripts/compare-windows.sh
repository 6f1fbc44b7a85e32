#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# compare-windows.sh LINUX_BUILD WINDOWS_BUILD: runs the same input scripts on
# the Linux vkstrt and on the Windows one (under Wine), each on a copy of its
# own build's demo folder, and compares byte for byte what they leave: the
# shots, the text dumps, Vkstartr.log, Vbe.log and every other file of the
# folder (the demo folders themselves, as each build's mkdemo made them,
# too). The host program the demo starts is each host's own and is left out.
# A DOS program started through a stand-in runner shows that both builds
# would give DOSBox the same command line (Debian has no Windows DOSBox to
# run).
set -euo pipefail
linux=$(realpath "${1:?usage: compare-windows.sh LINUX_BUILD WINDOWS_BUILD}")
windows=$(realpath "${2:?usage: compare-windows.sh LINUX_BUILD WINDOWS_BUILD}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
host_program=BIN/HELLO

# shellcheck source=scripts/demo-tour.sh
source "$here/demo-tour.sh"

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
cp -r "$linux/demo" "$work/linux/demo-before"
cp -r "$windows/demo" "$work/windows/demo-before"
run linux "$linux/vkstrt"
run windows "$here/wine-run.sh" "$windows/wine" "$windows/vkstrt.exe"
# A DOS program started through the runner: a stand-in (runner-stub) records
# the command line each build would give DOSBox, which must be the same but
# for the host paths of the drive and of the runner's configuration file.
runner_tour() {
  cat <<TOUR
wait 270
key Down
key Down
key Down
key Down
key Enter
wait 40
key Esc
TOUR
}
runner() {  # SIDE STUB RECORD COMMAND...: RECORD the record's path as SIDE names it
  local side=$1 stub=$2 record=$3
  shift 3
  local folder=$work/$side/runner
  cp -r "$work/$side/demo-before" "$folder"
  mkdir -p "$folder/LongGameFolder"
  printf '@echo off\r\necho %%1\r\n' >"$folder/LongGameFolder/Install.bat"
  printf 'exec1 \\LongGameFolder\\Install.bat "/d C:\\GAME a  b"\r\nend\r\n' \
    >"$folder/RES/script/hello.txt"
  runner_tour >"$work/$side/runner-tour.txt"
  (cd "$folder" && RUNNER_STUB_RECORD="$record" "$@" --video headless --programs trusted \
    --dos-runner "$stub" --input "$work/$side/runner-tour.txt" </dev/null >/dev/null 2>&1) || true
  # The host's own paths: the configuration file's and the drive's.
  sed -E '/^-conf$/{n;s/.*/<configuration file>/}; s/^(mount [A-Z]) .*/\1 <host folder>/' \
    "$work/$side/runner.txt" >"$work/$side/out/runner-command-line"
}
runner linux "$linux/tests/runner-stub" "$work/linux/runner.txt" "$linux/vkstrt"
runner windows "$(winepath -w "$windows/tests/runner-stub.exe" 2>/dev/null)" \
  "$(winepath -w "$work/windows/runner.txt" 2>/dev/null)" \
  "$here/wine-run.sh" "$windows/wine" "$windows/vkstrt.exe"
grep -q '^call ' "$work/linux/out/runner-command-line" ||
  { echo "compare-windows: the runner was not started" >&2; exit 1; }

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
