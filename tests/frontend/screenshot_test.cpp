// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Checks that a ScreenshotFolder writes numbered PNG files. Both tests give it the same 3x2
// picture: the first lets it make its folder, compares the file with what vpc::WritePng makes of
// the same image, and plants a file to see its number passed over; the second puts the folder
// where it cannot be made. A failed Write returns an empty result and leaves the reason in error.
vpc::ScreenImage TinyIndexedImage() {
  vpc::ScreenImage image;
  image.width = 3;
  image.height = 2;
  image.indexed = true;
  image.pixels = {0, 1, 2, 2, 1, 0};
  // The palette holds three bytes a colour, red first: index 3 is 1 * 3 + 0, index 8 is 2 * 3 + 2.
  image.palette[3] = 0xFF;  // colour 1 red
  image.palette[8] = 0xFF;  // colour 2 blue
  return image;
}

TEST(WindowScreenshotTest, MakesTheFolderAndNumbersShotsPastExistingOnes) {
  const test_support::ScratchFolder scratch;
  const fs::path& root = scratch.path();
  const fs::path folder = root / "screenshots";
  ScreenshotFolder shots(folder);
  const vpc::ScreenImage image = TinyIndexedImage();
  std::string error;

  const auto first = shots.Write(image, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(*first, folder / "vkstrt-0001.png");
  // Written by the same writer as the headless shot: the same bytes.
  const fs::path reference = root / "reference.png";
  ASSERT_TRUE(vpc::WritePng(image, reference, error)) << error;
  EXPECT_EQ(ReadFile(*first), ReadFile(reference));

  // A shot left by an earlier run keeps its number.
  std::ofstream(folder / "vkstrt-0002.png") << "earlier";
  const auto second = shots.Write(image, error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(*second, folder / "vkstrt-0003.png");
  EXPECT_EQ(ReadFile(folder / "vkstrt-0002.png"), "earlier");
}

TEST(WindowScreenshotTest, SaysWhyWhenTheFolderCannotBeMade) {
  const test_support::ScratchFolder scratch;
  const fs::path& root = scratch.path();
  // A plain file stands where a parent folder is needed, so making the folder fails whatever
  // rights the test runs with.
  std::ofstream(root / "file") << "not a folder";
  ScreenshotFolder shots(root / "file" / "screenshots");
  std::string error;
  EXPECT_FALSE(shots.Write(TinyIndexedImage(), error));
  EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace frontend
