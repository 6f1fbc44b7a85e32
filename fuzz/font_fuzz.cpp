// The font description reader on a description of any bytes, in a folder
// that holds two glyph pictures ("a.tga", "b.tga"); then a line drawn with
// the font.
#include <cstddef>
#include <cstdint>

#include "font/sfontvga.h"
#include "pictures.h"
#include "scratch_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchMachine machine;
  machine.Write("font/a.tga", fuzz::SmallTga(5, 7, 1));
  machine.Write("font/b.tga", fuzz::SmallTga(3, 2, 0));
  machine.Write("font/font.txt", fuzz::AsText(data, size));
  machine.Run([] {
    TvgaGraphFont2 font;
    font.Create("font", "font.txt", 1);
    font.DrawString(300, 190, "AB ab\x80\xff", 250, 1);
    font.DrawString(0, 0, "0123456789", 0, 0);
  });
  return 0;
}
