#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the launcher on the demo folder (made by the build in BUILD/demo).
#
#   scripts/run-demo.sh BUILD
#
# With a display (DISPLAY or WAYLAND_DISPLAY) the launcher opens its window
# in BUILD/demo. Without one, or with VK_DEMO_HEADLESS=1, it takes a headless
# tour instead -- the intro, the menu, every entry, Escape; then the Russian
# configuration, ended by its quit entry -- and leaves numbered screenshots
# in BUILD/demo-shots/.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
demo="$build/demo"
launcher="$build/vkstrt"
for need in "$launcher" "$demo/vkstrt.ini"; do
  if [ ! -e "$need" ]; then
    echo "run-demo: $need is missing; build first (make run does)" >&2
    exit 1
  fi
done

if [ -z "${VK_DEMO_HEADLESS:-}" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cd "$demo"
  exec "$launcher"
fi

shots="$build/demo-shots"
rm -rf "$shots"
mkdir -p "$shots"

# Steps run one after the other; `wait N` lets N timer ticks (18.2 a second)
# pass on the virtual clock, so the whole tour takes a moment.
cat >"$shots/tour.txt" <<TOUR
# The intro: the first picture fades in over 63 ticks and stays 56, the
# second fades in and stays 74; keys pressed now would skip them.
wait 70
shot $shots/01-intro-first.png
wait 130
shot $shots/02-intro-second.png
wait 70
shot $shots/03-menu.png
wait 4
shot $shots/04-menu-pulse.png
# Show a picture: its own palette, two messages, three seconds.
key Enter
wait 10
shot $shots/05-picture.png
wait 60
# Draw sprites, then the key the script waits for.
key Down
key Enter
wait 5
shot $shots/06-sprites.png
key Space
wait 5
# Install the add-on, then remove it.
key Down
key Enter
wait 10
shot $shots/07-installed.png
wait 40
key Down
key Enter
wait 10
shot $shots/08-removed.png
wait 40
# Run a program: text mode for it, then back to 320x200.
key Down
key Enter
wait 10
shot $shots/09-program-ran.png
wait 40
key Down
wait 4
shot $shots/10-quit-highlighted.png
key Esc
TOUR

cat >"$shots/tour-ru.txt" <<TOUR
# The Russian configuration in C:\\RU: no intro pictures there, so the menu
# comes at once. Up from the first entry wraps to the last, the quit entry.
wait 5
shot $shots/11-menu-russian.png
key Up
wait 4
shot $shots/12-quit-highlighted-russian.png
key Enter
TOUR

run() {
  local name=$1
  shift
  local code=0
  (cd "$demo" && "$launcher" --video headless "$@" </dev/null) || code=$?
  if [ "$code" -ne 0 ]; then
    echo "run-demo: the $name tour ended with exit code $code" >&2
    echo "run-demo: shots so far are in $shots/" >&2
    exit "$code"
  fi
}

echo "No display: taking the headless tour of the demo."
run English --input "$shots/tour.txt"
run Russian --start 'C:\RU' --input "$shots/tour-ru.txt"
echo
echo "The tour's screenshots are in $shots/:"
(cd "$shots" && ls -1 ./*.png | sed 's|^\./|  |')
echo "The launcher's logs: $demo/Vkstartr.log and $demo/RU/Vkstartr.log"
