// SPDX-License-Identifier: GPL-2.0-or-later
// Builds small TGA files for the tests of the TGA reader and the font.
#pragma once

#include <cstdint>
#include <vector>

// The header fields besides the size.
struct TgaLayout {
  uint8_t descriptor = 0;
  uint8_t id_length = 0;
  uint16_t colour_map_length = 0;
  uint8_t colour_map_bits = 0;
  uint8_t image_type = 1;
};

// `pixels` in file order; `trailer` follows them (a footer the reader must not need).
inline std::vector<uint8_t> MakeTga(uint16_t width, uint16_t height,
                                    const std::vector<uint8_t>& pixels, TgaLayout layout = {},
                                    const std::vector<uint8_t>& trailer = {}) {
  std::vector<uint8_t> f;
  auto word = [&f](uint16_t v) {
    f.push_back(static_cast<uint8_t>(v));
    f.push_back(static_cast<uint8_t>(v >> 8));
  };
  f.push_back(layout.id_length);
  f.push_back(layout.colour_map_length ? 1 : 0);
  f.push_back(layout.image_type);
  word(0);
  word(layout.colour_map_length);
  f.push_back(layout.colour_map_bits);
  word(0);
  word(0);
  word(width);
  word(height);
  f.push_back(8);
  f.push_back(layout.descriptor);
  // ID and colour map bytes of EEh, which no pixel in the tests uses.
  const uint32_t entry_bytes = (layout.colour_map_bits + 7u) / 8;
  f.insert(f.end(), layout.id_length + size_t{layout.colour_map_length} * entry_bytes, 0xEE);
  f.insert(f.end(), pixels.begin(), pixels.end());
  f.insert(f.end(), trailer.begin(), trailer.end());
  return f;
}
