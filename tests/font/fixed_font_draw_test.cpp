// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dos/realmode.h"
#include "font/sfontvga_fixed.h"
#include "support/screen_fixture.h"

namespace {

// Loads a fixed-cell font from a raw file and checks the bytes it draws into the 64 KB window at
// 0xA0000. A test fills a cell table, stores it with WriteFont and reads it back through Load; the
// drawing tests then look at screen memory directly. That memory keeps what was drawn before, so
// ClearScreen has to run ahead of each drawing that is checked.
constexpr uint32_t kScreen = 0xA0000;

class FixedFontDrawTest : public ScreenTest {
 protected:
  void WriteFont(const TvgaFontData& cells) {
    WriteFile("font.fnt",
              std::string_view(reinterpret_cast<const char*>(cells.data()), sizeof cells));
  }
  TvgaGraphFont Load(int16_t spacing) {
    TvgaGraphFont font;
    font.Create("font.fnt", spacing);
    return font;
  }
  // Fills all 65536 bytes, not just the 64000 visible ones, because drawing can wrap to any offset
  // in the window.
  void ClearScreen(uint8_t value) {
    for (uint32_t a = 0; a < 0x10000; ++a)
      WriteLowMem8(kScreen + a, value);
  }
  uint8_t At(uint32_t x, uint32_t y) { return ReadLowMem8(kScreen + y * 320 + x); }
};

TEST_F(FixedFontDrawTest, CreateLoadsTheFileAsItLies) {
  TvgaFontData cells{};
  cells[65][0][0] = 1;
  cells[65][14][11] = 2;
  cells[255][7][3] = 3;
  WriteFont(cells);
  const TvgaGraphFont font = Load(-3);
  EXPECT_EQ(font.spacing, -3);
  EXPECT_EQ(font.unused, 0);
  EXPECT_EQ(font.reserved, 127);
  EXPECT_EQ(font.cells, cells);
}

TEST_F(FixedFontDrawTest, AMissingOrShortFileLeavesCellsZeroSilently) {
  TvgaGraphFont font = Load(2);
  EXPECT_EQ(font.cells, TvgaFontData{});
  EXPECT_EQ(font.spacing, 2);
  EXPECT_EQ(font.reserved, 127);

  // Cell 0 whole and the first row of cell 1.
  WriteFile("font.fnt", std::string(180 + 12, '\x09'));
  // A cell takes 15 * 12 = 180 bytes, so the 192-byte file ends after row 0 of cell 1 and row 1
  // must still be zero.
  font = Load(2);
  EXPECT_EQ(font.cells[0][14][11], 9);
  EXPECT_EQ(font.cells[1][0][11], 9);
  EXPECT_EQ(font.cells[1][1][0], 0);
  EXPECT_EQ(ConsoleText(), "");
}

TEST_F(FixedFontDrawTest, EveryCharacterAdvancesByTheSameWidth) {
  TvgaFontData cells{};
  // A mark in the top-left corner of every cell, the space and code 0 included.
  for (TvgaChar1& cell : cells)
    cell[0][0] = 1;
  WriteFont(cells);
  struct Case {
    int16_t spacing;
    uint16_t x;
    std::string text;
    std::vector<uint32_t> pens;
  };
  // The pen moves by 12 plus the spacing: 2 gives steps of 14, -12 leaves it in place, and -14
  // moves it back by 2. The explicit length 3 keeps the NUL in the text.
  const std::vector<Case> cases = {
      {2, 10, std::string("A \0", 3), {10, 24, 38}},
      {-12, 10, "WWW", {10, 10, 10}},
      {-14, 20, "ab", {20, 18}},
      // The pen wraps at 65536 and the offset in the window: 65530 + 12 is 6.
      {0, 65530, "ab", {65530 % 65536, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TvgaGraphFont font = Load(c.spacing);
    ClearScreen(0);
    font.DrawString(c.x, 0, c.text, 100);
    for (const uint32_t pen : c.pens)
      EXPECT_EQ(ReadLowMem8(kScreen + pen), 101) << pen;
    // Counting every nonzero byte catches stray ink; pens that coincide, as in "WWW", leave a
    // single mark.
    uint32_t marks = 0;
    for (uint32_t a = 0; a < 0x10000; ++a)
      marks += ReadLowMem8(kScreen + a) != 0;
    std::set<uint32_t> distinct(c.pens.begin(), c.pens.end());
    EXPECT_EQ(marks, distinct.size());
  }
}

TEST_F(FixedFontDrawTest, ColourWrapsAndZeroBytesAreNeverWritten) {
  TvgaFontData cells{};
  for (int r = 0; r < kCellHeight; ++r) {
    for (int c = 0; c < kCellWidth; ++c)
      cells[66][r][c] = (r + c) % 2 == 0 ? 5 : 0;
  }
  WriteFont(cells);
  TvgaGraphFont font = Load(0);
  struct Case {
    uint32_t colour;
    uint8_t ink;
  };
  // Ink is (5 + colour) mod 256, so 251 gives 0 and 0x1FF gives 516 - 512 = 4. The 0 must still
  // replace the 77: a pixel is skipped for a zero in the cell, not for a zero sum.
  for (const Case c : {Case{250, 255}, Case{251, 0}, Case{0x1FF, 4}}) {
    SCOPED_TRACE(c.colour);
    ClearScreen(77);
    font.DrawChar(40, 50, 66, c.colour);
    for (uint32_t y = 49; y < 66; ++y) {
      for (uint32_t x = 39; x < 53; ++x) {
        const bool inside = y >= 50 && y < 65 && x >= 40 && x < 52;
        const bool ink = inside && (y - 50 + x - 40) % 2 == 0;
        ASSERT_EQ(At(x, y), ink ? c.ink : 77) << x << "," << y;
      }
    }
  }
}

TEST_F(FixedFontDrawTest, NoClippingRowsWrapAndOffsetsWrapInTheWindow) {
  TvgaFontData cells{};
  for (int r = 0; r < kCellHeight; ++r) {
    // Values run from 1 to 180, so each pixel is identifiable and none is skipped as zero.
    for (int c = 0; c < kCellWidth; ++c)
      cells[1][r][c] = static_cast<uint8_t>(1 + r * 12 + c);
  }
  WriteFont(cells);
  TvgaGraphFont font = Load(0);
  ClearScreen(0);
  font.DrawChar(315, 10, 1, 0);
  EXPECT_EQ(At(319, 10), 5);
  EXPECT_EQ(At(0, 11), 6);  // column 5 of row 0 starts the next screen row
  EXPECT_EQ(At(6, 11), 12);

  // Row 204 starts at 65280; column 300 is past the window's end and wraps to 44.
  ClearScreen(0);
  font.DrawChar(300, 204, 1, 0);
  EXPECT_EQ(ReadLowMem8(kScreen + 44), 1);
  EXPECT_EQ(ReadLowMem8(kScreen + 44 + 14 * 320), 1 + 14 * 12);
}

}  // namespace
