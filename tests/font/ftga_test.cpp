// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/ftga.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dos/run_error.h"
#include "support/picture_rows_builder.h"
#include "support/screen_fixture.h"
#include "support/tga_builder.h"

namespace {

using TgaTest = ScreenTest;

TEST_F(TgaTest, RowOrderComesFromDescriptorBitFive) {
  struct Case {
    uint8_t descriptor;
    tbarr expected;
  };
  // The file holds 1, 2, 3 before 4, 5, 6. With bit 5 clear the first stored row is the bottom
  // one, so the loaded rows come out swapped; with it set they keep the file's order.
  const Case cases[] = {
      {0x00, PictureOf({{4, 5, 6}, {1, 2, 3}})},
      {0x20, PictureOf({{1, 2, 3}, {4, 5, 6}})},
      // Right-to-left (bit 4) and the attribute bits are ignored.
      {0x10, PictureOf({{4, 5, 6}, {1, 2, 3}})},
      {0x38, PictureOf({{1, 2, 3}, {4, 5, 6}})},
  };
  for (const auto& c : cases) {
    WriteHostFile("p.tga",
                  MakeTga(3, 2, {1, 2, 3, 4, 5, 6}, {.descriptor = c.descriptor}, {9, 9, 9}));
    tbarr rows;
    uint16_t w = 0, h = 0;
    TGA256_LoadFromFile("p.tga", rows, w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rows, c.expected) << "descriptor " << int{c.descriptor};
  }
  // An odd number of rows stored bottom row first: the middle one stays.
  WriteHostFile("p.tga", MakeTga(2, 3, {1, 2, 3, 4, 5, 6}));
  tbarr rows;
  uint16_t w = 0, h = 0;
  TGA256_LoadFromFile("p.tga", rows, w, h);
  EXPECT_EQ(rows, PictureOf({{5, 6}, {3, 4}, {1, 2}}));
}

TEST_F(TgaTest, ImageIdAndColourMapArePassedOver) {
  struct Case {
    uint8_t id_length;
    uint16_t map_length;
    uint8_t map_bits;
  };
  // The pixels are found only if the skipped length is right: 5 ID bytes and 256 entries of 24
  // bits make 5 + 768 = 773 bytes after the header. A 15-bit entry fills two whole bytes, so three
  // of them take 6. A map length of 0 adds nothing, whatever the entry size says.
  for (const Case c : {Case{5, 256, 24}, Case{5, 256, 32}, Case{0, 3, 15}, Case{0, 3, 16},
                       Case{1, 0, 24}, Case{0, 2, 8}}) {
    // Run-length type 9 is read as raw bytes all the same.
    WriteHostFile("p.tga", MakeTga(2, 2, {1, 2, 3, 4},
                                   {.descriptor = 0x20,
                                    .id_length = c.id_length,
                                    .colour_map_length = c.map_length,
                                    .colour_map_bits = c.map_bits,
                                    .image_type = 9}));
    tbarr rows;
    uint16_t w = 0, h = 0;
    TGA256_LoadFromFile("p.tga", rows, w, h);
    EXPECT_EQ(rows, PictureOf({{1, 2}, {3, 4}}))
        << "id " << int{c.id_length} << ", map " << c.map_length << " x " << int{c.map_bits};
  }
}

TEST_F(TgaTest, MissingFileGivesAnEightByEightPlaceholderByTheReshapeRule) {
  tbarr empty;
  uint16_t w = 0, h = 0;
  TGA256_LoadFromFile("none.tga", empty, w, h);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  EXPECT_EQ(empty, tbarr(8, 8));

  // A 10x10 image keeps its top-left 8x8 cells; a 3x2 one grows with zeros.
  tbarr big(10, 10);
  // Each value names its own cell, so a reshape that ran the rows together would show: row 1 must
  // start with 11, not with the 9 that follows the first eight values.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x)
      big[y][x] = static_cast<uint8_t>(y * 10 + x + 1);
  }
  TGA256_LoadFromFile("none.tga", big, w, h);
  ASSERT_EQ(big.size(), 8u);
  for (int y = 0; y < 8; ++y) {
    ASSERT_EQ(big[y].size(), 8u);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(big[y][x], y * 10 + x + 1);
  }
  tbarr small = PictureOf({{1, 2, 3}, {4, 5, 6}});
  TGA256_LoadFromFile("none.tga", small, w, h);
  tbarr expected(8, 8);
  expected[0][0] = 1, expected[0][1] = 2, expected[0][2] = 3;
  expected[1][0] = 4, expected[1][1] = 5, expected[1][2] = 6;
  EXPECT_EQ(small, expected);
}

TEST_F(TgaTest, ANewPictureReplacesAnOldLargerOne) {
  std::vector<uint8_t> pixels(16);
  for (int i = 0; i < 16; ++i)
    pixels[i] = static_cast<uint8_t>(100 + i);
  WriteHostFile("p.tga", MakeTga(4, 4, pixels, {.descriptor = 0x20}));
  // The old rows are larger and filled with 7, a value the new picture lacks. Unlike the
  // placeholder, a loaded picture must keep neither the old size nor any old cell.
  tbarr rows(10, 10);
  for (size_t y = 0; y < rows.size(); ++y)
    std::fill(rows[y].begin(), rows[y].end(), 7);
  uint16_t w = 0, h = 0;
  TGA256_LoadFromFile("p.tga", rows, w, h);
  EXPECT_EQ(rows, PictureOf({{100, 101, 102, 103},
                             {104, 105, 106, 107},
                             {108, 109, 110, 111},
                             {112, 113, 114, 115}}));
}

TEST_F(TgaTest, ZeroSizeReadsNoPixels) {
  WriteHostFile("p.tga", MakeTga(5, 0, {}));
  tbarr rows = PictureOf({{1}});
  // Starting from 1 shows that the loader really stores the zero height, and that an empty picture
  // is not replaced by the 8 x 8 placeholder.
  uint16_t w = 1, h = 1;
  TGA256_LoadFromFile("p.tga", rows, w, h);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(rows.empty());

  // With no width the two rows still exist, each without columns, which differs from having no
  // rows at all.
  WriteHostFile("p.tga", MakeTga(0, 2, {}));
  TGA256_LoadFromFile("p.tga", rows, w, h);
  EXPECT_EQ(rows, tbarr(2, 0));
}

// Passes only if the load stops with ReadPastEnd. The caller owns `rows`, so it can check
// afterwards what the failed load left in it.
void ExpectReadPastEnd(const char* name, tbarr& rows) {
  uint16_t w = 0, h = 0;
  try {
    TGA256_LoadFromFile(name, rows, w, h);
    ADD_FAILURE() << "loaded " << name;
  } catch (const RunErrorStop& stop) {
    EXPECT_EQ(stop.error, InOutError::ReadPastEnd) << name;
  }
}

TEST_F(TgaTest, AShortFileEndsTheProgram) {
  // The header takes 18 bytes, the ID 2 and the map 2 * 3 = 6, so pixels start at byte 26. Cuts at
  // 10, 19 and 22 therefore fall in the header, the ID and the map, and the last cut loses one
  // byte from the end.
  const auto whole = MakeTga(3, 2, {1, 2, 3, 4, 5, 6},
                             {.id_length = 2, .colour_map_length = 2, .colour_map_bits = 24});
  // Cut inside the header, the ID, the colour map and the pixels.
  for (size_t cut : {size_t{10}, size_t{19}, size_t{22}, whole.size() - 1}) {
    WriteHostFile("p.tga", std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
    tbarr rows;
    ExpectReadPastEnd("p.tga", rows);
  }
}

TEST_F(TgaTest, AnOversizeHeaderIsRefusedBeforeAnythingIsReserved) {
  // The header promises 65535 * 65535 = 4294836225 pixels, more than a signed 32-bit integer
  // holds, while only three follow. The unchanged `rows` shows that the size is refused before the
  // caller's picture is reshaped.
  WriteHostFile("p.tga", MakeTga(65535, 65535, {1, 2, 3}));
  tbarr rows = PictureOf({{7, 8}});
  ExpectReadPastEnd("p.tga", rows);
  EXPECT_EQ(rows, PictureOf({{7, 8}}));
}

}  // namespace
