// SPDX-License-Identifier: GPL-2.0-or-later
// The font authors' tool as its users run it: a sheet and its codes cut into
// a font file, that file drawn into a PNG, and the ways either goes wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/folder_builder.h"
#include "support/scratch_folder.h"

namespace e2e {
namespace {

// Runs the built vkfont as a child process: "cut" turns a generated sheet and a list of codes into
// a font file, and "sample" draws text with that font into a PNG. CellPixel is the one source of
// glyph pixels: Sheet lays them out, and the tests look for them again in the font file and in the
// picture. Tests that draw with a good font call CutFont first. Exit code 2 stands for a bad
// command line, 1 for an operation that failed.
const std::string kVkfont = VK_BINARY_DIR "/tools/vkfont/vkfont";

// Cell pixel values of the first sheet cell; the second cell is its mirror.
uint8_t CellPixel(int r, int c) {
  // Drawn pixels hold 1 to 15 by row, the others 0. The pattern is not symmetric: (0, 0) is 1 but
  // (0, 11) is 0, so a glyph and its mirror cannot be mistaken for each other.
  return (r + c) % 3 == 0 ? static_cast<uint8_t>(1 + r) : 0;
}

// A font sheet whose first two cells (top-left, then the one right of it)
// hold CellPixel and its left-right mirror; stored bottom row first.
std::string Sheet(size_t pixel_bytes = 512 * 256) {
  // Apart from the two letters set below, the header stays zero, so it states no width or height.
  std::string file(1078, '\0');
  file[0] = 'B';
  file[1] = 'M';
  for (int stored = 0; stored < 256; ++stored) {
    // The row counted from the top: stored row 0 is t = 255, and the glyph rows t = 14 to 0 are
    // stored rows 241 to 255, the end of the file.
    const int t = 255 - stored;
    for (int c = 0; c < 512; ++c) {
      uint8_t v = 0;
      if (t < 15 && c < 12) v = CellPixel(t, c);
      // Mirrors the cell: c = 12 takes column 11 and c = 23 takes column 0.
      if (t < 15 && c >= 12 && c < 24) v = CellPixel(t, 23 - c);
      file.push_back(static_cast<char>(v));
    }
  }
  // Changes nothing for the default size. One byte less drops the last pixel of the top row, far
  // right of both glyphs, so such a sheet is wrong in length only.
  file.resize(1078 + pixel_bytes);
  return file;
}

class VkfontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = scratch_.Folder("vkfont");
    // Sheets, codes and output are kept in separate folders, which the program shows as separate
    // drives: codes.txt appears under D: in the output of a cut.
    sheets_ = base_ / "sheets";
    codes_ = base_ / "codes";
    out_ = base_ / "out";
    for (const auto& folder : {sheets_, codes_, out_})
      fs::create_directories(folder);
  }

  RunResult Run(const std::vector<std::string>& args) { return RunProgram(kVkfont, args, base_); }

  // Cuts a good sheet into out/font.fnt: code 65 (A) the first cell, 134 (Ж) the second.
  void CutFont() {
    WriteFile(sheets_ / "sheet.bmp", Sheet());
    WriteFile(codes_ / "codes.txt", "65 134\r\n");
    const RunResult r = Run({"cut", "sheets/sheet.bmp", "codes/codes.txt", "out/font.fnt"});
    // A failed ASSERT returns from CutFont only; the calling test runs on and fails at its own
    // checks.
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }

  test_support::ScratchFolder scratch_;
  fs::path base_, sheets_, codes_, out_;
};

TEST_F(VkfontTest, CutsASheetThroughTheLaunchersCode) {
  WriteFile(sheets_ / "sheet.bmp", Sheet());
  WriteFile(codes_ / "codes.txt", "65 134\r\n");
  const RunResult r = Run({"cut", "sheets/sheet.bmp", "codes/codes.txt", "out/font.fnt"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Each folder is a drive of its own: the first is the current drive C:.
  std::string codes = "65 134 ";
  // The output lists 137 codes: the two from the file, then 135 zeros.
  for (int n = 2; n < 137; ++n)
    codes += "0 ";
  EXPECT_EQ(r.out,
            "Создание шрифта\nРисунок: sheet.bmp\nПараметры шрифта на рисунке: D:\\codes.txt\n0\n"
            "Загрузка рисунка во временный буфер\n0\n" +
                codes + "\nvkfont: wrote out/font.fnt (46080 bytes)\n");
  EXPECT_EQ(r.err, "");

  const std::string font = ReadFile(out_ / "font.fnt");
  // 256 codes of 15 rows by 12 bytes, 180 bytes a glyph. Code 65 thus starts at byte 11700 and
  // code 134 at 24120.
  ASSERT_EQ(font.size(), 46080u);
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 12; ++c) {
      ASSERT_EQ(font[65 * 180 + r * 12 + c], static_cast<char>(CellPixel(r, c))) << r << "," << c;
      ASSERT_EQ(font[134 * 180 + r * 12 + c], static_cast<char>(CellPixel(r, 11 - c)));
    }
  }
}

// The font, like every output, is written beside its name and takes it
// whole: a link there is replaced, not followed out of its folder.
TEST_F(VkfontTest, ALinkAtTheOutputsNameIsReplacedNotFollowed) {
  const fs::path outside = scratch_.Folder("outside");
  WriteFile(outside / "keep.fnt", "keep");
  fs::create_symlink(outside / "keep.fnt", out_ / "font.fnt");
  CutFont();
  EXPECT_EQ(ReadFile(outside / "keep.fnt"), "keep");
  EXPECT_FALSE(fs::is_symlink(out_ / "font.fnt"));
  EXPECT_EQ(fs::file_size(out_ / "font.fnt"), 46080u);
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), 1);
}

TEST_F(VkfontTest, SampleDrawsUtf8TextIntoAPng) {
  CutFont();
  // "Ж" is two bytes in UTF-8 but code 134 in code page 866, the code under which CutFont stored
  // the second cell.
  const RunResult r = Run({"sample", "out/font.fnt", "AЖ\nA", "out/s.png", "--colour", "250",
                           "--palette=grey", "--spacing", "3"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "vkfont: wrote out/s.png (35 x 40)\n");
  const Shot shot = ReadShot(out_ / "s.png");
  ASSERT_TRUE(shot.ok);
  // Margins of 4 around two 12-pixel glyphs with the given spacing of 3 between them; lines are 2
  // pixels apart. The second glyph therefore starts at x = 19 and the second line at y = 21.
  ASSERT_EQ(shot.width, 4 + 12 + 3 + 12 + 4u);
  ASSERT_EQ(shot.height, 4 + 15 + 2 + 15 + 4u);
  ASSERT_TRUE(shot.indexed);
  EXPECT_EQ(shot.palette.at(255), (Rgb{255, 255, 255}));
  EXPECT_EQ(shot.palette.at(128), (Rgb{125, 125, 125}));
  // The base colour is added modulo 256 to drawn pixels only: 1 becomes 251, 5 becomes 255 and 7
  // becomes 1, while 0 stays background.
  const auto ink = [](uint8_t v) { return v == 0 ? uint8_t{0} : static_cast<uint8_t>(v + 250); };
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 12; ++c) {
      ASSERT_EQ(shot.At(4 + c, 4 + r), ink(CellPixel(r, c))) << r << "," << c;
      ASSERT_EQ(shot.At(19 + c, 4 + r), ink(CellPixel(r, 11 - c))) << r << "," << c;
      ASSERT_EQ(shot.At(4 + c, 21 + r), ink(CellPixel(r, c))) << r << "," << c;
    }
  }
  // Pixel value 6 plus 250 wraps to 0.
  EXPECT_EQ(CellPixel(5, 1), 6);
  // At takes x before y, the reverse of CellPixel: row 5, column 1 of the glyph lies at (5, 9).
  EXPECT_EQ(shot.At(4 + 1, 4 + 5), 0);

  const RunResult full =
      Run({"sample", "out/font.fnt", "A", "out/full.png", "--full", "--scale", "2"});
  ASSERT_EQ(full.exit_code, 0) << full.err;
  const Shot big = ReadShot(out_ / "full.png");
  // The whole 320 x 200 screen, doubled.
  ASSERT_EQ(big.width, 640u);
  ASSERT_EQ(big.height, 400u);
  // The glyph's corner is screen pixel (4, 4), which at scale 2 covers 8 and 9 both ways; (9, 9)
  // is the last pixel of that block.
  EXPECT_EQ(big.At(9, 9), CellPixel(0, 0));  // the BIOS palette, base colour 0
}

TEST_F(VkfontTest, ABadCommandLineIsExitCode2) {
  // With a font and a sheet in place, the cases fail by their arguments and not for want of a
  // file, which would be exit code 1.
  CutFont();
  // Some rows sit at a limit: spacing -13 would move the pen back by one after a 12-pixel glyph,
  // and 27 glyphs need 27 * 12 + 8 = 332 pixels of a 320-pixel screen. The euro sign has no code
  // in code page 866.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"split", "a", "b", "c"},
      {"cut", "sheets/sheet.bmp", "codes/codes.txt"},
      {"cut", "sheets/sheet.bmp", "codes/codes.txt", "out/x.fnt", "--colour", "1"},
      {"sample", "out/font.fnt", "A", "out/s.png", "--palette", "sepia"},
      {"sample", "out/font.fnt", "A", "out/s.png", "--spacing", "-13"},
      {"sample", "out/font.fnt", "A", "out/s.png", "--colour"},
      {"sample", "out/font.fnt", "€", "out/s.png"},
      {"sample", "out/font.fnt", "", "out/s.png"},
      {"sample", "out/font.fnt", std::string(27, 'A'), "out/s.png"},
  };
  for (const auto& args : cases) {
    const RunResult r = Run(args);
    std::string shown;
    for (const auto& a : args)
      shown += a + " ";
    EXPECT_EQ(r.exit_code, 2) << shown;
    EXPECT_TRUE(r.err.starts_with("vkfont: ")) << shown << r.err;
  }
  // Must come before the 26-character run below, which does write s.png: 26 * 12 + 8 is exactly
  // 320.
  EXPECT_FALSE(fs::exists(out_ / "s.png"));
  EXPECT_FALSE(fs::exists(out_ / "x.fnt"));
  // 26 characters just fit the screen with its margins.
  EXPECT_EQ(Run({"sample", "out/font.fnt", std::string(26, 'A'), "out/s.png"}).exit_code, 0);

  const RunResult help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("Usage: vkfont cut"), std::string::npos);
}

TEST_F(VkfontTest, AFailedOperationIsExitCode1) {
  WriteFile(codes_ / "codes.txt", "65 134");
  WriteFile(codes_ / "bad.txt", "65 x 66");
  // One byte short, as is short.fnt below, to pin the exact limits.
  WriteFile(sheets_ / "short.bmp", Sheet(512 * 256 - 1));
  WriteFile(sheets_ / "sheet.bmp", Sheet());
  WriteFile(out_ / "short.fnt", std::string(46079, '\0'));
  // The font code opens a font for reading and writing: a read-only one would load nothing.
  WriteFile(out_ / "readonly.fnt", std::string(46080, '\0'));
  fs::permissions(out_ / "readonly.fnt", fs::perms::owner_write, fs::perm_options::remove);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The machine's DOS reads plain files only: neither folders nor pipes.
  ASSERT_EQ(mkfifo((codes_ / "fifo.txt").c_str(), 0600), 0);
  // Opening a pipe that has no writer would normally block, so fifo.txt has to be refused by its
  // file type before it is opened.
  const std::vector<Case> cases = {
      {{"cut", "sheets/none.bmp", "codes/codes.txt", "out/f.fnt"},
       "vkfont: sheets/none.bmp: no such file\n"},
      {{"cut", "sheets", "codes/codes.txt", "out/f.fnt"}, "vkfont: sheets: a folder, not a file\n"},
      {{"cut", "sheets/sheet.bmp", "codes/fifo.txt", "out/f.fnt"},
       "vkfont: codes/fifo.txt: not a plain file (a pipe or a device)\n"},
      {{"sample", "out", "A", "out/s.png"}, "vkfont: out: a folder, not a file\n"},
      {{"cut", "sheets/short.bmp", "codes/codes.txt", "out/f.fnt"},
       "vkfont: sheets/short.bmp is shorter than 1078 + 131072 bytes\n"},
      {{"cut", "sheets/sheet.bmp", "codes/bad.txt", "out/f.fnt"},
       "vkfont: codes/bad.txt: a word that is not a number follows the codes above\n"},
      {{"cut", "sheets/sheet.bmp", "codes/codes.txt", "none/f.fnt"}, "no folder"},
      {{"sample", "out/short.fnt", "A", "out/s.png"},
       "vkfont: out/short.fnt is 46079 bytes; a font file is 46080\n"},
      {{"sample", "out/none.fnt", "A", "out/s.png"}, "vkfont: out/none.fnt: no such file\n"},
      {{"sample", "out/readonly.fnt", "A", "out/s.png"},
       "vkfont: out/readonly.fnt: cannot be opened for reading and writing: Access denied"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exit_code, 1) << c.message;
    // A search, not an exact match, since some rows give only part of the message.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // No failed case leaves an output file, not even the bad code list, which is found out only
  // after its first codes have been read.
  EXPECT_FALSE(fs::exists(out_ / "f.fnt"));
  EXPECT_FALSE(fs::exists(out_ / "s.png"));
}

// Writing to /dev/full fails for lack of space. Only standard output goes there, so the message
// can still be read from standard error.
TEST_F(VkfontTest, StandardOutputThatCannotBeWrittenIsExitCode1) {
  CutFont();
  // Covers each way of printing: the help text, the report of a cut and the "wrote" line of a
  // sample. The last two would end with 0 if their output could be written.
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},
      {"cut", "sheets/sheet.bmp", "codes/codes.txt", "out/again.fnt"},
      {"sample", "out/font.fnt", "A", "out/s.png"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    const RunResult r = RunWithOutputTo("/dev/full", kVkfont, args, base_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vkfont: cannot write to standard output: No space left on device\n");
  }
}

}  // namespace
}  // namespace e2e
