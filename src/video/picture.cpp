// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/picture.h"

#include <string>

#include "base/korvn_settings.h"
#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "video/palette.h"

namespace {

// The 14-byte file header plus the 40-byte info header of a BMP, skipped without checking its size
// or depth.
constexpr uint32_t kColourTableOffset = 54;
// A multiple of 4, so the BMP rows carry no padding to skip.
constexpr uint32_t kRowBytes = 320;
constexpr uint32_t kRows = 200;

}  // namespace

void ReadPicture(BinaryFile& file, TVGALogoColTable& palette,
                 const std::function<uint8_t*(int)>& row_at) {
  file.Seek(kColourTableOffset);
  uint32_t got = 0;
  file.BlockRead(palette.data(), sizeof palette, got);
  if (got < sizeof palette) return;
  for (int r = kRows - 1; r >= 0; --r) {
    file.BlockRead(row_at(r), kRowBytes, got);
    if (got < kRowBytes) return;
  }
}

void LoadLogo(std::string_view name, tlogo& record, uint8_t last) {
  const std::string path = settings.dir + "\\" + std::string(name);
  BinaryFile file;
  if (file.Reset(path) == 0) {
    ReadPicture(file, record.palette, [&record](int r) { return record.image[r].data(); });
  }
  // Runs even when the file did not open, so the caller must fill the record's palette beforehand;
  // with `last` 0 the DAC keeps its colours.
  if (last != 0) VGA_Palette_Set(record.palette, 0, last);
  if (file.IsOpen()) file.Close();
}
