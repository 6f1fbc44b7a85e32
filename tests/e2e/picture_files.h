// SPDX-License-Identifier: GPL-2.0-or-later
// Picture files made by the tests: 320x200 8-bit BMP and 8-bit TGA images.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline void PutLe16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutLe32(std::string& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// An 8-bit 320x200 BMP (65,078 bytes): 8-bit colours `colour(i)`, pixel
// `pixel(x, y)` with y = 0 the top row (stored bottom row first).
inline std::string MakeBmp(const std::function<Rgb(int)>& colour,
                           const std::function<uint8_t(int, int)>& pixel) {
  constexpr uint32_t kWidth = 320, kHeight = 200, kDataOffset = 14 + 40 + 1024;
  std::string f = "BM";
  PutLe32(f, kDataOffset + kWidth * kHeight);
  PutLe32(f, 0);
  PutLe32(f, kDataOffset);
  PutLe32(f, 40);
  PutLe32(f, kWidth);
  PutLe32(f, kHeight);
  PutLe16(f, 1);
  PutLe16(f, 8);
  PutLe32(f, 0);
  PutLe32(f, kWidth * kHeight);
  PutLe32(f, 2835);
  PutLe32(f, 2835);
  PutLe32(f, 256);
  PutLe32(f, 0);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = colour(i);
    f.push_back(static_cast<char>(c.b));
    f.push_back(static_cast<char>(c.g));
    f.push_back(static_cast<char>(c.r));
    f.push_back(0);
  }
  for (int y = static_cast<int>(kHeight) - 1; y >= 0; --y) {
    for (int x = 0; x < static_cast<int>(kWidth); ++x)
      f.push_back(static_cast<char>(pixel(x, y)));
  }
  return f;
}

// An uncompressed 8-bit TGA with its top row first; `pixels` row by row.
inline std::string MakeTga(uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels) {
  std::string f;
  f.push_back(0);  // no image ID
  f.push_back(0);  // no colour map
  f.push_back(1);
  PutLe16(f, 0);
  PutLe16(f, 0);
  f.push_back(0);
  PutLe16(f, 0);
  PutLe16(f, 0);
  PutLe16(f, width);
  PutLe16(f, height);
  f.push_back(8);
  f.push_back(0x20);  // top-left origin
  f.append(pixels.begin(), pixels.end());
  return f;
}

}  // namespace e2e
