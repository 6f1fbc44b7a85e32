// SPDX-License-Identifier: GPL-2.0-or-later
#include "font/ftga.h"

#include <algorithm>

#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "dos/run_error.h"

namespace {

constexpr uint16_t kPlaceholderSize = 8;
// Image descriptor bit 5: the first row stored is the top row.
constexpr uint8_t kTopLeftOriginBit = 5;

uint32_t ColourMapBytes(const tgaheader& h) {
  return uint32_t{h.colourmaplength} * ((uint32_t{h.colourmapbits} + 7) / 8);
}

}  // namespace

void TGA256_LoadFromFile(std::string_view name, tbarr& rows, uint16_t& width, uint16_t& height) {
  BinaryFile file;
  if (file.Reset(name) != 0) {
    ReshapeRows(rows, kPlaceholderSize, kPlaceholderSize);
    width = kPlaceholderSize;
    height = kPlaceholderSize;
    return;
  }
  tgaheader header;
  file.BlockRead(&header, sizeof header);
  width = header.width;
  height = header.height;

  // A file too short for what its header announces would end the program at
  // the first read that comes up short; stopping here keeps a bogus header
  // from reserving memory for pixels that are not there.
  const uint64_t pixels_at = sizeof header + uint64_t{header.idlength} + ColourMapBytes(header);
  const uint64_t needed = pixels_at + uint64_t{header.width} * header.height;
  if (needed > file.FileSize()) RunError(InOutError::ReadPastEnd);

  ReshapeRows(rows, header.height, header.width);
  // The image ID and the colour map are passed over unread.
  file.Seek(static_cast<uint32_t>(pixels_at));
  // The file holds every pixel (checked above), so one read takes them all:
  // a read a row would cost more than the pixels for rows of one pixel. A
  // picture stored bottom row first is then turned over in place.
  const auto pixels = rows.pixels();
  if (!pixels.empty()) {
    file.BlockRead(pixels.data(), static_cast<uint32_t>(pixels.size()));
    if (GetBit(header.descriptor, kTopLeftOriginBit) == 0) {
      for (size_t top = 0; top < rows.size() / 2; ++top) {
        const auto upper = rows[top];
        std::swap_ranges(upper.begin(), upper.end(), rows[rows.size() - 1 - top].begin());
      }
    }
  }
  file.Close();
}
