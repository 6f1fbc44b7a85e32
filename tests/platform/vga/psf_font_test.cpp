// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/vga/psf_font.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/capture/screen_capture.h"
#include "support/scratch_folder.h"

namespace vpc {
namespace {

namespace fs = std::filesystem;

// Builds small PSF1 and PSF2 console fonts byte by byte, writes them plain or gzipped to a scratch
// folder and loads them with PsfFont. The glyph bitmaps are chosen so that a wrong index, row
// width or bit order gives a visibly different result. Damaged variants are cut or patched from
// the same builders and must be refused. The last test loads the default font installed on the
// host and checks it through the screen capture's character lookup.
class PsfFontTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path file = dir_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  fs::path WriteGzip(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path file = dir_ / name;
    gzFile out = gzopen(file.string().c_str(), "wb");
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closing writes out the remaining compressed data and the gzip trailer; without it the file
    // would be cut short.
    gzclose(out);
    return file;
  }

  test_support::ScratchFolder scratch_;
  const fs::path dir_ = scratch_.path();
};

// Low byte first, as both PSF formats store their numbers: 0x263A becomes 3A 26.
void Append16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Append32(std::vector<uint8_t>& out, uint32_t v) {
  Append16(out, static_cast<uint16_t>(v));
  Append16(out, static_cast<uint16_t>(v >> 16));
}

// 256 glyphs of 4 rows; every row of glyph g is the byte g. Glyph 1 is U+263A
// and U+0001; glyph 2 is U+0416 and, as a sequence only, U+0041 U+0301.
std::vector<uint8_t> Psf1WithTable() {
  // Two magic bytes, then the mode and the glyph height. Mode 0x02 says that a Unicode table
  // follows the glyphs; the bit for 512 glyphs is clear, so there are 256.
  std::vector<uint8_t> out = {0x36, 0x04, 0x02, 4};
  for (int g = 0; g < 256; ++g)
    out.insert(out.end(), 4, static_cast<uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    if (g == 1) {
      Append16(out, 0x263A);
      Append16(out, 0x0001);
    } else if (g == 2) {
      Append16(out, 0x0416);
      // 0xFFFE starts a sequence. What follows it, up to the end of the entry, is one combined
      // character, so neither U+0041 nor U+0301 may map to this glyph by itself.
      Append16(out, 0xFFFE);
      Append16(out, 0x0041);
      Append16(out, 0x0301);
    } else if (g >= 32) {
      // Private-use codes that differ from the glyph number, so a lookup that ignored the table
      // would be noticed: glyph 200 is found at U+E0C8. Glyph 0 and glyphs 3 to 31 get an empty
      // entry.
      Append16(out, static_cast<uint16_t>(0xE000 + g));
    }
    // Each glyph's entry needs this end mark, even an empty one, since the reader counts entries
    // to know which glyph it is at.
    Append16(out, 0xFFFF);
  }
  return out;
}

// 3 glyphs 10 pixels wide (2 bytes a row), 2 rows, padded to 6 bytes a glyph.
// Glyph 0: 'A'; glyph 1: U+0416 (two UTF-8 bytes) and U+2588 (three);
// glyph 2: only a sequence.
std::vector<uint8_t> Psf2WithTable() {
  std::vector<uint8_t> out = {0x72, 0xB5, 0x4A, 0x86};
  Append32(out, 0);   // version
  Append32(out, 32);  // header size
  Append32(out, 1);   // flags: has a table
  Append32(out, 3);   // glyphs
  // Two rows of 2 bytes need only 4, so a reader must step by this size and not by rows times row
  // width. The 0xEE filler would show up if it did otherwise.
  Append32(out, 6);   // bytes a glyph
  Append32(out, 2);   // height
  Append32(out, 10);  // width
  const std::vector<uint8_t> glyphs = {
      0x80, 0x00, 0x00, 0x00, 0xEE, 0xEE,  // glyph 0: top-left pixel
      0x00, 0x40, 0xFF, 0xC0, 0xEE, 0xEE,  // glyph 1: pixel 9 of row 0; row 1 full
      0x55, 0x55, 0x55, 0x55, 0xEE, 0xEE,
  };
  out.insert(out.end(), glyphs.begin(), glyphs.end());
  // In PSF2 the table is UTF-8, with 0xFF ending an entry and 0xFE starting a sequence. D0 96
  // decodes to U+0416 and E2 96 88 to U+2588. The last entry is only the sequence B plus U+0301.
  const std::vector<uint8_t> table = {'A',  0xFF, 0xD0, 0x96, 0xE2, 0x96, 0x88,
                                      0xFF, 0xFE, 'B',  0xCC, 0x81, 0xFF};
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

TEST_F(PsfFontTest, Psf1MapsCodePointsThroughItsTableAndSkipsSequences) {
  // The same bytes plain and gzipped must load alike.
  for (const fs::path& file :
       {Write("a.psf", Psf1WithTable()), WriteGzip("a.psf.gz", Psf1WithTable())}) {
    SCOPED_TRACE(file.filename().string());
    const std::optional<PsfFont> font = PsfFont::Load(file);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->width(), 8);
    EXPECT_EQ(font->height(), 4);
    struct Case {
      char32_t code_point;
      int glyph;  // -1: none
    };
    // The last three have no glyph: U+0041 and U+0301 occur only within a sequence, and plain 200
    // is not in the table although a glyph 200 exists.
    for (const Case& c :
         {Case{0x263A, 1}, Case{0x0001, 1}, Case{0x0416, 2}, Case{0xE000 + 200, 200},
          Case{0x0041, -1}, Case{0x0301, -1}, Case{200, -1}}) {
      const uint8_t* glyph = font->Glyph(c.code_point);
      if (c.glyph < 0) {
        EXPECT_EQ(glyph, nullptr) << std::hex << uint32_t(c.code_point);
      } else {
        ASSERT_NE(glyph, nullptr) << std::hex << uint32_t(c.code_point);
        EXPECT_EQ(std::vector<uint8_t>(glyph, glyph + 4),
                  std::vector<uint8_t>(4, uint8_t(c.glyph)));
      }
    }
  }
}

TEST_F(PsfFontTest, Psf2ReadsWideGlyphsAndUtf8Table) {
  for (const fs::path& file :
       {Write("b.psf", Psf2WithTable()), WriteGzip("b.psf.gz", Psf2WithTable())}) {
    SCOPED_TRACE(file.filename().string());
    const std::optional<PsfFont> font = PsfFont::Load(file);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->width(), 10);
    EXPECT_EQ(font->height(), 2);
    const uint8_t* a = font->Glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(font->Pixel(a, 0, 0));
    EXPECT_FALSE(font->Pixel(a, 1, 0));
    EXPECT_FALSE(font->Pixel(a, 0, 1));
    const uint8_t* zhe = font->Glyph(0x0416);
    ASSERT_NE(zhe, nullptr);
    EXPECT_EQ(font->Glyph(0x2588), zhe);
    // Pixel 9 is in the row's second byte: 0x40 is its second bit from the left, and 8 + 1 = 9.
    EXPECT_TRUE(font->Pixel(zhe, 9, 0));
    EXPECT_FALSE(font->Pixel(zhe, 8, 0));
    for (int x = 0; x < 10; ++x)
      EXPECT_TRUE(font->Pixel(zhe, x, 1)) << x;
    EXPECT_EQ(font->Glyph(U'B'), nullptr) << "a sequence is not a single character";
  }
}

TEST_F(PsfFontTest, FontWithoutTableIsIndexedByCode) {
  // Mode 0 means no table, so the code point itself is the glyph number. Each glyph has 2 rows.
  std::vector<uint8_t> bytes = {0x36, 0x04, 0x00, 2};
  for (int g = 0; g < 256; ++g)
    bytes.insert(bytes.end(), 2, static_cast<uint8_t>(g));
  const std::optional<PsfFont> font = PsfFont::Load(Write("plain.psf", bytes));
  ASSERT_TRUE(font);
  ASSERT_NE(font->Glyph(0x41), nullptr);
  EXPECT_EQ(font->Glyph(0x41)[1], 0x41);
  // One past the last glyph: without a table, the lookup has to check the range itself.
  EXPECT_EQ(font->Glyph(256), nullptr);
}

TEST_F(PsfFontTest, RejectsWhatIsNotAWholeFont) {
  std::vector<uint8_t> truncated1 = Psf1WithTable();
  // Keeps the header and 100 of the 256 glyphs.
  truncated1.resize(4 + 100 * 4);
  std::vector<uint8_t> truncated2 = Psf2WithTable();
  // Leaves 8 bytes after the 32-byte header, which ends inside the second glyph.
  truncated2.resize(40);
  std::vector<uint8_t> bad_utf8 = Psf2WithTable();
  bad_utf8[32 + 3 * 6] = 0xC0;  // the table's 'A' becomes a lead byte that nothing continues
  // The table's 'A' spelled otherwise: decoded loosely, these would map
  // U+0041 and U+D800.
  const auto first_entry = [](std::vector<uint8_t> code) {
    std::vector<uint8_t> bytes = Psf2WithTable();
    // The table follows the 32-byte header and three glyphs of 6 bytes, so its first byte is at
    // offset 50.
    const auto at = bytes.begin() + 32 + 3 * 6;
    // erase returns the position after the removed 'A', and the new bytes go in there, with the
    // entry's 0xFF still following them.
    bytes.insert(bytes.erase(at), code.begin(), code.end());
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not a font", {'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
      {"psf1 cut in its glyphs", truncated1},
      {"psf2 cut in its glyphs", truncated2},
      {"psf1 of zero height", {0x36, 0x04, 0x00, 0}},
      {"psf2 with broken UTF-8 in its table", bad_utf8},
      {"psf2 with an overlong form in its table", first_entry({0xC1, 0x81})},
      {"psf2 with a surrogate in its table", first_entry({0xED, 0xA0, 0x80})},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(PsfFont::Load(Write("x.psf", c.bytes))) << c.name;
  EXPECT_FALSE(PsfFont::Load(dir_ / "missing.psf.gz"));
}

TEST(PsfDefaultFont, IsAn8x16FontWithAGlyphForEveryCp866Character) {
  const std::optional<PsfFont> font = PsfFont::LoadDefault();
  ASSERT_TRUE(font) << "install the console fonts (Debian package console-setup-linux)";
  EXPECT_EQ(font->width(), 8);
  EXPECT_EQ(font->height(), 16);
  // Collects every missing code, so that one failure lists them all.
  std::string missing;
  for (int c = 0; c < 256; ++c) {
    if (TextCellGlyph(*font, static_cast<uint8_t>(c)) == nullptr)
      missing += std::to_string(c) + " ";
  }
  EXPECT_EQ(missing, "") << "bytes without a glyph";

  // The glyphs are the right ones, not any: a full block, a blank, distinct letters.
  const uint8_t* block = TextCellGlyph(*font, 0xDB);
  const uint8_t* blank = TextCellGlyph(*font, 0x20);
  ASSERT_TRUE(block && blank);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_TRUE(font->Pixel(block, x, y));
      EXPECT_FALSE(font->Pixel(blank, x, y));
    }
  }
  const uint8_t* latin_a = TextCellGlyph(*font, 'A');
  // In CP866, byte 0x81 is the Cyrillic capital letter Be, whose shape differs from a Latin A.
  const uint8_t* cyrillic_be = TextCellGlyph(*font, 0x81);
  ASSERT_TRUE(latin_a && cyrillic_be);
  // An 8-pixel row is one byte, so 16 bytes cover the whole glyph.
  EXPECT_NE(std::memcmp(latin_a, cyrillic_be, 16), 0);
  EXPECT_NE(std::memcmp(latin_a, TextCellGlyph(*font, 'B'), 16), 0);
}

}  // namespace
}  // namespace vpc
