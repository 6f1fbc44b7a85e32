// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/gif_writer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_folder.h"

namespace frontend {
namespace {

// Writes a short animation with GifWriter and reads it back with giflib to check each frame's
// rectangle, delay and palette. The pictures start from a single fill colour on an 8 by 4 screen
// whose palette entries differ in red, and the test then changes one pixel or one palette byte
// between frames. A separate test checks the tick arithmetic that supplies such delays.
vpc::ScreenImage Picture(uint8_t fill) {
  vpc::ScreenImage image;
  image.width = 8;
  image.height = 4;
  image.indexed = true;
  image.pixels.assign(32, fill);
  for (int i = 0; i < 256; ++i)
    image.palette[i * 3] = static_cast<uint8_t>(i);
  return image;
}

TEST(GifWriter, EachFrameCarriesItsPaletteDelayAndTheRectangleThatChanged) {
  const test_support::ScratchFolder scratch;
  const std::filesystem::path file = scratch.path() / "a.gif";
  GifWriter writer(file);
  std::string error;
  vpc::ScreenImage picture = Picture(1);
  ASSERT_TRUE(writer.Add(picture, 5, error)) << error;
  // Row 2, column 5 of an 8-wide picture is byte 21, so the frame should shrink to one pixel at
  // left 5, top 2.
  picture.pixels[2 * 8 + 5] = 2;  // one pixel
  ASSERT_TRUE(writer.Add(picture, 6, error)) << error;
  picture.palette[1 * 3 + 1] = 200;  // the colour of every pixel but that one
  ASSERT_TRUE(writer.Add(picture, 5, error)) << error;
  picture.palette[9 * 3 + 2] = 7;  // a colour no pixel has
  ASSERT_TRUE(writer.Add(picture, 11, error)) << error;
  ASSERT_TRUE(writer.Finish(error)) << error;

  int code = 0;
  GifFileType* gif = DGifOpenFileName(file.string().c_str(), &code);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->SWidth, 8);
  EXPECT_EQ(gif->SHeight, 4);
  ASSERT_EQ(gif->ImageCount, 4);
  struct Expected {
    int left, top, width, height, delay;
  };
  // A recoloured entry redraws the area of the pixels that use it, here the whole picture. The
  // last change touches no pixel, yet its frame must still carry a delay, so it has a 1 by 1
  // rectangle.
  const Expected expected[] = {{0, 0, 8, 4, 5}, {5, 2, 1, 1, 6}, {0, 0, 8, 4, 5}, {0, 0, 1, 1, 11}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
    EXPECT_EQ(desc.Left, expected[i].left);
    EXPECT_EQ(desc.Top, expected[i].top);
    EXPECT_EQ(desc.Width, expected[i].width);
    EXPECT_EQ(desc.Height, expected[i].height);
    GraphicsControlBlock control{};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, expected[i].delay);
    ASSERT_NE(desc.ColorMap, nullptr);
    EXPECT_EQ(desc.ColorMap->ColorCount, 256);
  }
  EXPECT_EQ(gif->SavedImages[1].RasterBits[0], 2);
  EXPECT_EQ(gif->SavedImages[2].ImageDesc.ColorMap->Colors[1].Green, 200);
  EXPECT_EQ(gif->SavedImages[3].ImageDesc.ColorMap->Colors[9].Blue, 7);
  DGifCloseFile(gif, &code);
}

TEST(GifWriter, DelaysCarryTheRoundingSoThatTheTotalIsRight) {
  // 5.4925 centiseconds a tick: 5, 6, 5, 6, 5, ...; 1193182 ticks are
  // 65536 seconds exactly.
  EXPECT_EQ(CentisecondsAtTick(1), 5u);
  // Two ticks are 10.985 centiseconds, rounded to 11, and 11 - 5 = 6. Rounding each tick by itself
  // would give 5 every time and fall behind.
  EXPECT_EQ(CentisecondsAtTick(2) - CentisecondsAtTick(1), 6u);
  EXPECT_EQ(CentisecondsAtTick(91), 500u);
  EXPECT_EQ(CentisecondsAtTick(1193182), 6553600u);
}

}  // namespace
}  // namespace frontend
