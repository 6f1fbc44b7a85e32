// SPDX-License-Identifier: GPL-2.0-or-later
// The script interpreter on a script of any bytes, run as the menu runs it:
// the resource folder "res" with a sprite, a picture, a batch file and a
// one-glyph system font. The scratch drive holds no host program that "exec"
// could start; DOS programs go to a recording runner (runner_record.h).
// After each input nothing outside the drive may have changed (canary.h).
#include <cstddef>
#include <cstdint>

#include "canary.h"
#include "dos/realmode.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "pictures.h"
#include "runner_record.h"
#include "scratch_machine.h"
#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::Canary canary(fuzz::ScratchDrive::Get().parent());
  fuzz::RunnerRecord& runs = fuzz::RunnerRecord::Get();
  {
    fuzz::ScratchMachine machine(fuzz::RunnerRecord::Command());
    machine.Write("res/sprites/ball.tga", fuzz::SmallTga(6, 4, 9));
    machine.Write("res/pics/view.bmp", fuzz::ShortBmp(20));
    machine.Write("res/addon/map.dat", "map data");
    machine.Write("res/run.bat", "@echo off\r\n");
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
  }
  runs.CheckAndClear(fuzz::ScratchDrive::Get().root());
  canary.Check();
  return 0;
}
