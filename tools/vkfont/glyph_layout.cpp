// SPDX-License-Identifier: GPL-2.0-or-later
#include "glyph_layout.h"

#include <algorithm>
#include <cctype>

namespace vkfont {

// Measures sample text for a glyph font without drawing it, in two passes over the lines. The
// first finds the tallest glyph in use and collects the codes without a picture, and the second
// walks a pen along each line to find the widest right edge. The line pitch from the first pass
// then gives the total height.
GlyphLayout LayOutGlyphs(const TvgaGraphFont2& font, const std::vector<std::string>& lines,
                         uint32_t line_gap) {
  GlyphLayout layout;
  for (const std::string& line : lines) {
    for (const char c : line) {
      const auto code = static_cast<uint8_t>(c);
      if (font.HasGlyph(code)) {
        layout.line_pitch = std::max<uint32_t>(layout.line_pitch, font.glyphs[code].height);
      } else if (code != ' ' && std::ranges::find(layout.missing, code) == layout.missing.end()) {
        layout.missing.push_back(code);
      }
    }
  }
  // No glyph at all, or no lines: width and height stay 0, though `missing` may be filled. Past
  // here there is at least one line, so the height below cannot wrap under zero.
  if (layout.line_pitch == 0) return layout;
  layout.line_pitch += line_gap;
  uint16_t advance = font.advance;
  for (const std::string& line : lines) {
    // The pen wraps at 16 bits as DrawString's does; a glyph past the wrap
    // makes the line too wide to show.
    uint16_t pen = 0;
    for (const char c : line) {
      const auto code = static_cast<uint8_t>(c);
      if (font.HasGlyph(code)) {
        layout.width = std::max<uint32_t>(layout.width, uint32_t{pen} + font.glyphs[code].width);
      }
      advance = font.AdvanceAfter(code, advance);
      pen = static_cast<uint16_t>(pen + advance);
    }
  }
  // The last line has no gap under it: 2 lines of 10 pixels with a gap of 2 give 2 * 12 - 2 = 22.
  layout.height = static_cast<uint32_t>(lines.size()) * layout.line_pitch - line_gap;
  return layout;
}

bool IsGlyphFontDescription(const std::string& file) {
  if (file.size() < 4) return false;
  std::string extension = file.substr(file.size() - 4);
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".txt";
}

}  // namespace vkfont
