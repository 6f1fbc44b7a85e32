// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/korvn_settings.h"
#include "dos/cp866_literal.h"
#include "e2e/picture_files.h"
#include "font/menu_look.h"
#include "script_fixture.h"
#include "support/picture_rows_builder.h"

namespace {

using Lines = std::vector<std::string>;

class ScreenCommandTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    settings.dir = "RES";
    Fill(0x10000, 0xCC);
  }
  void Fill(uint32_t count, uint8_t value) {
    for (uint32_t a = 0; a < count; ++a)
      m().Write8(0xA0000 + a, value);
  }
  // A sprite of w x h whose pixel (x, y) is 1 + y * w + x, top row first.
  void Sprite(const std::string& name, uint16_t w, uint16_t h) {
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < uint32_t{w} * h; ++i)
      pixels.push_back(static_cast<uint8_t>(1 + i));
    WriteFile("RES/sprites/" + name, e2e::MakeTga(w, h, pixels));
  }
  std::array<uint8_t, 3> Dac(int index) {
    const auto p = m().card().Palette();
    return {p[index * 3], p[index * 3 + 1], p[index * 3 + 2]};
  }
};

TEST_F(ScreenCommandTest, LogoSetsTheWholePaletteFromThePictureThenCopiesItsImage) {
  WriteFile("RES/pic.bmp", e2e::MakeBmp(
                               [](int i) {
                                 return e2e::Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)};
                               },
                               [](int x, int y) { return uint8_t(x + y); }));
  Run("logo pic.bmp\r\n");
  for (const int i : {0, 1, 127, 128, 255}) {
    EXPECT_EQ(Dac(i), (std::array<uint8_t, 3>{uint8_t(i >> 2), uint8_t((255 - i) >> 2),
                                              uint8_t((i / 2) >> 2)}))
        << i;
  }
  EXPECT_EQ(Screen(0), 0);
  EXPECT_EQ(Screen(199 * 320 + 319), uint8_t(199 + 319));
  EXPECT_EQ(Screen(64000), 0xCC) << "wrote past the picture";
  EXPECT_EQ(Logged().front(), std::string(u8"[script]: загрузка фонового рисунка: pic.bmp"_cp866));
}

TEST_F(ScreenCommandTest, ALogoWhosePictureIsMissingShowsBlackInABlackPalette) {
  Run("logo none.bmp\r\n");
  for (const int i : {0, 7, 255})
    EXPECT_EQ(Dac(i), (std::array<uint8_t, 3>{0, 0, 0})) << i;
  for (const uint32_t offset : {0u, 32000u, 63999u})
    EXPECT_EQ(Screen(offset), 0) << offset;
}

TEST_F(ScreenCommandTest, SpriteModeOneAloneMakesZeroTransparent) {
  WriteFile("RES/sprites/z.tga", e2e::MakeTga(2, 1, {0, 9}));
  struct Case {
    const char* mode;
    uint8_t left;
  };
  for (const Case& c :
       {Case{"0", 0}, Case{"2", 0}, Case{"65536", 0}, Case{"1", 0xCC}, Case{"65537", 0xCC}}) {
    SCOPED_TRACE(c.mode);
    Fill(2, 0xCC);
    Run(std::string("sprite 0 0 ") + c.mode + " z.tga\r\n");
    EXPECT_EQ(Screen(0), c.left);
    EXPECT_EQ(Screen(1), 9);
  }
  EXPECT_EQ(Logged().front(), std::string(u8"[script]: вывод спрайта: z.tga"_cp866));
}

TEST_F(ScreenCommandTest, ASpriteIsNotClippedAndItsOffsetsWrapAt64K) {
  Sprite("big.tga", 40, 20);
  Run("sprite 300 190 0 big.tga\r\n");
  // Row 0: columns 0-19 at x 300-319, columns 20-39 at the start of line 191.
  EXPECT_EQ(Screen(190 * 320 + 300), 1);
  EXPECT_EQ(Screen(191 * 320 + 0), 1 + 20);
  // Row 9 lands on line 199; row 10 beyond the picture, in the window's rest.
  EXPECT_EQ(Screen(199 * 320 + 300), uint8_t(1 + 9 * 40));
  EXPECT_EQ(Screen(200 * 320 + 300), uint8_t(1 + 10 * 40));
  // Row 15 is line 205: 205 * 320 + 300 = 65900, which wraps to 364.
  EXPECT_EQ(Screen(65900 - 65536), uint8_t(1 + 15 * 40));
  // x and y keep their low 16 bits.
  Sprite("dot.tga", 1, 1);
  Run("sprite 65541 65537 0 dot.tga\r\n");
  EXPECT_EQ(Screen(320 + 5), 1);
}

TEST_F(ScreenCommandTest, AMissingSpriteDrawsTheCornerOfTheRunsRowsBefore) {
  Sprite("big.tga", 10, 10);
  // The first "sprite" of a run gets a zero block; a later one keeps the
  // top-left 8 x 8 of the image before it.
  Run("sprite 0 0 0 none.tga\r\nsprite 100 0 0 big.tga\r\nsprite 200 0 0 none.tga\r\n");
  EXPECT_EQ(Screen(7 * 320 + 7), 0);
  EXPECT_EQ(Screen(8 * 320 + 8), 0xCC);
  EXPECT_EQ(Screen(200), 1);
  EXPECT_EQ(Screen(7 * 320 + 207), uint8_t(1 + 7 * 10 + 7));
  EXPECT_EQ(Screen(208), 0xCC);
  // Each run starts with empty rows.
  Run("sprite 0 100 0 none.tga\r\n");
  EXPECT_EQ(Screen(100 * 320), 0);
}

TEST_F(ScreenCommandTest, MessageDrawsWithTheSystemFontKeepingTheLowBitsOfItsNumbers) {
  SystemFont.spacing = 2;
  SystemFont.glyphs['A'] = {2, 1, PictureOf({{0, 3}})};
  Run("message 65546 65537 300 257 \"A A\"\r\n");
  // Colour 300 is 44; mode 257 is 1, transparent.
  EXPECT_EQ(Screen(320 + 10), 0xCC);
  EXPECT_EQ(Screen(320 + 11), 44 + 3);
  // "A" advances 4, the blank 5.
  EXPECT_EQ(Screen(320 + 10 + 9 + 1), 44 + 3);
  Run("message 0 0 1 0 A\r\n");
  EXPECT_EQ(Screen(0), 1) << "opaque: a zero pixel is the colour itself";
  // A line end after a closing quote at the end of the file reads as an
  // empty word, which ends the first run quietly.
  EXPECT_EQ(Logged(), (Lines{"[script]: end"}));
}

}  // namespace
