// SPDX-License-Identifier: GPL-2.0-or-later
// The font description reader on a description of any bytes, in a folder
// that holds two small glyph pictures ("a.tga", "b.tga") and some of extreme
// shapes, which a description may name for all 256 codes; then a line drawn
// with the font.
#include <cstddef>
#include <cstdint>

#include "font/sfontvga.h"
#include "pictures.h"
#include "scratch_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchMachine machine;
  machine.Write("font/a.tga", fuzz::SmallTga(5, 7, 1));
  machine.Write("font/b.tga", fuzz::SmallTga(3, 2, 0));
  // Rows of no pixels, rows of one pixel, one long row, no rows, a large square.
  machine.Write("font/w0.tga", fuzz::SmallTga(0, 65535, 0));
  machine.Write("font/w1.tga", fuzz::SmallTga(1, 65535, 2));
  machine.Write("font/h1.tga", fuzz::SmallTga(65535, 1, 3));
  machine.Write("font/h0.tga", fuzz::SmallTga(65535, 0, 0));
  machine.Write("font/sq.tga", fuzz::SmallTga(255, 255, 4));
  machine.Write("font/font.txt", fuzz::AsText(data, size));
  machine.Run([] {
    TvgaGraphFont2 font;
    font.Create("font", "font.txt", 1);
    font.DrawString(300, 190, "AB ab\x80\xff", 250, 1);
    font.DrawString(0, 0, "0123456789", 0, 0);
  });
  return 0;
}
