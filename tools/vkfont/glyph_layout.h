// SPDX-License-Identifier: GPL-2.0-or-later
// Where the sample text goes with a picture-per-glyph font: line by line,
// by the advance rules of the launcher's own drawing, and which of its
// characters the font has no picture for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "font/sfontvga.h"

namespace vkfont {

struct GlyphLayout {
  // The pixels drawn, from the pen's start: the right edge of the widest
  // line and the height of the lines with their gaps. Zero when nothing is
  // drawn.
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t line_pitch = 0;  // from one line's top to the next one's
  // The codes of the text (CP866) without a picture, each once, in the order
  // they come; a space is none, as it is never drawn.
  std::vector<uint8_t> missing;
};

// The font's `advance` is the one in force before the first line, as
// DrawString will find it; each line goes on with the advance the line
// before it left.
GlyphLayout LayOutGlyphs(const TvgaGraphFont2& font, const std::vector<std::string>& lines,
                         uint32_t line_gap);

// Whether `file` names a glyph font's description (a .txt file) rather than a
// binary font file.
bool IsGlyphFontDescription(const std::string& file);

}  // namespace vkfont
