// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/sfontvga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/realmode.h"
#include "dos/run_error.h"
#include "support/picture_rows_builder.h"
#include "support/screen_fixture.h"
#include "support/tga_builder.h"

namespace {

constexpr uint32_t kScreen = 0xA0000;

class FontTest : public ScreenTest {
 protected:
  // A glyph picture of w x h whose pixel (x, y) is `value(x, y)`, top row first.
  template <typename Value>
  void WriteGlyph(const std::string& name, uint16_t w, uint16_t h, Value value) {
    std::vector<uint8_t> pixels;
    for (uint16_t y = 0; y < h; ++y) {
      for (uint16_t x = 0; x < w; ++x)
        pixels.push_back(value(x, y));
    }
    WriteHostFile("font/" + name, MakeTga(w, h, pixels, {.descriptor = 0x20}));
  }
  void WriteGlyphFile(const std::string& name, uint16_t w, uint16_t h, uint8_t base) {
    WriteGlyph(name, w, h,
               [base](uint16_t x, uint16_t y) { return static_cast<uint8_t>(base + y * 16 + x); });
  }
  void WriteDescription(const std::string& text) { WriteHostFile("font/desc.txt", text); }

  TvgaGraphFont2 Load() {
    TvgaGraphFont2 font;
    EXPECT_TRUE(font.Create("font", "desc.txt", 2));
    return font;
  }

  void ClearScreen(uint8_t value) {
    for (uint32_t a = 0; a < 0x10000; ++a)
      WriteLowMem8(kScreen + a, value);
  }
  uint8_t At(uint32_t x, uint32_t y) { return ReadLowMem8(kScreen + y * 320 + x); }
};

TEST_F(FontTest, CreateLoadsEveryListedGlyph) {
  WriteGlyphFile("a.tga", 7, 9, 1);
  WriteGlyphFile("b.tga", 5, 4, 2);
  WriteDescription("65 a.tga\r\n\r\n66 b.tga\r\n0 end\r\n");
  const TvgaGraphFont2 font = Load();
  EXPECT_EQ(font.spacing, 2);
  EXPECT_EQ(font.advance, 0);
  EXPECT_EQ(font.reserved, 127);
  EXPECT_EQ(font.glyphs[65].width, 7);
  EXPECT_EQ(font.glyphs[65].height, 9);
  EXPECT_EQ(font.glyphs[65].bitmap[8][6], 1 + 8 * 16 + 6);
  EXPECT_EQ(font.glyphs[66].width, 5);
  // The closing entry looks for a picture named "end" and gets the placeholder.
  EXPECT_EQ(font.glyphs[0].width, 8);
  EXPECT_EQ(font.glyphs[0].bitmap, tbarr(8, 8));
  EXPECT_TRUE(font.glyphs[67].bitmap.empty());
  EXPECT_EQ(font.glyphs[67].width, 0);
}

TEST_F(FontTest, DescriptionEndings) {
  WriteGlyphFile("a.tga", 7, 9, 1);
  struct Case {
    const char* text;
    int placeholder_code;
  };
  // Without "end" the file's end reads as code 0; an "end" word gives its own
  // code the placeholder.
  for (const Case c : {Case{"65 a.tga\r\n66 a.tga", 0}, Case{"66 a.tga\r\n65 end\r\n", 65}}) {
    WriteDescription(c.text);
    const TvgaGraphFont2 font = Load();
    EXPECT_EQ(font.glyphs[c.placeholder_code].bitmap, tbarr(8, 8)) << c.text;
    EXPECT_EQ(font.glyphs[66].width, 7) << c.text;
  }
}

TEST_F(FontTest, ACodeAboveTheTableIsIgnored) {
  WriteGlyphFile("a.tga", 7, 9, 1);
  // 321 is 65 modulo 256; 65601 is 65 in its low 16 bits, which alone count.
  WriteDescription("321 a.tga\r\n65601 a.tga\r\n66 a.tga\r\n0 end\r\n");
  const TvgaGraphFont2 font = Load();
  EXPECT_EQ(font.glyphs[65].width, 7);
  EXPECT_EQ(font.glyphs[66].width, 7);
  for (int code = 1; code < 256; ++code) {
    if (code != 65 && code != 66) {
      EXPECT_TRUE(font.glyphs[code].bitmap.empty()) << code;
    }
  }
}

TEST_F(FontTest, ACodeThatIsNoNumberStopsAtTheNextWord) {
  WriteGlyphFile("a.tga", 7, 9, 1);
  WriteDescription("x a.tga\r\n0 end\r\n");
  TvgaGraphFont2 font;
  try {
    font.Create("font", "desc.txt", 2);
    FAIL() << "created";
  } catch (const RunErrorStop& stop) {
    EXPECT_EQ(stop.error, InOutError::InvalidInput);
  }
}

TEST_F(FontTest, AMissingDescriptionWaitsForEnterAndEnds) {
  m().keyboard().Push({0x1C, 13});
  TvgaGraphFont2 font;
  try {
    font.Create("font", "none.txt", 2);
    FAIL() << "created";
  } catch (const vpc::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_NE(ConsoleText().find("Error while loading font: font\\none.txt"), std::string::npos)
      << ConsoleText();
  EXPECT_NE(ConsoleText().find("Halting"), std::string::npos);
  EXPECT_EQ(m().keyboard().Count(), 0);
}

TEST_F(FontTest, AdvancesOfGlyphsSpacesAndCodesWithoutAPicture) {
  WriteGlyph("a.tga", 7, 3, [](uint16_t, uint16_t) { return uint8_t{1}; });
  WriteGlyph("b.tga", 4, 3, [](uint16_t, uint16_t) { return uint8_t{2}; });
  WriteDescription("65 a.tga\r\n66 b.tga\r\n0 end\r\n");
  TvgaGraphFont2 font = Load();
  ClearScreen(0);

  // Code 67 has no picture: first after start-up it moves the pen by 0.
  font.DrawString(10, 20, "CA B", 100, 1);
  EXPECT_EQ(At(10, 20), 101);  // A at 10: C moved nothing
  EXPECT_EQ(At(16, 20), 101);
  EXPECT_EQ(At(17, 20), 0);
  EXPECT_EQ(At(24, 20), 102);  // B at 10 + 9 + 5
  EXPECT_EQ(At(23, 20), 0);
  EXPECT_EQ(font.advance, 6);

  // After A, a code without a picture moves the pen by A's advance, 9.
  ClearScreen(0);
  font.DrawString(0, 0, "ACB", 100, 1);
  EXPECT_EQ(At(18, 0), 102);
  EXPECT_EQ(At(9, 0), 0);

  // The advance carries over into the next string.
  ClearScreen(0);
  font.DrawString(0, 50, "C", 100, 1);
  EXPECT_EQ(font.advance, 6);
  font.DrawString(0, 50, "", 100, 1);
  EXPECT_EQ(font.advance, 6);
}

TEST_F(FontTest, APictureWithoutPixelsCountsAsOneOnlyWhenItHasRows) {
  WriteGlyph("a.tga", 7, 3, [](uint16_t, uint16_t) { return uint8_t{1}; });
  WriteGlyph("rows.tga", 0, 65535, [](uint16_t, uint16_t) { return uint8_t{0}; });
  WriteGlyph("none.tga", 65535, 0, [](uint16_t, uint16_t) { return uint8_t{0}; });
  WriteDescription("65 a.tga\r\n82 rows.tga\r\n78 none.tga\r\n0 end\r\n");
  TvgaGraphFont2 font = Load();
  ClearScreen(0);
  // 65535 rows of no pixels: nothing drawn, the advance is the spacing alone.
  font.DrawString(0, 0, "AR", 100, 0);
  EXPECT_EQ(font.advance, 2);
  // No rows: no picture, A's advance stays.
  font.DrawString(0, 0, "AN", 100, 0);
  EXPECT_EQ(font.advance, 9);
  for (uint32_t a = 0; a < 0x10000; ++a) {
    if (ReadLowMem8(kScreen + a) != (a % 320 < 7 && a / 320 < 3 ? 101 : 0)) {
      ADD_FAILURE() << "offset " << a;
      break;
    }
  }
}

TEST_F(FontTest, ColourRuleInOpaqueAndTransparentMode) {
  WriteGlyph("z.tga", 3, 2, [](uint16_t, uint16_t) { return uint8_t{0}; });
  WriteGlyph("p.tga", 2, 1, [](uint16_t x, uint16_t) { return static_cast<uint8_t>(x * 15); });
  WriteDescription("90 z.tga\r\n80 p.tga\r\n0 end\r\n");
  TvgaGraphFont2 font = Load();

  ClearScreen(7);
  font.DrawChar(5, 5, 90, 300, 0);  // an all-zero glyph paints a solid block: 300 mod 256
  for (uint32_t y = 5; y < 7; ++y) {
    for (uint32_t x = 5; x < 8; ++x)
      EXPECT_EQ(At(x, y), 44) << x << "," << y;
  }
  EXPECT_EQ(At(8, 5), 7);
  EXPECT_EQ(At(5, 7), 7);
  EXPECT_EQ(font.advance, 5);

  ClearScreen(7);
  font.DrawChar(5, 5, 90, 300, 1);
  EXPECT_EQ(At(5, 5), 7);

  font.DrawChar(5, 5, 80, 240, 1);
  EXPECT_EQ(At(5, 5), 7);  // value 0 skipped in transparent mode
  EXPECT_EQ(At(6, 5), 255);
  font.DrawChar(5, 5, 80, 240, 0);
  EXPECT_EQ(At(5, 5), 240);

  // A space paints nothing even in opaque mode.
  ClearScreen(7);
  font.DrawChar(5, 5, 32, 240, 0);
  EXPECT_EQ(At(5, 5), 7);
  EXPECT_EQ(font.advance, 5);
}

TEST_F(FontTest, NoClippingRowsWrapAndOffsetsWrapInTheWindow) {
  WriteGlyphFile("w.tga", 5, 2, 1);
  WriteDescription("87 w.tga\r\n0 end\r\n");
  TvgaGraphFont2 font = Load();
  ClearScreen(0);
  font.DrawChar(318, 10, 87, 0, 0);
  EXPECT_EQ(At(318, 10), 1);
  EXPECT_EQ(At(319, 10), 2);
  EXPECT_EQ(At(0, 11), 3);  // the last three columns start the next row
  EXPECT_EQ(At(2, 11), 5);
  EXPECT_EQ(At(318, 11), 17);

  // Row 204 starts at 65280; column 300 is past the window's end and wraps to 44.
  ClearScreen(0);
  font.DrawChar(300, 204, 87, 0, 0);
  EXPECT_EQ(ReadLowMem8(kScreen + 44), 1);
  EXPECT_EQ(ReadLowMem8(kScreen + 44 + 320), 17);
}

TEST_F(FontTest, AStringDrawsWhatItsGlyphsDrawOneAtATime) {
  // Glyphs with transparent holes, of two shapes; a space and a code with no
  // picture between them.
  WriteGlyph("a.tga", 5, 3, [](uint16_t x, uint16_t y) { return uint8_t((x + y) % 3 * 7); });
  WriteGlyph("b.tga", 3, 6, [](uint16_t x, uint16_t y) { return uint8_t(x == y ? 0 : 9 + x); });
  WriteDescription("65 a.tga\r\n66 b.tga\r\n0 end\r\n");
  TvgaGraphFont2 font = Load();
  const auto window = [] {
    std::vector<uint8_t> bytes;
    for (uint32_t a = 0; a < 0x10000; ++a)
      bytes.push_back(ReadLowMem8(kScreen + a));
    return bytes;
  };
  const auto background = [] {
    for (uint32_t a = 0; a < 0x10000; ++a)
      WriteLowMem8(kScreen + a, static_cast<uint8_t>(a * 7 + a / 320));
  };
  struct Case {
    uint16_t x, y;
    std::string text;
  };
  // Within a row; past column 319 into the next rows; past the window's end
  // (row 204 starts at 65280); so long that it meets itself in the window.
  const std::string long_text(9500, 'A');
  for (const Case& c : {Case{10, 20, "AB A\x7f BBA"}, Case{300, 50, "ABABAB"},
                        Case{290, 203, "BABABABA"}, Case{0, 0, long_text}}) {
    for (const uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
      SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " mode " +
                   std::to_string(mode));
      background();
      font.advance = 0;
      uint16_t pen_x = c.x;
      for (const char ch : c.text) {
        font.DrawChar(pen_x, c.y, static_cast<uint8_t>(ch), 250, mode);
        pen_x = static_cast<uint16_t>(pen_x + font.advance);
      }
      const std::vector<uint8_t> one_at_a_time = window();
      const uint16_t advance = font.advance;
      background();
      font.advance = 0;
      font.DrawString(c.x, c.y, c.text, 250, mode);
      EXPECT_TRUE(window() == one_at_a_time);
      EXPECT_EQ(font.advance, advance);
      // Again over itself, as the highlight draws at every tick; and over
      // what was there before it.
      font.DrawString(c.x, c.y, c.text, 250, mode);
      EXPECT_TRUE(window() == one_at_a_time);
      background();
      font.DrawString(c.x, c.y, c.text, 250, mode);
      EXPECT_TRUE(window() == one_at_a_time);
    }
  }
}

}  // namespace
