// SPDX-License-Identifier: GPL-2.0-or-later
// Builds 320x200 8-bit BMP pictures for the tests of the picture readers.
#pragma once

#include <cstdint>
#include <vector>

// Colour table entry i is (blue i, green 255 - i, red 7i, reserved 5Ah) plus
// `seed` on every component; stored row k (line 199 - k) holds (k * 3 + x +
// seed) mod 256 at column x.
inline std::vector<uint8_t> MakeBmp(uint8_t seed) {
  std::vector<uint8_t> f(54, 0);
  f[0] = 'B';
  f[1] = 'M';
  for (int i = 0; i < 256; ++i) {
    f.push_back(static_cast<uint8_t>(i + seed));
    f.push_back(static_cast<uint8_t>(255 - i + seed));
    f.push_back(static_cast<uint8_t>(i * 7 + seed));
    f.push_back(0x5A);
  }
  for (int k = 0; k < 200; ++k) {
    for (int x = 0; x < 320; ++x)
      f.push_back(static_cast<uint8_t>(k * 3 + x + seed));
  }
  return f;
}

inline uint8_t BmpPixel(uint8_t seed, int line, int x) {
  return static_cast<uint8_t>((199 - line) * 3 + x + seed);
}
