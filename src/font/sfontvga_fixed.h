// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed-cell font family: every character a 12 x 15 cell of colour
// offsets (0 for no ink), 256 cells in a 46,080-byte binary font file with no
// header. TvgaDevGraphFont cuts the cells out of a font sheet picture and
// writes that file; TvgaGraphFont loads it and draws strings in which every
// character advances by the same width.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

constexpr int kCellWidth = 12;
constexpr int kCellHeight = 15;

// Row 0 is the top; byte 0 of a row is the leftmost pixel.
using TvgaChar1 = std::array<std::array<uint8_t, kCellWidth>, kCellHeight>;
// Indexed by character code (CP866 byte value).
using TvgaFontData = std::array<TvgaChar1, 256>;
static_assert(sizeof(TvgaChar1) == 180);
static_assert(sizeof(TvgaFontData) == 46080, "the binary font file is this block as it lies");

constexpr uint32_t kFontFileBytes = sizeof(TvgaFontData);

// The sheet: an 8-bit BMP of 512 x 256 whose pixels start at byte 1078,
// bottom row first; five text rows of 21, 30, 30, 30 and 26 cells.
constexpr uint32_t kSheetWidth = 512;
constexpr uint32_t kSheetHeight = 256;
constexpr uint32_t kSheetPixelsAt = 1078;
constexpr std::array<int, 5> kSheetRowCells = {21, 30, 30, 30, 26};
constexpr int kSheetCells = 137;

class TvgaDevGraphFont {
 public:
  // Cuts the sheet `pictureName` as its description `descriptionName` names
  // the cells, reporting progress on the console; any file error is the
  // fatal input/output error stop.
  void CreateFromFile(std::string_view pictureName, std::string_view descriptionName);
  // Creates or replaces `fontFile` with the 46,080 bytes of `cells`.
  void SaveToFile(std::string_view fontFile);

  TvgaFontData cells{};
};

class TvgaGraphFont {
 public:
  // Loads `fontFile` into `cells`. A file that cannot be opened or is short
  // is not reported: what it lacks stays zero, and draws nothing.
  void Create(std::string_view fontFile, int16_t spacing);
  // Each byte of `text` (CP866) advances the pen by spacing + 12, wrapping at 65536.
  void DrawString(uint16_t x, uint16_t y, std::string_view text, uint32_t colour);
  // Writes (cell byte + colour) mod 256 for every non-zero cell byte.
  void DrawChar(uint16_t x, uint16_t y, uint16_t code, uint32_t colour);

  int16_t spacing = 0;
  uint16_t unused = 0;   // written and read by nothing
  int32_t reserved = 0;  // set to 127 by Create, read by nothing
  TvgaFontData cells{};
};
