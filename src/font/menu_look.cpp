// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/menu_look.h"

#include "video/palette.h"

// Holds the two shared fonts and sets three adjacent 16-colour palette ramps.
TvgaGraphFont2 SystemFont;
TvgaGraphFont2 MenuFont;

void ResetMenuLook() {
  SystemFont = TvgaGraphFont2{};
  MenuFont = TvgaGraphFont2{};
}

void SetMenuRamps() {
  // 63 is the highest level of a 6-bit VGA colour channel.
  VGA_Palette_Blend(208, 0, 0, 0, 223, 63, 0, 0);
  VGA_Palette_Blend(224, 0, 0, 0, 239, 63, 63, 0);
  VGA_Palette_Blend(240, 0, 0, 0, 255, 63, 63, 63);
}
