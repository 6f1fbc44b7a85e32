// The script interpreter on a script of any bytes, run as the menu runs it:
// the resource folder "res" with a sprite, a picture and a one-glyph system
// font. The scratch drive holds no program that "exec" could start.
#include <cstddef>
#include <cstdint>

#include "core/korvn.h"
#include "core/main_menu.h"
#include "dos/realmode.h"
#include "pictures.h"
#include "scratch_machine.h"
#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchMachine machine;
  machine.Write("res/sprites/ball.tga", fuzz::SmallTga(6, 4, 9));
  machine.Write("res/pics/view.bmp", fuzz::ShortBmp(20));
  machine.Write("res/addon/map.dat", "map data");
  machine.Write("res/script/s.txt", fuzz::AsText(data, size));
  machine.Run([] {
    settings.dir = "res";
    TvgaChar2& glyph = SystemFont.glyphs['A'];
    glyph.width = 4;
    glyph.height = 3;
    ReshapeRows(glyph.bitmap, 3, 4);
    InitVgaMode();
    LaunchScript("res\\script\\s.txt");
  });
  return 0;
}
