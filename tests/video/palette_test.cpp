// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/palette.h"

#include <gtest/gtest.h>

#include "dos/realmode.h"
#include "support/screen_fixture.h"

namespace {

using PaletteTest = ScreenTest;
using Rgb = std::array<uint8_t, 3>;

// Gives all 256 entries one known colour, so that an entry changed by mistake stands out. The
// index is 16 bits wide because an 8-bit one would never reach 256.
void FillDac(uint8_t r, uint8_t g, uint8_t b) {
  for (uint16_t i = 0; i < 256; ++i)
    VGA_Palette_ChangeColor(i, r, g, b);
}

TEST_F(PaletteTest, ChangeColorWrapsTheIndexAndGetColorReadsItBack) {
  FillDac(1, 1, 1);
  // 261 mod 256 is entry 5; its neighbours must keep their colour.
  VGA_Palette_ChangeColor(261, 10, 20, 30);
  EXPECT_EQ(Dac(5), (Rgb{10, 20, 30}));
  EXPECT_EQ(Dac(4), (Rgb{1, 1, 1}));
  EXPECT_EQ(Dac(6), (Rgb{1, 1, 1}));
  uint8_t r = 0, g = 0, b = 0;
  // 517 wraps to the same entry 5, so reading wraps as writing does.
  VGA_Palette_GetColor(5 + 512, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{10, 20, 30}));
}

TEST_F(PaletteTest, BlendRampsRoundDown) {
  FillDac(9, 9, 9);
  // 63 steps over 63 levels: each entry's value equals its index.
  VGA_Palette_Blend(0, 0, 0, 0, 63, 63, 63, 63);
  for (int i = 0; i < 64; ++i) {
    const auto v = static_cast<uint8_t>(i);
    EXPECT_EQ(Dac(i), (Rgb{v, v, v})) << "entry " << i;
  }
  EXPECT_EQ(Dac(64), (Rgb{9, 9, 9}));

  VGA_Palette_Blend(208, 0, 0, 0, 223, 63, 0, 0);
  // Entry i is 63 * i / 15 rounded down: 4.2 gives 4 at i = 1, and 58.8 gives 58 at i = 14.
  const uint8_t reds[16] = {0, 4, 8, 12, 16, 21, 25, 29, 33, 37, 42, 46, 50, 54, 58, 63};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(Dac(208 + i), (Rgb{reds[i], 0, 0})) << "entry " << 208 + i;
  EXPECT_EQ(Dac(224), (Rgb{9, 9, 9}));

  // Falling components and distinct channels: 240..255 from (63, 10, 0) to (0, 40, 63).
  VGA_Palette_Blend(240, 63, 10, 0, 255, 0, 40, 63);
  EXPECT_EQ(Dac(240), (Rgb{63, 10, 0}));
  // The value itself is rounded down, not the distance moved: red is 63 - 4.2 = 58.8, so 58 and
  // not 59. Green is 10 + 2, blue 4.2.
  EXPECT_EQ(Dac(241), (Rgb{58, 12, 4}));
  EXPECT_EQ(Dac(255), (Rgb{0, 40, 63}));
}

TEST_F(PaletteTest, BlendOverAReversedRangeChangesNothing) {
  FillDac(9, 9, 9);
  VGA_Palette_Blend(20, 63, 63, 63, 10, 63, 63, 63);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(Dac(i), (Rgb{9, 9, 9})) << "entry " << i;
}

TEST_F(PaletteTest, BlendOfOneEntryGivesTheStartColour) {
  FillDac(9, 9, 9);
  // First and last are equal, so a ramp divided by their difference would divide by zero.
  VGA_Palette_Blend(100, 5, 6, 7, 100, 50, 60, 63);
  EXPECT_EQ(Dac(100), (Rgb{5, 6, 7}));
  EXPECT_EQ(Dac(99), (Rgb{9, 9, 9}));
  EXPECT_EQ(Dac(101), (Rgb{9, 9, 9}));
}

// Runs the same checks on either table type. The caller must fill the DAC with 9s first, since
// entries 2 and 7 are expected to keep them.
template <typename Table>
void CheckSet() {
  Table table{};
  for (int i = 0; i < 256; ++i) {
    table[i].blue = static_cast<uint8_t>(i);
    table[i].green = static_cast<uint8_t>(255 - i);
    table[i].red = static_cast<uint8_t>(i * 7);
  }
  // Eight-bit components lose their low two bits on the way to the DAC: 255, 80 and 40 become 63,
  // 20 and 10.
  table[5].blue = 40;
  table[5].green = 80;
  table[5].red = 255;
  VGA_Palette_Set(table, 3, 6);
  uint8_t r = 0, g = 0, b = 0;
  VGA_Palette_GetColor(5, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{63, 20, 10}));
  VGA_Palette_GetColor(2, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{9, 9, 9}));
  VGA_Palette_GetColor(7, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{9, 9, 9}));

  FillDac(9, 9, 9);
  // A first entry above the last sets nothing, not even entry 7, which lies between the two.
  VGA_Palette_Set(table, 10, 5);
  VGA_Palette_GetColor(7, r, g, b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{9, 9, 9}));

  VGA_Palette_Set(table, 0, 255);
  // For entry 128 the red byte is 896 mod 256 = 128, so red is 32, green 127 >> 2 = 31 and blue
  // 32.
  for (int i : {0, 128, 255}) {
    VGA_Palette_GetColor(static_cast<uint16_t>(i), r, g, b);
    EXPECT_EQ((Rgb{r, g, b}),
              (Rgb{static_cast<uint8_t>((i * 7 & 255) >> 2), static_cast<uint8_t>((255 - i) >> 2),
                   static_cast<uint8_t>(i >> 2)}))
        << "entry " << i;
  }
}

TEST_F(PaletteTest, SetTakesBytesTwoOneZeroShiftedAndIncludesLast) {
  FillDac(9, 9, 9);
  CheckSet<TVGALogoColTable>();
  FillDac(9, 9, 9);
  CheckSet<TVGAColTable>();
}

TEST_F(PaletteTest, SetReservedByteIsNeverRead) {
  TVGALogoColTable table{};
  // The bytes stand in the order blue, green, red, reserved; the nonzero 7 would show if it were
  // taken for a component.
  table[5] = {40, 80, 255, 7};
  VGA_Palette_Set(table, 5, 5);
  EXPECT_EQ(Dac(5), (Rgb{63, 20, 10}));
}

TEST_F(PaletteTest, FadeUpEndsOneBelowEachTargetAfter63Ticks) {
  FillDac(0, 0, 0);
  TVGALogoColTable table{};
  for (int i = 0; i < 256; ++i) {
    table[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                static_cast<uint8_t>(i * 37 & 255), 0};
  }
  // Entry 7 starts above its red target (DAC 50, target 40) and stays there.
  table[7].red = 160;
  // The red target is 160 >> 2 = 40, below the 50 set here, so a fade that only raises components
  // must leave it alone.
  VGA_Palette_ChangeColor(7, 50, 0, 0);
  const uint32_t before = BiosTickCount();
  VGA_Palette_FadeUp(table);
  EXPECT_EQ(BiosTickCount() - before, 63u);
  // A byte of 255 gives 63 - 1 = 62. Bytes 0 to 3 give -1, which the shift's promotion to int
  // keeps negative for max to raise to 0.
  auto below = [](uint8_t byte) { return static_cast<uint8_t>(std::max(0, (byte >> 2) - 1)); };
  for (int i = 0; i < 256; ++i) {
    const Rgb expected{i == 7 ? uint8_t{50} : below(table[i].red), below(table[i].green),
                       below(table[i].blue)};
    ASSERT_EQ(Dac(i), expected) << "entry " << i;
  }
}

TEST_F(PaletteTest, FadeUpFromPartWayStillEndsOneBelow) {
  TVGALogoColTable table{};
  table.fill({255, 255, 255, 0});
  // The three components start at different distances from 63, yet all must stop at 62; blue has a
  // single step to go.
  FillDac(0, 30, 61);
  VGA_Palette_FadeUp(table);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(Dac(i), (Rgb{62, 62, 62})) << "entry " << i;
}

TEST_F(PaletteTest, FadeUpStopsAtOnceOnAWaitingKeyAndLeavesIt) {
  FillDac(3, 4, 5);
  TVGALogoColTable table{};
  table.fill({255, 255, 255, 0});
  // The key, Enter, is waiting before the fade begins, so not even one step or tick may pass.
  m().keyboard().Push({0x1C, 13});
  const uint32_t before = BiosTickCount();
  VGA_Palette_FadeUp(table);
  EXPECT_EQ(BiosTickCount(), before);
  EXPECT_EQ(Dac(0), (Rgb{3, 4, 5}));
  EXPECT_EQ(Dac(255), (Rgb{3, 4, 5}));
  // The fade only looks at the key; it stays in the buffer for whoever reads the keyboard next.
  EXPECT_EQ(m().keyboard().Count(), 1);
}

TEST_F(PaletteTest, WaitRetraceReturnsAtTheStartOfARetrace) {
  for (int i = 0; i < 3; ++i) {
    VGA_WaitRetrace();
    // Bit 3 of the VGA status port 3DAh is set during vertical retrace.
    EXPECT_NE(PortIn(0x3DA) & 0x08, 0);
  }
}

}  // namespace
