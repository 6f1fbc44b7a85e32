// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's pictures and sprites, drawn procedurally.
#pragma once

#include <string>

#include "image.h"
#include "platform/vga/psf_font.h"

namespace mkdemo {

struct Picture {
  IndexedImage image{kScreenWidth, kScreenHeight};
  Palette palette{};
};

// Entry 0 is black in every picture: the system font's shadow drawn on base
// colour 254 lands on it.
//
// The menu background uses entries 0-127 only, because the menu loads just
// those from it; 208-255 hold the launcher's three ramps so that a picture
// viewer shows the file as the menu does.
Picture MenuBackground();
// A picture for the "logo" command: entries 0-207 its own, 208-255 the same
// ramps as the menu, so that script messages keep their colours on it.
Picture ShowPicture();
// The two intro pictures, each with a whole palette of its own.
Picture IntroLogo(int number, const vpc::PsfFont& font);

// Sprites in the menu's palette (the background's colours and the ramps),
// colour 0 the transparent background.
IndexedImage GemSprite();
IndexedImage BallSprite();
// A framed plate with a caption: meant for mode 0, which paints its dark
// background too.
IndexedImage PlateSprite(const Palette& menu, const vpc::PsfFont& font, const std::string& text);

}  // namespace mkdemo
