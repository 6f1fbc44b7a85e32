// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/capture/screen_capture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/machine.h"
#include "support/machine_fixture.h"
#include "support/png_reader.h"
#include "support/scratch_folder.h"

namespace vpc {
namespace {

namespace fs = std::filesystem;

using testing_png::DecodedPng;
using testing_png::ReadPng;

// Drives an emulated machine into graphics and text modes through BIOS interrupt 10h, writes known
// pixels or characters into its video memory, and checks what the capture makes of them. Most
// tests follow one path: set the mode, fill the screen, take a ScreenImage with CaptureScreen,
// then compare its pixels directly or write it as a PNG and decode that again. The mode has to be
// set before the screen is filled and captured. Text screens are also dumped as UTF-8, and the
// last two tests need no machine at all.
std::vector<uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScreenCaptureTest : public testing::MachineTest {
 protected:
  // Passes on only AX and BX; calls that also need CX or DX, such as setting the cursor, fill
  // their own register structure.
  void Int10(uint16_t ax, uint16_t bx = 0) {
    RealModeCallStructure regs;
    regs.eax = ax;
    regs.ebx = bx;
    m().Interrupt(0x10, regs);
  }
  // Each cell is two bytes, the character and then its attribute, in rows of 80: row 3, column 10
  // starts at (3 * 80 + 10) * 2 = 500. Nothing stops at the right edge, so text past column 79
  // would run on into the next row.
  void PutText(int row, int column, const std::string& cp866, uint8_t attribute = 0x07) {
    for (size_t i = 0; i < cp866.size(); ++i) {
      const uint32_t cell = kTextScreen + static_cast<uint32_t>((row * 80 + column + int(i)) * 2);
      m().Write8(cell, static_cast<uint8_t>(cp866[i]));
      m().Write8(cell + 1, attribute);
    }
  }

  test_support::ScratchFolder scratch_;
  // Has to stay below scratch_: members are initialised in the order they are declared, and this
  // one takes its value from that folder.
  const fs::path dir_ = scratch_.path();
};

TEST_F(ScreenCaptureTest, Mode13hShotIsTheExactIndexesWithTheWidenedDac) {
  Int10(0x0013);
  for (uint32_t y = 0; y < 200; ++y) {
    // The sum wraps at 256, and each row starts 3 higher than the one above, so a shifted or
    // repeated row shows. The last pixel holds 319 + 597 = 916, stored as 148.
    for (uint32_t x = 0; x < 320; ++x)
      m().Write8(kVgaWindow + y * 320 + x, static_cast<uint8_t>(x + 3 * y));
  }
  m().card().SetPaletteEntry(7, 63, 32, 1);
  m().card().SetPaletteEntry(200, 0, 17, 62);

  const ScreenImage image = CaptureScreen(m());
  ASSERT_TRUE(image.indexed);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  const fs::path file = dir_ / "shot.png";
  std::string error;
  ASSERT_TRUE(WritePng(image, file, error)) << error;

  const DecodedPng png = ReadPng(file);
  EXPECT_EQ(png.width, 320u);
  EXPECT_EQ(png.height, 200u);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.bit_depth, 8);
  // A time stamp in the file would make two shots of the same screen differ.
  EXPECT_FALSE(png.has_time);
  ASSERT_EQ(png.palette.size(), 256u);
  EXPECT_EQ(png.palette[7].red, 255);     // 63 -> 255
  EXPECT_EQ(png.palette[7].green, 130);   // 32 -> 128 | 2
  EXPECT_EQ(png.palette[7].blue, 4);      // 1 -> 4
  EXPECT_EQ(png.palette[200].green, 69);  // 17 -> 68 | 1
  EXPECT_EQ(png.palette[200].blue, 251);  // 62 -> 248 | 3
  // The DAC's 42 widens to 168 | 2 = 170.
  EXPECT_EQ(png.palette[1].blue, 170);    // the default palette's blue
  ASSERT_EQ(png.pixels.size(), 64000u);
  for (uint32_t y = 0; y < 200; ++y) {
    for (uint32_t x = 0; x < 320; ++x) {
      ASSERT_EQ(png.pixels[y * 320 + x], static_cast<uint8_t>(x + 3 * y)) << x << "," << y;
    }
  }
}

TEST_F(ScreenCaptureTest, EqualScreensGiveEqualFiles) {
  Int10(0x0013);
  // 7 shares no factor with 256, so the values written run through every palette index.
  for (uint32_t i = 0; i < 64000; i += 7)
    m().Write8(kVgaWindow + i, static_cast<uint8_t>(i));
  std::string error;
  ASSERT_TRUE(WritePng(CaptureScreen(m()), dir_ / "a.png", error)) << error;
  ASSERT_TRUE(WritePng(CaptureScreen(m()), dir_ / "b.png", error)) << error;
  const std::vector<uint8_t> a = FileBytes(dir_ / "a.png");
  // A file that can't be opened reads as empty, so two missing files would otherwise compare
  // equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, FileBytes(dir_ / "b.png"));
}

TEST_F(ScreenCaptureTest, VbeShotStartsAtTheDisplayStartAndFollowsThePitch) {
  Int10(0x4F02, 0x101);  // 640x480x8
  RealModeCallStructure regs;
  // VBE function 06h with BL = 0 sets the line length, in pixels, from CX. At one byte a pixel the
  // lines are 700 bytes apart though only 640 show.
  regs.eax = 0x4F06;
  regs.ebx = 0x0000;
  regs.ecx = 700;  // 700-pixel lines
  m().Interrupt(0x10, regs);
  // Function 07h sets the display start: CX is the first pixel and DX the first line, so the
  // screen begins at byte 5 * 700 + 2 = 3502.
  regs.eax = 0x4F07;
  regs.ebx = 0x0000;
  regs.ecx = 2;
  regs.edx = 5;
  m().Interrupt(0x10, regs);
  auto& memory = m().card().memory();
  memory[5 * 700 + 2] = 11;        // top left of the screen
  memory[6 * 700 + 2 + 639] = 12;  // second row, last column

  const ScreenImage image = CaptureScreen(m());
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  EXPECT_EQ(image.pixels[0], 11);
  EXPECT_EQ(image.pixels[640 + 639], 12);
}

TEST_F(ScreenCaptureTest, DirectColourModesDecodeToRgb) {
  struct Case {
    uint16_t mode;
    // Its length is also the mode's bytes per pixel, which the test uses to find pixel (1, 1).
    std::vector<uint8_t> pixel;  // in memory order
    std::array<uint8_t, 3> rgb;
  };
  // Two-byte pixels are stored low byte first: 10h, 42h is 4210h, which is 16 in each 5-bit field,
  // and 16 widens to 128 | 4 = 132. The three- and four-byte modes store blue first, and the
  // fourth byte has no part in the colour.
  const Case cases[] = {
      {0x110, {0x00, 0x7C}, {255, 0, 0}},     {0x110, {0x1F, 0x00}, {0, 0, 255}},
      {0x110, {0x10, 0x42}, {132, 132, 132}},  // 16,16,16 of 31
      {0x111, {0xE0, 0x07}, {0, 255, 0}},     {0x111, {0x00, 0xF8}, {255, 0, 0}},
      {0x111, {0x20, 0x00}, {0, 4, 0}},  // green 1 of 63
      {0x112, {1, 2, 3}, {3, 2, 1}},          {0x129, {10, 20, 30, 0xFF}, {30, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Int10(0x4F02, c.mode);
    const uint32_t pitch = m().card().display().pitch;
    auto& memory = m().card().memory();
    std::copy(c.pixel.begin(), c.pixel.end(), memory.begin() + pitch + c.pixel.size());  // (1, 1)
    const ScreenImage image = CaptureScreen(m());
    ASSERT_FALSE(image.indexed);
    ASSERT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * 3);
    // The image's rows are packed with no padding, so this offset uses the width where the one in
    // video memory uses the pitch.
    const size_t at = (size_t(image.width) + 1) * 3;
    EXPECT_EQ(
        (std::array<uint8_t, 3>{image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]}),
        c.rgb);
    EXPECT_EQ(image.pixels[0], 0);
  }
}

TEST_F(ScreenCaptureTest, TextModeIsRenderedWithTheFontInTheTextColours) {
  Int10(0x0003);
  PutText(0, 0, "A", 0x1E);     // yellow on blue
  // 9Eh is bit 7, background 1 and foreground 14. Taken as part of the background, bit 7 would
  // give colour 9.
  PutText(0, 1, "A", 0x9E);     // blink bit: still blue, not bright blue
  PutText(0, 2, "\xDB", 0x0C);  // full block, bright red
  const ScreenImage image = CaptureScreen(m());
  ASSERT_TRUE(image.indexed);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // Gathers the distinct palette indexes in one 8x16 cell of the top row, so the checks don't
  // depend on the glyph's shape.
  auto cell_colours = [&](int column) {
    std::set<uint8_t> colours;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x)
        colours.insert(image.pixels[size_t(y) * 640 + size_t(column * 8 + x)]);
    }
    return colours;
  };
  EXPECT_EQ(cell_colours(0), (std::set<uint8_t>{1, 14}));
  EXPECT_EQ(cell_colours(1), (std::set<uint8_t>{1, 14}));
  EXPECT_EQ(cell_colours(2), (std::set<uint8_t>{12}));
  EXPECT_EQ(cell_colours(3), (std::set<uint8_t>{0})) << "a blank on black";
  // The 16 text colours, widened from the DAC's 6 bits.
  EXPECT_EQ((std::array<uint8_t, 3>{image.palette[3], image.palette[4], image.palette[5]}),
            (std::array<uint8_t, 3>{0, 0, 170}));
  // Entry 6 starts at 6 * 3 = 18. Its green is 21 in the DAC, which widens to 84 | 1 = 85.
  EXPECT_EQ((std::array<uint8_t, 3>{image.palette[18], image.palette[19], image.palette[20]}),
            (std::array<uint8_t, 3>{170, 85, 0}));  // brown
  EXPECT_EQ((std::array<uint8_t, 3>{image.palette[42], image.palette[43], image.palette[44]}),
            (std::array<uint8_t, 3>{255, 255, 85}));

  std::string error;
  ASSERT_TRUE(WritePng(image, dir_ / "text.png", error)) << error;
  const DecodedPng png = ReadPng(dir_ / "text.png");
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.pixels, image.pixels);
}

TEST_F(ScreenCaptureTest, TextModeShowsTheCursorAtTheBiosPositionWhileItsBlinkIsShown) {
  using std::chrono::milliseconds;
  Int10(0x0003);
  PutText(3, 10, " ", 0x1E);  // yellow on blue: the cursor is a yellow underline
  const auto set_cursor = [&](int row, int column) {
    RealModeCallStructure regs;
    regs.eax = 0x0200;
    regs.edx = static_cast<uint32_t>(row << 8 | column);
    m().Interrupt(0x10, regs);
  };
  set_cursor(3, 10);
  // Hidden from 8 frames of 70 Hz (114.3 ms) to 16 (228.6 ms).
  m().clock().AdvanceTo(milliseconds(115));
  // Taken while the cursor is hidden, this is the baseline: any pixel that differs later belongs
  // to the cursor.
  const ScreenImage hidden = CaptureScreen(m());
  // Times on both sides of the blink's edges: frame 16 is at 228.6 ms, frame 24 at 342.9 ms and
  // frame 32 at 457.1 ms.
  const struct {
    milliseconds at;
    bool shown;
  } cases[] = {{milliseconds(200), false},
               {milliseconds(229), true},
               {milliseconds(342), true},
               {milliseconds(343), false},
               {milliseconds(460), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.count());
    m().clock().AdvanceTo(c.at);
    const ScreenImage image = CaptureScreen(m());
    ASSERT_EQ(image.pixels.size(), hidden.pixels.size());
    std::set<std::pair<int, int>> changed;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      if (image.pixels[i] == hidden.pixels[i]) continue;
      EXPECT_EQ(image.pixels[i], 14);
      changed.emplace(int(i / 640), int(i % 640));
    }
    std::set<std::pair<int, int>> underline;
    if (c.shown) {
      for (int y : {3 * 16 + 13, 3 * 16 + 14}) {
        for (int x = 80; x < 88; ++x)
          underline.emplace(y, x);
      }
    }
    // In the hidden phase the expected set is empty, so the whole image must equal the baseline.
    EXPECT_EQ(changed, underline);
  }
  // Off the screen the cursor shows nowhere.
  set_cursor(25, 10);
  // The clock still stands at 460 ms, where the cursor would be shown, so its position alone keeps
  // it off the screen.
  EXPECT_EQ(CaptureScreen(m()).pixels, hidden.pixels);
  set_cursor(3, 80);
  // Column 80 of row 3 has the same cell number as column 0 of row 4, where the cursor would turn
  // up if only that number were checked.
  EXPECT_EQ(CaptureScreen(m()).pixels, hidden.pixels);
}

TEST_F(ScreenCaptureTest, TextDumpIsUtf8LinesWithTrailingBlanksTrimmed) {
  Int10(0x0003);
  PutText(0, 0, "Hello   ");
  PutText(1, 2, "\x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\xBB");  // "Привет ╔═╗"
  // The length is given because the string holds a 00h, at which a plain literal would end.
  PutText(2, 0, std::string("\x01\x00x", 3));
  PutText(24, 79, "!");
  const std::string dump = TextScreenDump(m());
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end; (end = dump.find('\n', begin)) != std::string::npos; begin = end + 1)
    lines.push_back(dump.substr(begin, end - begin));
  // After the loop, begin is just past the last newline; text left after it would make the two
  // differ.
  EXPECT_EQ(begin, dump.size()) << "the dump ends with a newline";
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Hello");
  EXPECT_EQ(lines[1], "  Привет ╔═╗");
  EXPECT_EQ(lines[2], "☺ x") << "01h shows its symbol, 00h a blank";
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "!");
}

// Codes below 20h and 7Fh are control codes in ASCII, but a text screen shows symbols for them, so
// they need a mapping of their own; from 80h up the CP866 letters and signs apply.
TEST(TextCellCodePoint, ShowsTheVgaSymbolsBelowSpace) {
  EXPECT_EQ(TextCellCodePoint(0x00), U' ');
  EXPECT_EQ(TextCellCodePoint(0x01), U'\u263A');
  EXPECT_EQ(TextCellCodePoint(0x10), U'\u25BA');
  EXPECT_EQ(TextCellCodePoint(0x1F), U'\u25BC');
  EXPECT_EQ(TextCellCodePoint(0x7F), U'\u2302');
  EXPECT_EQ(TextCellCodePoint('A'), U'A');
  EXPECT_EQ(TextCellCodePoint(0x80), U'\u0410');
  EXPECT_EQ(TextCellCodePoint(0xFF), U'\u00A0');
}

TEST(WritePng, ReportsWhatItCannotWrite) {
  const test_support::ScratchFolder scratch;
  ScreenImage image;
  std::string error;
  // The image is still as constructed, with no size or pixels given, so it is refused even though
  // the folder can be written to.
  EXPECT_FALSE(WritePng(image, scratch.path() / "never.png", error));
  EXPECT_FALSE(error.empty());
  image.width = 2;
  image.height = 1;
  image.indexed = true;
  image.pixels = {1, 2};
  // Cleared so that the text looked for below can come only from the second call, where the image
  // has pixels but the folder doesn't exist.
  error.clear();
  EXPECT_FALSE(WritePng(image, fs::path("/nonexistent-folder/x.png"), error));
  EXPECT_NE(error.find("x.png"), std::string::npos);
}

}  // namespace
}  // namespace vpc
