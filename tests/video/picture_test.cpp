// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/picture.h"
#include "base/korvn_settings.h"
#include "dos/run_error.h"

#include <gtest/gtest.h>

#include "dos/realmode.h"
#include "support/bmp_builder.h"
#include "support/screen_fixture.h"
#include "video/palette.h"
#include "video/tbvga.h"
#include "video/vga_intro.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

class PictureTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    settings.dir = "res";
  }
  void FillDac(uint8_t v) {
    for (uint16_t i = 0; i < 256; ++i)
      VGA_Palette_ChangeColor(i, v, v, v);
  }
  // The DAC value of entry i of a picture made with `seed`, as set exactly.
  static Rgb SetColour(uint8_t seed, int i) {
    return {static_cast<uint8_t>(static_cast<uint8_t>(i * 7 + seed) >> 2),
            static_cast<uint8_t>(static_cast<uint8_t>(255 - i + seed) >> 2),
            static_cast<uint8_t>(static_cast<uint8_t>(i + seed) >> 2)};
  }
  static std::unique_ptr<tlogo> Filled(uint8_t v) {
    auto rec = std::make_unique<tlogo>();
    rec->palette.fill({v, v, v, v});
    for (auto& row : rec->image)
      row.fill(v);
    return rec;
  }
};

TEST_F(PictureTest, LoadLogoReadsBottomRowFirstAndSetsEntriesUpToLast) {
  WriteHostFile("res/pic.bmp", MakeBmp(1));
  for (int last : {0, 1, 255}) {
    FillDac(9);
    auto rec = Filled(0);
    LoadLogo("pic.bmp", *rec, static_cast<uint8_t>(last));
    EXPECT_EQ(rec->palette[3].blue, 4);
    EXPECT_EQ(rec->palette[3].green, 253);
    EXPECT_EQ(rec->palette[3].red, 22);
    EXPECT_EQ(rec->palette[3].reserved, 0x5A);
    for (int line : {0, 1, 198, 199}) {
      for (int x : {0, 319})
        ASSERT_EQ(rec->image[line][x], BmpPixel(1, line, x)) << line << "," << x;
    }
    for (int i = 0; i < 256; ++i) {
      const Rgb expected = (last != 0 && i <= last) ? SetColour(1, i) : Rgb{9, 9, 9};
      ASSERT_EQ(Dac(i), expected) << "last " << last << ", entry " << i;
    }
  }
}

TEST_F(PictureTest, LoadLogoOfAMissingFileKeepsTheRecordAndStillSetsThePalette) {
  FillDac(9);
  auto rec = Filled(0x44);
  LoadLogo("none.bmp", *rec, 255);
  EXPECT_EQ(rec->image[100][100], 0x44);
  EXPECT_EQ(rec->palette[200].red, 0x44);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(Dac(i), (Rgb{0x11, 0x11, 0x11})) << i;
}

TEST_F(PictureTest, LoadLogoOfAShortFileKeepsWhatTheFileDoesNotSupply) {
  const auto whole = MakeBmp(1);
  WriteHostFile("res/rows.bmp",
                std::vector<uint8_t>(whole.begin(), whole.begin() + 1078 + 320 * 3));
  auto rec = Filled(0x44);
  LoadLogo("rows.bmp", *rec, 0);
  EXPECT_EQ(rec->image[199][5], BmpPixel(1, 199, 5));
  EXPECT_EQ(rec->image[197][5], BmpPixel(1, 197, 5));
  EXPECT_EQ(rec->image[196][5], 0x44);
  EXPECT_EQ(rec->image[0][5], 0x44);

  WriteHostFile("res/colours.bmp", std::vector<uint8_t>(whole.begin(), whole.begin() + 54 + 100));
  rec = Filled(0x44);
  LoadLogo("colours.bmp", *rec, 0);
  EXPECT_EQ(rec->palette[24].red, static_cast<uint8_t>(24 * 7 + 1));
  EXPECT_EQ(rec->palette[25].red, 0x44);
  EXPECT_EQ(rec->image[199][0], 0x44);
  // Nothing is left pending for the next file operation.
  EXPECT_NO_THROW(CheckIo());
}

class IntroTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    InitVgaMode();
    video.BackBuffer = std::make_unique<TVGAScreen>();
  }
  uint32_t Show() {
    const uint32_t before = BiosTickCount();
    VGA_Show_Logo();
    return BiosTickCount() - before;
  }
  // A complete fade stops one below each 6-bit target.
  static Rgb Faded(uint8_t seed, int i) {
    Rgb c = SetColour(seed, i);
    for (auto& v : c)
      v = v > 0 ? static_cast<uint8_t>(v - 1) : 0;
    return c;
  }
  void ExpectScreenOf(uint8_t seed) {
    for (int line : {0, 57, 199}) {
      for (int x : {0, 211, 319}) {
        ASSERT_EQ(ReadLowMem8(0xA0000 + line * 320 + x), BmpPixel(seed, line, x))
            << line << "," << x;
      }
    }
  }
};

TEST_F(IntroTest, BothPicturesFadeInAndHold) {
  WriteHostFile("korvn/logo1.bmp", MakeBmp(1));
  WriteHostFile("korvn/logo2.bmp", MakeBmp(2));
  EXPECT_EQ(Show(), 63u + 56 + 63 + 74);
  ExpectScreenOf(2);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(Dac(i), Faded(2, i)) << i;
}

TEST_F(IntroTest, AMissingPictureIsSkipped) {
  WriteHostFile("korvn/logo2.bmp", MakeBmp(2));
  EXPECT_EQ(Show(), 63u + 74);
  ExpectScreenOf(2);

  std::filesystem::remove(root() / "korvn/logo2.bmp");
  WriteLowMem8(0xA0000 + 5, 0x99);
  EXPECT_EQ(Show(), 0u);
  EXPECT_EQ(ReadLowMem8(0xA0000 + 5), 0x99);
}

TEST_F(IntroTest, AWaitingKeySkipsOnlyTheFirstPicture) {
  WriteHostFile("korvn/logo1.bmp", MakeBmp(1));
  WriteHostFile("korvn/logo2.bmp", MakeBmp(2));
  m().keyboard().Push({0x39, ' '});
  m().keyboard().Push({0x1C, 13});
  EXPECT_EQ(Show(), 63u + 74);
  EXPECT_EQ(m().keyboard().Count(), 0);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(Dac(i), Faded(2, i)) << i;
}

TEST_F(IntroTest, AShortSecondPictureShowsBlackForMissingColoursOverTheFirstPicture) {
  WriteHostFile("korvn/logo1.bmp", MakeBmp(1));
  const auto whole = MakeBmp(2);
  // Half the colour table and the bottom 100 lines.
  WriteHostFile("korvn/logo2.bmp", std::vector<uint8_t>(whole.begin(), whole.begin() + 54 + 512));
  Show();
  EXPECT_EQ(Dac(127), Faded(2, 127));
  EXPECT_EQ(Dac(128), (Rgb{0, 0, 0}));
  ExpectScreenOf(1);

  WriteHostFile("korvn/logo2.bmp",
                std::vector<uint8_t>(whole.begin(), whole.begin() + 1078 + 100 * 320));
  Show();
  EXPECT_EQ(ReadLowMem8(0xA0000 + 199 * 320 + 7), BmpPixel(2, 199, 7));
  EXPECT_EQ(ReadLowMem8(0xA0000 + 100 * 320 + 7), BmpPixel(2, 100, 7));
  EXPECT_EQ(ReadLowMem8(0xA0000 + 99 * 320 + 7), BmpPixel(1, 99, 7));
}

}  // namespace
