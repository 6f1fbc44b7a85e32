// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "dos/realmode.h"
#include "platform/capture/screen_capture.h"
#include "support/screen_fixture.h"
#include "video/tbvga.h"

namespace {

// Every window move the writers ask for, passed on to the real bank switch.
std::vector<uint16_t> moves;
void RecordAndSetBank(uint16_t bank) {
  moves.push_back(bank);
  SetBank(bank);
}

class VesaPixelTest : public ScreenTest {
 protected:
  void SetUpMode(TVbeMemMode model, uint16_t mode) {
    TVesaScreen screen;
    screen.Init(model, mode);
    moves.clear();
    if (model == TVbeMemMode::Banked) video.SetVbeBank = RecordAndSetBank;
  }

  std::vector<uint8_t> VideoMemory(uint32_t offset, uint32_t count) {
    const auto& memory = m().card().memory();
    return {memory.begin() + offset, memory.begin() + offset + count};
  }
};

struct BankCase {
  const char* name;
  uint16_t mode;  // both 640 wide, 8 bits
  uint32_t granularity;
  uint32_t first_bank, first_offset, second_bank;
};

class BankedOffsetTest : public VesaPixelTest, public ::testing::WithParamInterface<BankCase> {};

TEST_P(BankedOffsetTest, PixelsMoveTheWindowOnlyToAnotherBank) {
  const BankCase& c = GetParam();
  SetUpMode(TVbeMemMode::Banked, c.mode);
  ASSERT_EQ(video.Granularity, c.granularity);
  video.DrawPage = 0;

  // Offset 65280: the first write sets the window, even to bank 0.
  video.VbeDrawPixel(0, 102, 0x11);
  EXPECT_EQ(video.PixelOffset, 65280u);
  EXPECT_EQ(video.Bank, c.first_bank);
  EXPECT_EQ(video.BankOffset, c.first_offset);
  // Offset 65536, then one more in the same bank.
  video.VbeDrawPixel(256, 102, 0x22);
  EXPECT_EQ(video.Bank, c.second_bank);
  EXPECT_EQ(video.BankOffset, 0u);
  video.VbeDrawPixel(300, 102, 0x33);
  EXPECT_EQ(moves, (std::vector<uint16_t>{static_cast<uint16_t>(c.first_bank),
                                          static_cast<uint16_t>(c.second_bank)}));
  EXPECT_EQ(video.CurrentBank, c.second_bank);
  EXPECT_EQ(VideoMemory(65279, 2), (std::vector<uint8_t>{0, 0x11}));
  EXPECT_EQ(VideoMemory(65536, 1), (std::vector<uint8_t>{0x22}));
  EXPECT_EQ(VideoMemory(65580, 1), (std::vector<uint8_t>{0x33}));
}

INSTANTIATE_TEST_SUITE_P(Granularity, BankedOffsetTest,
                         ::testing::Values(BankCase{"Window64K", 0x100, 65536, 0, 65280, 1},
                                           BankCase{"Window4K", 0x101, 4096, 15, 3840, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriterCase {
  const char* name;
  TVbeMemMode model;
  uint16_t mode;  // 640 wide
  uint32_t bytes_per_pixel;
};

class NextPixelTest : public VesaPixelTest, public ::testing::WithParamInterface<WriterCase> {};

// The last pixel of row 0 and the next one, which is the first of row 1;
// each colour cut to the pixel, so the byte after them stays clear.
TEST_P(NextPixelTest, NextPixelAfterARowEndStartsTheNextRow) {
  const WriterCase& c = GetParam();
  SetUpMode(c.model, c.mode);
  ASSERT_EQ(video.BytesPerPixel, c.bytes_per_pixel);
  video.VbeDrawPixel(639, 0, 0xA1B2C3D4);
  video.VbeDrawNextPixel(0x01020304);
  const std::vector<uint8_t> both = {0xD4, 0xC3, 0xB2, 0xA1, 0x04, 0x03, 0x02, 0x01};
  std::vector<uint8_t> expected;
  for (uint32_t pixel = 0; pixel < 2; ++pixel) {
    for (uint32_t i = 0; i < c.bytes_per_pixel; ++i)
      expected.push_back(both[pixel * 4 + i]);
  }
  expected.push_back(0);
  EXPECT_EQ(VideoMemory(video.DrawPage + 639 * c.bytes_per_pixel, 2 * c.bytes_per_pixel + 1),
            expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, NextPixelTest,
                         ::testing::Values(WriterCase{"Bank8", TVbeMemMode::Banked, 0x101, 1},
                                           WriterCase{"Bank16", TVbeMemMode::Banked, 0x111, 2},
                                           WriterCase{"Bank32", TVbeMemMode::Banked, 0x129, 4},
                                           WriterCase{"Lfb8", TVbeMemMode::LFB, 0x101, 1},
                                           WriterCase{"Lfb16", TVbeMemMode::LFB, 0x111, 2},
                                           WriterCase{"Lfb32", TVbeMemMode::LFB, 0x129, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VesaPixelTest, NextPixelBeforeAnyPixelFollowsOffsetZero) {
  SetUpMode(TVbeMemMode::Banked, 0x111);
  video.VbeDrawNextPixel(0xBEEF);
  EXPECT_EQ(moves, (std::vector<uint16_t>{0}));
  EXPECT_EQ(VideoMemory(0, 4), (std::vector<uint8_t>{0, 0, 0xEF, 0xBE}));
}

TEST_F(VesaPixelTest, Next32BitPixelAtTheWindowEndMovesTheWindow) {
  SetUpMode(TVbeMemMode::Banked, 0x129);
  video.DrawPage = 0;
  video.VbeDrawPixel(383, 25, 0x11111111);  // offset 65532, the window's last pixel
  EXPECT_EQ(video.BankOffset, 0xFFFCu);
  video.VbeDrawNextPixel(0x22222222);
  EXPECT_EQ(video.Bank, 1u);
  EXPECT_EQ(video.BankOffset, 0u);
  EXPECT_EQ(video.PixelOffset, 65532u);  // the 32-bit next-pixel writer steps in the window only
  EXPECT_EQ(moves, (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(VideoMemory(65532, 8),
            (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22, 0x22}));
}

// With a 4 KB granularity the window covers 16 banks: stepping past its end
// moves it 16 banks on, so the pixel lands right after the last one.
TEST_F(VesaPixelTest, Next32BitPixelPastTheWindowHonoursASmallGranularity) {
  SetUpMode(TVbeMemMode::Banked, 0x101);
  ASSERT_EQ(video.Granularity, 4096u);
  video.BytesPerPixel = 4;  // the card has no 32-bit mode with this granularity
  video.SetVbeBank(5);
  video.Bank = 5;
  video.BankOffset = 0xFFFC;
  DrawNextPixelBank32(0x44332211);
  EXPECT_EQ(video.Bank, 21u);
  EXPECT_EQ(video.BankOffset, 0u);
  EXPECT_EQ(moves, (std::vector<uint16_t>{5, 21}));
  EXPECT_EQ(VideoMemory(5 * 4096 + 65536, 4), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}));
}

TEST_F(VesaPixelTest, LfbRowsFollowTheWidthNotTheLongerScanLine) {
  SetUpMode(TVbeMemMode::LFB, 0x114);  // 800 x 16 bits on 2048-byte lines
  video.VbeDrawPixel(0, 1, 0xFFFF);
  EXPECT_EQ(m().card().display().pitch, 2048u);
  EXPECT_EQ(VideoMemory(video.DrawPage + 1600, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
  EXPECT_EQ(VideoMemory(video.DrawPage + 2048, 2), (std::vector<uint8_t>{0, 0}));
}

struct ShowCase {
  const char* name;
  TVbeMemMode model;
  uint16_t mode;
  uint32_t colour;
  std::array<uint8_t, 3> rgb;  // as captured (for 8 bits: the DAC entry widened)
};

class FlipShowTest : public VesaPixelTest, public ::testing::WithParamInterface<ShowCase> {
 protected:
  // What the window shows at these pixels, as captured once.
  std::vector<std::array<uint8_t, 3>> Shown(std::initializer_list<std::pair<int, int>> pixels) {
    const vpc::ScreenImage image = vpc::CaptureScreen(m());
    std::vector<std::array<uint8_t, 3>> shown;
    for (const auto& [x, y] : pixels) {
      const size_t at = size_t(y) * size_t(image.width) + size_t(x);
      if (image.indexed) {
        const uint8_t* rgb = &image.palette[image.pixels[at] * 3];
        shown.push_back({rgb[0], rgb[1], rgb[2]});
      } else {
        shown.push_back({image.pixels[at * 3], image.pixels[at * 3 + 1], image.pixels[at * 3 + 2]});
      }
    }
    return shown;
  }
};

// Drawing goes to the hidden page; each flip shows it and draws into the
// other, so two flips return to the first page.
TEST_P(FlipShowTest, TheWindowShowsThePageJustDrawn) {
  const ShowCase& c = GetParam();
  SetUpMode(c.model, c.mode);
  using Shown3 = std::vector<std::array<uint8_t, 3>>;
  const std::array<uint8_t, 3> black{};
  const uint32_t second_page = video.DrawPage;
  video.VbeDrawPixel(3, 2, c.colour);
  video.VbeDrawNextPixel(c.colour);
  EXPECT_EQ(Shown({{3, 2}}), Shown3{black});

  video.VbeFlipPages();
  EXPECT_EQ(video.DrawPage, 0u);
  EXPECT_EQ(m().card().display().start_offset, second_page);
  EXPECT_EQ(Shown({{3, 2}, {4, 2}, {3, 3}, {5, 2}}), (Shown3{c.rgb, c.rgb, black, black}));

  video.VbeDrawPixel(10, 5, c.colour);
  video.VbeFlipPages();
  EXPECT_EQ(video.DrawPage, second_page);
  EXPECT_EQ(m().card().display().start_offset, 0u);
  EXPECT_EQ(Shown({{10, 5}, {3, 2}}), (Shown3{c.rgb, black}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FlipShowTest,
    ::testing::Values(
        // Default palette entry 4 is red (42, 0, 0) of the DAC's 63.
        ShowCase{"Lfb8", TVbeMemMode::LFB, 0x101, 0x104, {0xAA, 0, 0}},
        ShowCase{"Bank8", TVbeMemMode::Banked, 0x100, 0x104, {0xAA, 0, 0}},
        // 2048-byte lines cut to 1600: the second page starts 600 such lines in.
        ShowCase{"Bank16LongLines", TVbeMemMode::Banked, 0x114, 0x07E0, {0, 0xFF, 0}},
        ShowCase{"Lfb32", TVbeMemMode::LFB, 0x129, 0x00123456, {0x12, 0x34, 0x56}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
