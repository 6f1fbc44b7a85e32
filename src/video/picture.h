// SPDX-License-Identifier: GPL-2.0-or-later
// Full-screen 320x200 8-bit BMP pictures: the menu background and the "logo"
// pictures, and the reader that the intro logos (video/vga_intro.h) share.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "video/palette.h"

using tlogoimage = std::array<std::array<uint8_t, 320>, 200>;

struct tlogo {
  TVGALogoColTable palette;
  tlogoimage image;
};
static_assert(sizeof(tlogo) == 1024 + 64000);

class BinaryFile;

void LoadLogo(std::string_view name, tlogo& record, uint8_t last);

// Reads the colour table and the rows, bottom row first, until the file
// ends. What a short file does not supply keeps what the destination held.
// `row_at(r)` gives the 320 bytes of row r.
void ReadPicture(BinaryFile& file, TVGALogoColTable& palette,
                 const std::function<uint8_t*(int)>& row_at);
