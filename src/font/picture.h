// Full-screen 320x200 8-bit BMP pictures: the menu background, the "logo"
// pictures and the two intro logos.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "video/palette.h"

using tlogoimage = std::array<std::array<uint8_t, 320>, 200>;

struct tlogo {
  TVGALogoColTable palette;
  tlogoimage image;
};
static_assert(sizeof(tlogo) == 1024 + 64000);

void LoadLogo(std::string_view name, tlogo& record, uint8_t last);
void VGA_Show_Logo();
