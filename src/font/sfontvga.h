// SPDX-License-Identifier: GPL-2.0-or-later
// The picture-per-glyph font with which every text is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "font/ftga.h"

struct TvgaChar2 {
  uint16_t width = 0;
  uint16_t height = 0;
  tbarr bitmap;
};
using TvgaFontData2 = std::array<TvgaChar2, 256>;

// The spacing the launcher creates its two fonts with.
constexpr int16_t kFontSpacing = 2;

class TvgaGraphFont2 {
 public:
  bool Create(std::string_view folder, std::string_view fileName, int16_t spacing);
  void DrawString(uint16_t x, uint16_t y, std::string_view text, uint32_t colour, uint8_t mode);
  void DrawChar(uint16_t x, uint16_t y, uint16_t code, uint32_t colour, uint8_t mode);
  // Whether `code` has a picture that DrawChar draws.
  bool HasGlyph(uint16_t code) const;
  // The advance DrawChar leaves in force after `code`, `before` being the one
  // in force until then: what the pen of DrawString moves by.
  uint16_t AdvanceAfter(uint16_t code, uint16_t before) const;

  int16_t spacing = 0;
  uint16_t advance = 0;
  int32_t reserved = 0;  // set to 127 by Create, read by nothing
  // Changed by Create alone.
  TvgaFontData2 glyphs;

 private:
  // Where DrawString put the glyphs of its last string, in what colour and
  // mode, and the window's bytes it left: drawn again over those very bytes,
  // the string leaves them as they are.
  struct Drawn {
    std::vector<std::pair<const TvgaChar2*, uint32_t>> placed;
    uint32_t colour = 0;
    uint8_t mode = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const Drawn&) const = default;
  };
  Drawn drawn_;
};
