// SPDX-License-Identifier: GPL-2.0-or-later
// A console font in the PSF 1 or PSF 2 format (as Debian's console fonts
// ship them, gzip-compressed), with its Unicode table, so that a glyph can be
// found for any CP866 character.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace vpc {

class PsfFont {
 public:
  // Reads a .psf or .psf.gz file; nullopt when it cannot be read.
  static std::optional<PsfFont> Load(const std::filesystem::path& file);
  // The 8x16 font the project uses for text mode and the demo.
  static std::optional<PsfFont> LoadDefault();

  int width() const { return width_; }
  int height() const { return height_; }
  // The glyph for a code point: `height` rows, bit 7 of the first byte the
  // leftmost pixel of a row; nullptr when the font has none.
  const uint8_t* Glyph(char32_t code_point) const;
  bool Pixel(const uint8_t* glyph, int x, int y) const;

 private:
  int width_ = 8;
  int height_ = 16;
  int bytes_per_row_ = 1;
  std::vector<uint8_t> glyph_data_;
  std::map<char32_t, int> unicode_to_glyph_;
};

}  // namespace vpc
