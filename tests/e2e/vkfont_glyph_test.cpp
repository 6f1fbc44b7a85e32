// SPDX-License-Identifier: GPL-2.0-or-later
// vkfont sample with a picture-per-glyph font (a description and its TGA
// pictures, as the launcher's vrkfont.txt and sysfont.txt): the launcher's
// own loading, drawing and advances, and a warning for each character of the
// text that the font has no picture for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/folder_builder.h"
#include "support/scratch_folder.h"

namespace e2e {
namespace {

const std::string kVkfont = VK_BINARY_DIR "/tools/vkfont/vkfont";

// "A": 3 x 4, no zero pixel; "B": 5 x 2 with zeros, which are not drawn.
constexpr int kAWidth = 3, kAHeight = 4, kBWidth = 5;
uint8_t APixel(int r, int c) {
  return static_cast<uint8_t>(1 + r * kAWidth + c);
}
const std::vector<std::vector<uint8_t>> kBRows = {{20, 0, 21, 0, 22}, {23, 23, 23, 23, 23}};

class VkfontGlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = scratch_.Folder("work");
    fs::create_directories(base_ / "font");
    std::vector<uint8_t> a;
    for (int r = 0; r < kAHeight; ++r) {
      for (int c = 0; c < kAWidth; ++c)
        a.push_back(APixel(r, c));
    }
    Write("a.tga", MakeTga(kAWidth, kAHeight, a));
    std::vector<uint8_t> b = kBRows[0];
    b.insert(b.end(), kBRows[1].begin(), kBRows[1].end());
    Write("b.tga", MakeTga(kBWidth, 2, b));
    Write("vrkfont.txt", "65 a.tga\r\n66 b.tga\r\n0 end\r\n");
  }

  void Write(const std::string& name, const std::string& bytes) const {
    WriteFile(base_ / "font" / name, bytes);
  }

  RunResult Run(const std::vector<std::string>& args) { return RunProgram(kVkfont, args, base_); }

  test_support::ScratchFolder scratch_;
  fs::path base_;
};

TEST_F(VkfontGlyphTest, SampleDrawsWithTheLaunchersAdvancesAndWarnsOfCharactersWithoutGlyph) {
  struct Case {
    std::vector<std::string> spacing;
    int width;  // of the picture
    // The left edges of the glyphs: line 1 "AB~ A", line 2 "~BA".
    std::vector<int> line1;  // A, B, A
    std::vector<int> line2;  // B, A
  };
  // The pen moves by the glyph's width plus the spacing (the launcher's 2
  // unless given), by 3 plus the spacing after a space, and a character
  // without a picture leaves the advance before it in force, also from one
  // line to the next.
  const std::vector<Case> cases = {
      {{}, 4 + 27 + 4, {0, 5, 24}, {5, 12}},
      {{"--spacing", "0"}, 4 + 19 + 4, {0, 3, 16}, {3, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing.empty() ? "default spacing" : "spacing 0");
    std::vector<std::string> args = {"sample",         "font/vrkfont.txt", "AB~ A\n~BA", "s.png",
                                     "--palette=grey", "--colour",         "100"};
    args.insert(args.end(), c.spacing.begin(), c.spacing.end());
    const RunResult r = Run(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "vkfont: warning: no glyph for \"~\" (126)\n");
    // Lines as tall as the tallest glyph, 2 pixels apart.
    const int height = 4 + kAHeight + 2 + kAHeight + 4;
    EXPECT_EQ(r.out, "vkfont: wrote s.png (" + std::to_string(c.width) + " x " +
                         std::to_string(height) + ")\n");
    const Shot shot = ReadShot(base_ / "s.png");
    ASSERT_TRUE(shot.ok);
    ASSERT_EQ(shot.width, static_cast<uint32_t>(c.width));
    ASSERT_EQ(shot.height, static_cast<uint32_t>(height));

    std::vector<uint8_t> expected(shot.pixels.size(), 0);
    const auto put = [&](int x, int y, uint8_t v) {
      if (v != 0) expected[static_cast<size_t>(y) * shot.width + x] = static_cast<uint8_t>(v + 100);
    };
    const auto a = [&](int x, int y) {
      for (int r = 0; r < kAHeight; ++r) {
        for (int col = 0; col < kAWidth; ++col)
          put(x + col, y + r, APixel(r, col));
      }
    };
    const auto b = [&](int x, int y) {
      for (int r = 0; r < 2; ++r) {
        for (int col = 0; col < kBWidth; ++col)
          put(x + col, y + r, kBRows[r][col]);
      }
    };
    a(4 + c.line1[0], 4);
    b(4 + c.line1[1], 4);
    a(4 + c.line1[2], 4);
    b(4 + c.line2[0], 10);
    a(4 + c.line2[1], 10);
    EXPECT_EQ(shot.pixels, expected);
  }
}

TEST_F(VkfontGlyphTest, WhatTheFontCannotDrawOrReadIsSaid) {
  RunResult r = Run({"sample", "font/vrkfont.txt", "~~ ?", "s.png"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "vkfont: warning: no glyph for \"~\" (126)\n"
            "vkfont: warning: no glyph for \"?\" (63)\n"
            "vkfont: the text draws nothing with this font\n");

  r = Run({"sample", "font/sysfont.txt", "A", "s.png"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "vkfont: font/sysfont.txt: no such file\n");

  // The launcher draws an empty 8 x 8 cell for a picture it cannot open.
  Write("vrkfont.txt", "65 a.tga\r\n67 c.tga\r\n0 end\r\n");
  r = Run({"sample", "font/vrkfont.txt", "ACC", "s.png"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "vkfont: warning: the picture c.tga of \"C\" (67) cannot be opened: an empty 8 x 8 "
            "cell takes its place\n");
  EXPECT_EQ(r.out, "vkfont: wrote s.png (" + std::to_string(4 + 5 + 10 + 8 + 4) + " x 16)\n");

  // A glyph picture shorter than its header says stops the launcher's reader.
  Write("vrkfont.txt", "65 a.tga\r\n66 b.tga\r\n0 end\r\n");
  Write("b.tga", std::string(20, '\x05'));
  r = Run({"sample", "font/vrkfont.txt", "A", "t.png"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err,
            "vkfont: font/vrkfont.txt: reading the font failed: Read past end of file "
            "(run-time error 100)\n");
  EXPECT_FALSE(fs::exists(base_ / "t.png"));
}

}  // namespace
}  // namespace e2e
