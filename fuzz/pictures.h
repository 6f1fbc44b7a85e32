// SPDX-License-Identifier: GPL-2.0-or-later
// Valid pictures that the font and script targets put on the scratch drive,
// so that their inputs find something to load.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

// An uncompressed 8-bit TGA of `width` x `height` pixels of value `fill`,
// stored bottom row first.
inline std::string SmallTga(uint16_t width, uint16_t height, uint8_t fill) {
  std::string file(18, '\0');
  file[2] = 1;  // colour-mapped, uncompressed
  file[12] = static_cast<char>(width & 0xFF);
  file[13] = static_cast<char>(width >> 8);
  file[14] = static_cast<char>(height & 0xFF);
  file[15] = static_cast<char>(height >> 8);
  file[16] = 8;
  file.append(size_t{width} * height, static_cast<char>(fill));
  return file;
}

// The start of a 320x200 8-bit BMP: the headers, a grey ramp palette and
// `rows` rows; the rest of the picture is missing, as in a cut-short file.
inline std::string ShortBmp(int rows) {
  std::string file(54, '\0');
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 256; ++i) {
    const char v = static_cast<char>(i);
    file += {v, v, v, '\0'};
  }
  file.append(size_t(320) * rows, '\x07');
  return file;
}

}  // namespace fuzz
