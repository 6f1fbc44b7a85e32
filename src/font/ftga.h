// The TGA reader: small 8-bit palette-index pictures (glyphs, sprites) into rows of bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

// An image as rows of bytes; rows[y][x], row 0 at the top.
using tbarr = std::vector<std::vector<uint8_t>>;

// Gives `rows` the shape height x width: cells in both shapes keep their
// values, new cells are zero, the rest is released.
void ReshapeRows(tbarr& rows, uint16_t height, uint16_t width);

void TGA256_LoadFromFile(std::string_view name, tbarr& rows, uint16_t& width, uint16_t& height);
