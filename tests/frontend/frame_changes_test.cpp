// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame_changes.h"

#include <gtest/gtest.h>

#include <vector>

namespace frontend {
namespace {

// A 4x4 indexed picture: row y holds colour y, and row 3 colour 9 as well.
vpc::ScreenImage Picture() {
  vpc::ScreenImage image;
  image.width = 4;
  image.height = 4;
  image.indexed = true;
  image.pixels = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 9, 3};
  for (size_t i = 0; i < image.palette.size(); ++i)
    image.palette[i] = uint8_t(i);
  return image;
}

void Recolour(vpc::ScreenImage& image, int index) {
  image.palette[size_t(index) * 3] ^= 0xFF;
}

using Rows = std::vector<bool>;

TEST(WindowFrameChangesTest, APaletteChangeChangesOnlyTheRowsThatUseTheEntry) {
  FrameChanges changes;
  vpc::ScreenImage image = Picture();
  EXPECT_EQ(changes.Take(image, false), Rows(4, true));
  // The same pixels and colours: nothing to present.
  EXPECT_EQ(changes.Take(image, false), Rows(4, false));
  EXPECT_FALSE(changes.any());

  Recolour(image, 9);
  EXPECT_EQ(changes.Take(image, false), (Rows{false, false, false, true}));
  EXPECT_TRUE(changes.any());
  EXPECT_FALSE(changes.pixels_changed());
  // An entry that no row shows changes nothing; two entries their two rows.
  Recolour(image, 200);
  EXPECT_EQ(changes.Take(image, false), Rows(4, false));
  Recolour(image, 0);
  Recolour(image, 2);
  EXPECT_EQ(changes.Take(image, false), (Rows{true, false, true, false}));
}

TEST(WindowFrameChangesTest, ARowTakesTheEntriesOfItsNewPixels) {
  FrameChanges changes;
  vpc::ScreenImage image = Picture();
  changes.Take(image, false);
  image.pixels[5] = 7;  // row 1 now shows colour 7 as well
  EXPECT_EQ(changes.Take(image, false), (Rows{false, true, false, false}));
  EXPECT_TRUE(changes.pixels_changed());
  Recolour(image, 7);
  EXPECT_EQ(changes.Take(image, false), (Rows{false, true, false, false}));
  EXPECT_FALSE(changes.pixels_changed());
  // Row 3 no longer shows colour 9.
  image.pixels[14] = 3;
  changes.Take(image, false);
  Recolour(image, 9);
  EXPECT_EQ(changes.Take(image, false), Rows(4, false));
}

TEST(WindowFrameChangesTest, EveryRowChangesWhenWholeOrWhenTheModeChanges) {
  FrameChanges changes;
  vpc::ScreenImage image = Picture();
  changes.Take(image, false);
  EXPECT_EQ(changes.Take(image, true), Rows(4, true));

  vpc::ScreenImage text;  // RGB, as the text screen is captured
  text.width = 4;
  text.height = 2;
  text.pixels.assign(4 * 2 * 3, 0x20);
  EXPECT_EQ(changes.Take(text, false), Rows(2, true));
  EXPECT_EQ(changes.Take(text, false), Rows(2, false));
  text.pixels[4 * 3 + 1] = 0x21;
  EXPECT_EQ(changes.Take(text, false), (Rows{false, true}));
  EXPECT_EQ(changes.Take(image, false), Rows(4, true));
}

}  // namespace
}  // namespace frontend
