// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's two picture-per-glyph fonts, drawn from the console fonts:
// one small TGA per character and a description that lists them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "image.h"
#include "platform/vga/psf_font.h"

namespace mkdemo {

// The printable code page 866 characters the fonts cover: ASCII 33-126, the
// Cyrillic letters 80h-AFh and E0h-F7h, and the numero sign. The space is
// never drawn by the launcher (it only moves the pen), so it has no glyph.
std::vector<uint8_t> CoveredCodes();

enum class FontStyle {
  // For the version line (drawn at row 190) and the script messages: strokes of value 1 with a
  // value-2 shadow, which on base
  // colour 222 gives the red ramp's brightest red on the black that starts
  // the next ramp.
  System,
  // For labels and menu entries: strokes shaded from 15 at the top to 8 at
  // the bottom with a value-1 rim, so that the ramp a base colour
  // starts shows in every glyph and the highlight's pulse brightens it all.
  Menu,
};

struct Glyph {
  uint8_t code = 0;
  IndexedImage image;
};

// Throws std::runtime_error when the font lacks a covered character.
std::vector<Glyph> RenderFont(const vpc::PsfFont& font, FontStyle style);

// Writes each glyph as `font_dir`/`subfolder`/cNNN.tga and the description
// `font_dir`/`description` naming them as `subfolder`\cNNN.tga (CP866, CR LF).
void WriteFont(const std::vector<Glyph>& glyphs, const std::filesystem::path& font_dir,
               const std::string& subfolder, const std::string& description);

}  // namespace mkdemo
