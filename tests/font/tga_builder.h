// Builds small TGA files for the tests of the TGA reader and the font.
#pragma once

#include <cstdint>
#include <vector>

struct TgaSpec {
  uint16_t width = 0;
  uint16_t height = 0;
  // Pixel bytes in file order.
  std::vector<uint8_t> pixels;
  uint8_t descriptor = 0;
  uint8_t id_length = 0;
  uint16_t colour_map_length = 0;
  uint8_t colour_map_bits = 0;
  uint8_t image_type = 1;
  // Bytes after the pixels (a footer the reader must not need).
  std::vector<uint8_t> trailer;
};

inline std::vector<uint8_t> MakeTga(const TgaSpec& s) {
  std::vector<uint8_t> f;
  auto word = [&f](uint16_t v) {
    f.push_back(static_cast<uint8_t>(v));
    f.push_back(static_cast<uint8_t>(v >> 8));
  };
  f.push_back(s.id_length);
  f.push_back(s.colour_map_length ? 1 : 0);
  f.push_back(s.image_type);
  word(0);
  word(s.colour_map_length);
  f.push_back(s.colour_map_bits);
  word(0);
  word(0);
  word(s.width);
  word(s.height);
  f.push_back(8);
  f.push_back(s.descriptor);
  // ID and colour map bytes of 0xEE, which no pixel in the tests uses.
  const uint32_t entry_bytes = (s.colour_map_bits + 7u) / 8;
  f.insert(f.end(), s.id_length + size_t{s.colour_map_length} * entry_bytes, 0xEE);
  f.insert(f.end(), s.pixels.begin(), s.pixels.end());
  f.insert(f.end(), s.trailer.begin(), s.trailer.end());
  return f;
}
