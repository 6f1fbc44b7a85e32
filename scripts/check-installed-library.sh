#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The installed vkstrt's add-on library, as a player meets it: started with
# no argument in an empty folder, under Xvfb. It must look as the tests keep
# it, play the demo on Enter and come back on Escape; its own folder browser
# must open an add-on, which then heads the list; a desktop chooser on the
# PATH (a stand-in zenity) must be asked and its answer played.
#
#   scripts/check-installed-library.sh PROGRAM DEMO_MENU_SHOT
#
# PROGRAM is the installed vkstrt, DEMO_MENU_SHOT the demo's menu as
# `make run` shot it (build-run/demo-shots/03-menu.png).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
menu_shot=$2
kept=$PWD/tests/e2e/library.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "library: $*" >&2
  exit 1
}

# Runs the program in $work/here with the input script on stdin, no chooser
# on its PATH but $work/programs, and no session bus (so no desktop portal);
# on the virtual clock, so that its screens are those of a headless run.
play() {
  cat >"$work/input.txt"
  (cd "$work/here" &&
    XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" xvfb-run -a \
      env PATH="$work/programs" DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR="$work/runtime" \
      "$program" --video window --clock virtual --input "$work/input.txt" \
      </dev/null 2>"$work/err.txt") || fail "the run failed: $(cat "$work/err.txt")"
}

# The first non-blank row of a text dump but the title and its rule.
first_entry() {
  grep -v '^ *$' "$work/here/$1" | sed -n 3p | sed 's/ *$//'
}

mkdir -p "$work/here" "$work/programs" "$work/runtime"

# 1. Nothing played yet: the screen as kept, the demo played from it.
play <<'EOF'
wait 11
shot library.png
key Enter
wait 270
shot demo.png
key Esc
wait 40
text after.txt
key Esc
EOF
cmp "$work/here/library.png" "$kept" || fail "the library's screen differs from $kept"
cmp "$work/here/demo.png" "$menu_shot" || fail "Enter in the library did not play the demo"
[ "$(head -n 1 "$work/here/after.txt")" = "vkstrt: the add-on library" ] ||
  fail "Escape in the demo did not come back to the library"
[ ! -s "$work/err.txt" ] || fail "the library said: $(cat "$work/err.txt")"

# 2. The built-in browser (no chooser installed): "Open a folder...", then
# addon/ (after ".."), then "[Play this add-on]". The next run lists it first.
# The add-on is a copy of the demo: its menu takes keys once its title
# screens are over (270 ticks).
cp -R "$(dirname "$program")/../share/vkstrt/demo" "$work/here/addon"
chmod -R u+w "$work/here/addon"
play <<'EOF'
wait 10
key Down
key Enter
wait 5
key Down
key Enter
wait 5
key Enter
wait 270
key Esc
wait 40
key Esc
EOF
play <<'EOF'
wait 10
text list.txt
key Esc
EOF
[ "$(first_entry list.txt)" = " $work/here/addon" ] ||
  fail "the folder opened in the browser does not head the list: $(cat "$work/here/list.txt")"

# 3. A desktop chooser on the PATH is asked, and what it answers is played.
cp -R "$work/here/addon" "$work/chosen"
cat >"$work/programs/zenity" <<EOF
#!/bin/sh
echo asked >"$work/asked"
echo "$work/chosen"
EOF
chmod +x "$work/programs/zenity"
play <<'EOF'
wait 10
key Down
key Down
key Enter
wait 270
key Esc
wait 40
text list.txt
key Esc
EOF
[ -e "$work/asked" ] || fail "the desktop's chooser was not asked"
[ "$(first_entry list.txt)" = " $work/chosen" ] ||
  fail "the chooser's answer does not head the list: $(cat "$work/here/list.txt")"
echo "library: the installed $program shows, plays and remembers add-ons"
