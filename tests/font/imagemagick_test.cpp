// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures written by a real image tool load as that tool reads them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/korvn_settings.h"
#include "dos/realmode.h"
#include "font/ftga.h"
#include "support/screen_fixture.h"
#include "video/picture.h"

namespace {

class ImageToolTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (std::system("command -v convert >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
  }

  // A PPM of w x h whose colours are all different per channel and row.
  void WritePpm(const std::string& name, int w, int h, int colours) {
    std::string f = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int k = (x * 5 + y * 3) % colours;
        f += static_cast<char>(k);
        f += static_cast<char>(255 - k);
        f += static_cast<char>(k * 37 & 255);
      }
    }
    WriteHostFile(name, f);
  }
  void Convert(const std::string& args) {
    const std::string command = "cd '" + root().string() + "' && convert " + args;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The picture's colours as the tool shows it, top row first. The TGA
  // reader keeps the file's row order and only records the orientation, so
  // the picture is turned upright first.
  std::string ToolColours(const std::string& name) {
    Convert(name + " -auto-orient -depth 8 rgb:colours.rgb");
    return ReadFile("colours.rgb");
  }
};

TEST_F(ImageToolTest, BmpPixelsOnTheScreenHaveTheToolsColours) {
  WritePpm("in.ppm", 320, 200, 256);
  std::filesystem::create_directories(root() / "res");
  Convert("in.ppm -type Palette -compress none BMP3:res/pic.bmp");
  ASSERT_EQ(std::filesystem::file_size(root() / "res/pic.bmp"), 65078u)
      << "not a full 256-entry colour table";
  const std::string colours = ToolColours("res/pic.bmp");
  ASSERT_EQ(colours.size(), 320u * 200 * 3);

  settings.dir = "res";
  auto rec = std::make_unique<tlogo>();
  LoadLogo("pic.bmp", *rec, 255);
  WriteLowMemBlock(0xA0000, rec->image.data(), 64000);
  for (uint32_t y = 0; y < 200; ++y) {
    for (uint32_t x = 0; x < 320; ++x) {
      const uint8_t index = ReadLowMem8(0xA0000 + y * 320 + x);
      const auto& entry = rec->palette[index];
      const size_t at = (y * 320 + x) * 3;
      ASSERT_EQ(entry.red, static_cast<uint8_t>(colours[at])) << x << "," << y;
      ASSERT_EQ(entry.green, static_cast<uint8_t>(colours[at + 1])) << x << "," << y;
      ASSERT_EQ(entry.blue, static_cast<uint8_t>(colours[at + 2])) << x << "," << y;
      ASSERT_EQ(Dac(index)[0], entry.red >> 2);
    }
  }
}

TEST_F(ImageToolTest, TgaIndexesMapThroughTheFilesColourMapToTheToolsColours) {
  WritePpm("small.ppm", 7, 5, 30);
  for (const char* orient : {"BottomLeft", "TopLeft"}) {
    Convert(std::string("small.ppm -orient ") + orient + " -type Palette -compress none g.tga");
    const std::string file = ReadFile("g.tga");
    const std::string colours = ToolColours("g.tga");
    tbarr rows;
    uint16_t w = 0, h = 0;
    TGA256_LoadFromFile("g.tga", rows, w, h);
    ASSERT_EQ(w, 7);
    ASSERT_EQ(h, 5);
    // The colour map: 24-bit entries of blue, green, red after the image ID.
    ASSERT_EQ(static_cast<uint8_t>(file[7]), 24) << orient;
    const size_t map_at = 18 + static_cast<uint8_t>(file[0]);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        const size_t entry = map_at + size_t{rows[y][x]} * 3;
        const size_t at = (y * w + x) * 3;
        EXPECT_EQ(file[entry + 2], colours[at]) << orient << " " << x << "," << y;
        EXPECT_EQ(file[entry + 1], colours[at + 1]) << orient << " " << x << "," << y;
        EXPECT_EQ(file[entry], colours[at + 2]) << orient << " " << x << "," << y;
      }
    }
  }
}

}  // namespace
