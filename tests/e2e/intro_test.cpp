// SPDX-License-Identifier: GPL-2.0-or-later
// The intro pictures in a real run: faded in from black over the picture's
// own pixels, then the menu with its ramps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "e2e/folder_builder.h"

namespace {

using e2e::Rgb;

// Distinct values per channel and per entry, so that swapped channels show.
Rgb FirstLogoColour(int i) {
  return {static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2), static_cast<uint8_t>(255 - i)};
}
Rgb SecondLogoColour(int i) {
  return {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), static_cast<uint8_t>(i / 3)};
}
// Rows differ from each other, so that a flipped picture shows.
uint8_t LogoPixel(int x, int y) {
  return static_cast<uint8_t>(x * 7 + y * 3);
}

// The 6-bit DAC value behind a shot's widened palette component.
int Dac(uint8_t widened) {
  return widened >> 2;
}
// What a complete fade from black leaves: one below the target, 0 for 0 and 1.
int Faded(uint8_t component) {
  return std::max(0, (component >> 2) - 1);
}

TEST(Intro, FadesThePictureInAndHandsOverToTheMenuWithItsRamps) {
  e2e::LauncherFolder folder("intro");
  folder.Write("korvn/logo1.bmp", e2e::MakeBmp(FirstLogoColour, LogoPixel));
  folder.Write("korvn/logo2.bmp", e2e::MakeBmp(SecondLogoColour, LogoPixel));
  folder.Background(
      [](int i) {
        return Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
      },
      [](int, int) { return uint8_t{5}; });
  folder.Ini("menu 10 10 208 Go quit\r\n");

  // 20 ticks into the first picture's 63-step fade; the whole intro takes
  // 63 + 56 + 63 + 74 ticks, so tick 300 shows the menu.
  const e2e::RunResult run =
      folder.Run("wait 20\nshot fading.png\nwait 280\nshot menu.png\nkey Esc\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;

  const e2e::Shot fading = folder.ShotAt("fading.png");
  ASSERT_TRUE(fading.ok);
  ASSERT_TRUE(fading.indexed);
  for (int y = 0; y < 200; y += 37) {
    for (int x = 0; x < 320; x += 29)
      ASSERT_EQ(fading.At(x, y), LogoPixel(x, y)) << x << "," << y;
  }
  int part_way = 0;
  for (int i = 0; i < 256; ++i) {
    const Rgb target = FirstLogoColour(i);
    const Rgb shown = fading.palette.at(i);
    EXPECT_LE(Dac(shown.r), Faded(target.r)) << "entry " << i;
    EXPECT_LE(Dac(shown.g), Faded(target.g)) << "entry " << i;
    EXPECT_LE(Dac(shown.b), Faded(target.b)) << "entry " << i;
    if (Dac(shown.r) > 0 && Dac(shown.r) < Faded(target.r)) ++part_way;
  }
  EXPECT_GT(part_way, 0) << "the palette is not part-way through the fade";

  const e2e::Shot menu = folder.ShotAt("menu.png");
  ASSERT_TRUE(menu.ok);
  EXPECT_EQ(menu.At(200, 150), 5);  // the background picture
  // Entries the menu leaves alone keep the second picture's completed fade.
  for (int i = 128; i < 208; ++i) {
    const Rgb target = SecondLogoColour(i);
    EXPECT_EQ(Dac(menu.palette.at(i).r), Faded(target.r)) << "entry " << i;
    EXPECT_EQ(Dac(menu.palette.at(i).g), Faded(target.g)) << "entry " << i;
    EXPECT_EQ(Dac(menu.palette.at(i).b), Faded(target.b)) << "entry " << i;
  }
  // The red and yellow ramps at 208 and 224: black to 63 over 16 entries.
  constexpr int kRamp[16] = {0, 4, 8, 12, 16, 21, 25, 29, 33, 37, 42, 46, 50, 54, 58, 63};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(menu.palette.at(208 + i), (Rgb{e2e::Widen(kRamp[i]), 0, 0})) << 208 + i;
    EXPECT_EQ(menu.palette.at(224 + i), (Rgb{e2e::Widen(kRamp[i]), e2e::Widen(kRamp[i]), 0}))
        << 224 + i;
  }
  // Entries 0-127 are the background's own.
  EXPECT_EQ(menu.palette.at(100), (Rgb{e2e::Widen(25), e2e::Widen(25), e2e::Widen(25)}));
}

}  // namespace
