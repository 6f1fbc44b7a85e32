// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/run_error.h"
#include "font/sfontvga_fixed.h"
#include "support/screen_fixture.h"

namespace {

// A font sheet file: 1078 bytes of headers (not read), then the 512 x 256
// pixels bottom row first; `pixel(t, c)` is the pixel at top-down row t.
template <typename Pixel>
std::vector<uint8_t> MakeSheet(Pixel pixel, size_t pixel_bytes = kSheetWidth * kSheetHeight) {
  std::vector<uint8_t> file(kSheetPixelsAt, 0xEE);
  file[0] = 'B';
  file[1] = 'M';
  for (int stored = 0; stored < static_cast<int>(kSheetHeight); ++stored) {
    for (int c = 0; c < static_cast<int>(kSheetWidth); ++c)
      file.push_back(pixel(static_cast<int>(kSheetHeight) - 1 - stored, c));
  }
  file.resize(kSheetPixelsAt + pixel_bytes);
  return file;
}

// Differs for every (row, column) of the sheet's cell area, never 0.
uint8_t Pattern(int t, int c) {
  return static_cast<uint8_t>(1 + (t * 31 + c * 7) % 251);
}

std::string Codes(int first, int count) {
  std::string text;
  for (int n = 0; n < count; ++n)
    text += std::to_string(first + n) + (n % 10 == 9 ? "\r\n" : " ");
  return text;
}

class FixedFontSheetTest : public ScreenTest {
 protected:
  TvgaDevGraphFont Cut() {
    TvgaDevGraphFont font;
    font.CreateFromFile("sheet.bmp", "sheet.txt");
    return font;
  }
  InOutError CutFails() {
    try {
      Cut();
    } catch (const RunErrorStop& stop) {
      return stop.error;
    }
    ADD_FAILURE() << "the cut did not stop";
    return {};
  }
};

TEST_F(FixedFontSheetTest, EveryCellComesFromItsPlaceOnTheSheet) {
  WriteHostFile("sheet.bmp", MakeSheet(Pattern));
  WriteHostFile("sheet.txt", Codes(100, kSheetCells));
  const TvgaDevGraphFont font = Cut();
  int n = 0;
  for (size_t k = 0; k < kSheetRowCells.size(); ++k) {
    for (int j = 0; j < kSheetRowCells[k]; ++j, ++n) {
      const TvgaChar1& cell = font.cells[(100 + n) % 256];
      for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kCellWidth; ++c) {
          ASSERT_EQ(cell[r][c], Pattern(15 * static_cast<int>(k) + r, 12 * j + c))
              << "cell " << n << " row " << r << " column " << c;
        }
      }
    }
  }
  // The second text row's first cell, number 22, is picture rows 15 to 29.
  EXPECT_EQ(font.cells[121][0][0], Pattern(15, 0));
  EXPECT_EQ(font.cells[121][14][11], Pattern(29, 11));
  // Codes 237 to 255 and 0 to 99 are named by no cell.
  EXPECT_EQ(font.cells[99], TvgaChar1{});
  EXPECT_EQ(font.cells[237], TvgaChar1{});
}

TEST_F(FixedFontSheetTest, ReportsOnTheConsole) {
  WriteHostFile("sheet.bmp", MakeSheet(Pattern));
  WriteHostFile("sheet.txt", "65 66\r\n67");
  Cut();
  std::string expected =
      "Создание шрифта\nРисунок: sheet.bmp\nПараметры шрифта на рисунке: sheet.txt\n0\n"
      "Загрузка рисунка во временный буфер\n0\n65 66 67 ";
  for (int n = 3; n < kSheetCells; ++n)
    expected += "0 ";
  EXPECT_EQ(ConsoleText(), expected);
}

TEST_F(FixedFontSheetTest, OnlyTheLowByteOfACodeCountsAndTheLaterCellWins) {
  WriteHostFile("sheet.bmp", MakeSheet(Pattern));
  // 321 is code 65; cells 0 and 2 both name 65. The short description cuts
  // every remaining cell into code 0, the last cell (row 4, cell 25) winning.
  WriteHostFile("sheet.txt", "321 7 65");
  const TvgaDevGraphFont font = Cut();
  EXPECT_EQ(font.cells[65][0][0], Pattern(0, 24));
  EXPECT_EQ(font.cells[7][3][4], Pattern(3, 16));
  EXPECT_EQ(font.cells[0][0][0], Pattern(60, 25 * 12));
  EXPECT_EQ(font.cells[0][14][11], Pattern(74, 25 * 12 + 11));
  EXPECT_NE(ConsoleText().find("\n65 7 65 0 "), std::string::npos) << ConsoleText();
}

TEST_F(FixedFontSheetTest, SavedFileIsTheCellsWithoutHeader) {
  // Only the top-left 12 x 15 pixels have ink, and the first code is 65.
  WriteHostFile("sheet.bmp", MakeSheet([](int t, int c) {
                  return t < 15 && c < 12 ? static_cast<uint8_t>(t * 12 + c + 1) : uint8_t{0};
                }));
  WriteHostFile("sheet.txt", "65 " + Codes(100, kSheetCells - 1));
  Cut().SaveToFile("font.fnt");
  const std::string file = ReadFile("font.fnt");
  ASSERT_EQ(file.size(), 46080u);
  for (size_t i = 0; i < file.size(); ++i) {
    const size_t in_cell = i - 65 * 180;
    const uint8_t expected = i >= 65 * 180 && in_cell < 180 ? in_cell + 1 : 0;
    ASSERT_EQ(static_cast<uint8_t>(file[i]), expected) << "byte " << i;
  }

  // Saving again replaces the file whole.
  WriteFile("font.fnt", std::string(50000, 'x'));
  TvgaDevGraphFont{}.SaveToFile("font.fnt");
  EXPECT_EQ(ReadFile("font.fnt"), std::string(46080, '\0'));
}

TEST_F(FixedFontSheetTest, FileFailuresStopTheProgram) {
  struct Case {
    const char* what;
    std::vector<uint8_t> sheet;  // empty: no sheet file
    std::string description;     // empty: no description file
    InOutError error;
  };
  const std::vector<Case> cases = {
      {"no picture", {}, "65", InOutError::FileNotFound},
      {"no description", MakeSheet(Pattern), "", InOutError::FileNotFound},
      {"short picture", MakeSheet(Pattern, kSheetWidth * kSheetHeight - 1), "65",
       InOutError::ReadPastEnd},
      {"picture without pixels", std::vector<uint8_t>(1000), "65", InOutError::ReadPastEnd},
      {"a word that is no number", MakeSheet(Pattern), "65 66 x 67", InOutError::InvalidInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(root() / "sheet.bmp");
    std::filesystem::remove(root() / "sheet.txt");
    if (!c.sheet.empty()) WriteHostFile("sheet.bmp", c.sheet);
    if (!c.description.empty()) WriteHostFile("sheet.txt", c.description);
    StartMachine(kStartTime);
    EXPECT_EQ(CutFails(), c.error);
  }
  // The codes before the bad word were shown, nothing after it.
  EXPECT_TRUE(ConsoleText().ends_with("\n0\n65 66 ")) << ConsoleText();

  TvgaDevGraphFont font;
  try {
    font.SaveToFile("nofolder\\font.fnt");
    ADD_FAILURE() << "saved";
  } catch (const RunErrorStop& stop) {
    EXPECT_EQ(stop.error, InOutError::PathNotFound);
  }
}

}  // namespace
