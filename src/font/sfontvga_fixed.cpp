// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/sfontvga_fixed.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"

namespace {

// Turns a font sheet picture into a block of 256 fixed-size cells, stores that block as a raw
// file, and draws text from it. On the making side CreateFromFile has to fill the cells before
// SaveToFile writes them. On the drawing side Create loads the same bytes, and DrawString hands
// each character to DrawChar, which writes to the screen window. The two sides share only the
// file's layout.
constexpr int32_t kReservedValue = 127;
constexpr uint32_t kScreenStride = 320;

static_assert([] {
  int sum = 0;
  for (const int n : kSheetRowCells)
    sum += n;
  return sum == kSheetCells;
}());

}  // namespace

void TvgaDevGraphFont::CreateFromFile(std::string_view pictureName,
                                      std::string_view descriptionName) {
  cells = {};
  WriteLn(u8"Создание шрифта"_cp866);
  WriteLn(std::string(u8"Рисунок: "_cp866) + std::string(pictureName));
  WriteLn(std::string(u8"Параметры шрифта на рисунке: "_cp866) + std::string(descriptionName));

  BinaryFile picture;
  if (const uint16_t error = picture.Reset(pictureName); error != 0) RunErrorFromDos(error);
  WriteLn("0");
  TextFile description;
  if (const uint16_t error = description.Open(descriptionName); error != 0) {
    RunErrorFromDos(error);
  }
  WriteLn(u8"Загрузка рисунка во временный буфер"_cp866);
  picture.Seek(kSheetPixelsAt);
  WriteLn("0");
  std::vector<uint8_t> sheet(kSheetWidth * kSheetHeight);
  picture.BlockRead(sheet.data(), static_cast<uint32_t>(sheet.size()));

  for (size_t k = 0; k < kSheetRowCells.size(); ++k) {
    for (int j = 0; j < kSheetRowCells[k]; ++j) {
      // A word that is no number stops here, before the code is shown; past
      // the description's end every code reads as 0.
      const auto code = static_cast<uint8_t>(ReadUnsigned(description));
      CheckIo();
      Write(IntToStr(code) + " ");
      // The code picks the slot, not the position on the sheet: a code listed twice keeps its last
      // cell, and 256 lands in slot 0.
      TvgaChar1& cell = cells[code];
      for (int r = 0; r < kCellHeight; ++r) {
        // Stored bottom row first: top-down picture row t is stored row 255 - t.
        const uint32_t stored_row = kSheetHeight - 1 - (kCellHeight * k + r);
        // For k = 1, j = 2, r = 0 the stored row is 240, so the copy starts at 240 * 512 + 24 =
        // 122904.
        const uint8_t* from = &sheet[stored_row * kSheetWidth + kCellWidth * j];
        std::copy(from, from + kCellWidth, cell[r].begin());
      }
    }
  }
  picture.Close();
  description.Close();
}

void TvgaDevGraphFont::SaveToFile(std::string_view fontFile) {
  BinaryFile file;
  if (const uint16_t error = file.Rewrite(fontFile); error != 0) RunErrorFromDos(error);
  uint32_t written = 0;
  file.BlockWrite(cells.data(), kFontFileBytes, written);
  // A short file must stop here, because Create would load it silently with blank cells at its
  // end.
  if (written < kFontFileBytes) RunError(InOutError::DiskFull);
  file.Close();
}

void TvgaGraphFont::Create(std::string_view fontFile, int16_t spacing_) {
  spacing = 0;
  unused = 0;
  reserved = 0;
  cells = {};
  BinaryFile file;
  if (file.Reset(fontFile) == 0) {
    uint32_t got = 0;
    file.BlockRead(cells.data(), kFontFileBytes, got);
    file.Close();
  }
  // Set even when the file did not open, so text still moves the pen over its blank cells.
  spacing = spacing_;
  reserved = kReservedValue;
}

void TvgaGraphFont::DrawString(uint16_t x, uint16_t y, std::string_view text, uint32_t colour) {
  uint16_t pen_x = x;
  for (const char c : text) {
    DrawChar(pen_x, y, static_cast<uint8_t>(c), colour);
    // With spacing 2 the pen goes from 10 to 24, and from 65530 round to 8.
    pen_x = static_cast<uint16_t>(pen_x + spacing + kCellWidth);
  }
}

void TvgaGraphFont::DrawChar(uint16_t x, uint16_t y, uint16_t code, uint32_t colour) {
  // The mask keeps the index inside the 256 cells: code 0x141 draws cell 0x41.
  const TvgaChar1& cell = cells[code & 0xFF];
  for (uint32_t r = 0; r < kCellHeight; ++r) {
    const uint32_t row_start = (uint32_t{y} + r) * kScreenStride + x;
    for (uint32_t c = 0; c < kCellWidth; ++c) {
      const uint8_t v = cell[r][c];
      // Ink is judged before the colour is added, so byte 1 with colour 255 still writes a 0.
      if (v == 0) continue;
      // No clipping: past column 319 the cell goes on in the next row, and
      // offsets wrap within the 64 KB window.
      WriteScreenWindow8(row_start + c, static_cast<uint8_t>(v + colour));
    }
  }
}
