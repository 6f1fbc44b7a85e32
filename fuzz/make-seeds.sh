#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the seed corpora of the fuzz targets into fuzz/seeds/<target>/ from
# the project's own files: the demo texts, and the pictures that the demo
# build made (BUILD/demo), some of them cut short. The committed corpora in
# fuzz/corpus/ grew from these seeds.
#
#   fuzz/make-seeds.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
demo="$build/demo"
if [ ! -e "$demo/RES/sprites/ball.tga" ]; then
  echo "make-seeds: $demo is missing; build the demo first (make build)" >&2
  exit 1
fi
out=fuzz/seeds
rm -rf "$out"
mkdir -p "$out"/{word_reader,config,script,font,tga,bmp,input_script}

# Text readers: the demo's own files. The word reader's seeds start with the
# byte that picks the order of the reads.
for f in demo/vkstrt.ini demo/vkstrt-ru.ini; do
  cp "$f" "$out/config/$(basename "$f")"
done
for f in demo/RES/script/*.txt; do
  cp "$f" "$out/script/$(basename "$f")"
done
cp "$demo/RES/font/sysfont.txt" "$demo/RES/font/vrkfont.txt" "$out/font/"
# The font target's folder holds a.tga and b.tga.
printf '65 a.tga\n66 b.tga\n300 a.tga\n97 missing.tga\nend\n' >"$out/font/two-glyphs.txt"
# Every code given one of the pictures of extreme shape that the folder also
# holds; one more seed mixes them.
for p in w0 w1 h1 h0 sq; do
  for code in $(seq 0 255); do printf '%d %s.tga\r\n' "$code" "$p"; done >"$out/font/all-$p.txt"
  printf '256 end\r\n' >>"$out/font/all-$p.txt"
done
shapes=(w0 w1 h1 h0 sq a b)
for code in $(seq 0 255); do printf '%d %s.tga\r\n' "$code" "${shapes[$((code % 7))]}"; done \
  >"$out/font/all-mixed.txt"
printf '256 end\r\n' >>"$out/font/all-mixed.txt"
i=0
for f in demo/vkstrt.ini demo/RES/script/sprites.txt "$demo/RES/font/sysfont.txt"; do
  for order in '\x00' '\x9a' '\xe4'; do
    { printf "$order"; cat "$f"; } >"$out/word_reader/seed$i"
    i=$((i + 1))
  done
done
printf '\x0a12 $1F 0x10 %%101 &17 +4 1.5 -2e3 .5 4294967295 4294967296 ' >"$out/word_reader/numbers"
printf '\x00"quoted word" {comment} word\r\nnext\x1aafter' >"$out/word_reader/words"

# Pictures: the demo's sprites and glyphs whole and cut short.
cp "$demo"/RES/sprites/*.tga "$out/tga/"
cp "$demo/RES/font/sys/c065.tga" "$out/tga/glyph.tga"
head -c 100 "$demo/RES/sprites/ball.tga" >"$out/tga/ball-short.tga"
head -c 18 "$demo/RES/sprites/ball.tga" >"$out/tga/header-only.tga"
# Extreme shapes: width x height, and how many pixel bytes follow the header
# (fewer than the shape needs cuts the file short).
tga() {
  printf '\0\0\1\0\0\0\0\0\0\0\0\0'
  printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"
  printf "\\x$(printf %02x $(($2 & 255)))\\x$(printf %02x $(($2 >> 8)))"
  printf '\x08\0'
  head -c "$3" /dev/zero | tr '\0' '\5'
}
tga 0 65535 0 >"$out/tga/w0-h65535.tga"
tga 65535 0 0 >"$out/tga/w65535-h0.tga"
tga 1 8000 8000 >"$out/tga/w1-h8000.tga"
tga 8000 1 8000 >"$out/tga/w8000-h1.tga"
tga 90 90 8100 >"$out/tga/w90-h90.tga"
tga 255 255 8000 >"$out/tga/w255-h255-short.tga"
tga 65535 65535 0 >"$out/tga/w65535-h65535-header-only.tga"
head -c $((54 + 1024 + 320 * 4)) "$demo/RES/pics/view.bmp" >"$out/bmp/view-four-rows.bmp"
head -c $((54 + 512)) "$demo/RES/pics/view.bmp" >"$out/bmp/view-half-palette.bmp"
head -c 54 "$demo/korvn/logo1.bmp" >"$out/bmp/header-only.bmp"
cp "$demo/korvn/logo1.bmp" "$out/bmp/logo1.bmp"

# The headless runner's input scripts: the demo tour's kinds of step.
cat >"$out/input_script/tour.txt" <<'TOUR'
# The intro, then the menu.
wait 70
shot shots/01.png
key Enter
key Down
key Space
type Привет, world
key F10
key Escape
text screen.txt
TOUR
printf '\xef\xbb\xbfkey A\r\nwait 0\r\n\r\n   # comment\r\ntype  two  blanks\r\n' >"$out/input_script/crlf.txt"
echo "make-seeds: seeds in $out"
