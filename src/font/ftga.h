// SPDX-License-Identifier: GPL-2.0-or-later
// The TGA reader: small 8-bit palette-index pictures (glyphs, sprites) into rows of bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "font/picture_rows.h"

#pragma pack(push, 1)
struct tgaheader {
  uint8_t idlength = 0;
  uint8_t colourmaptype = 0;
  uint8_t imagetype = 0;
  uint16_t colourmapstart = 0;
  uint16_t colourmaplength = 0;
  uint8_t colourmapbits = 0;
  uint16_t xorigin = 0;
  uint16_t yorigin = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bits = 0;
  uint8_t descriptor = 0;
};
#pragma pack(pop)
static_assert(sizeof(tgaheader) == 18);

void TGA256_LoadFromFile(std::string_view name, tbarr& rows, uint16_t& width, uint16_t& height);
