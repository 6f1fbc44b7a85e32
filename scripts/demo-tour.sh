#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the scripts that compare another host's build with the Linux
# one (compare-windows.sh, compare-web.sh): the demo's tours as input
# scripts, each writing its shots and text dumps into the folder given.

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

