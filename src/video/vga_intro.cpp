// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/vga_intro.h"

#include <cassert>
#include <cstdint>
#include <string_view>

#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "video/palette.h"
#include "video/picture.h"
#include "video/tbvga.h"

namespace {

constexpr int kFirstLogoHoldTicks = 56;
constexpr int kSecondLogoHoldTicks = 74;

// The hold of an intro picture: a waiting key ends it and stays waiting.
void Hold(int ticks) {
  for (int t = 0; t < ticks; ++t) {
    if (BiosKeyWaiting()) return;
    Wait1Tick();
  }
}

void ShowIntroPicture(std::string_view path, bool second, int hold_ticks) {
  BinaryFile file;
  if (file.Reset(path) != 0) return;
  // A short file leaves the colours it lacks black.
  TVGALogoColTable palette{};
  assert(video.BackBuffer);
  uint8_t* screen = video.BackBuffer->data();
  ReadPicture(file, palette,
              [screen](int r) { return screen + r * sizeof(tlogoimage::value_type); });
  FlipPagesVGA();
  // A key that skipped the first picture must not skip the second too.
  if (second) {
    while (BiosKeyWaiting())
      BiosReadKey();
  }
  for (uint16_t i = 0; i < 256; ++i)
    VGA_Palette_ChangeColor(i, 0, 0, 0);
  VGA_Palette_FadeUp(palette);
  Hold(hold_ticks);
  file.Close();
}

}  // namespace

void VGA_Show_Logo() {
  ShowIntroPicture("korvn\\logo1.bmp", false, kFirstLogoHoldTicks);
  ShowIntroPicture("korvn\\logo2.bmp", true, kSecondLogoHoldTicks);
}
