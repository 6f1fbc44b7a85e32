#include "font/picture.h"

#include <cassert>
#include <string>

#include "core/korvn.h"
#include "dos/dos_file.h"
#include "dos/realmode.h"
#include "video/palette.h"
#include "video/tbvga.h"

namespace {

constexpr uint32_t kColourTableOffset = 54;
constexpr uint32_t kRowBytes = 320;
constexpr uint32_t kRows = 200;
constexpr int kFirstLogoHoldTicks = 56;
constexpr int kSecondLogoHoldTicks = 74;

// Reads the colour table and the rows, bottom row first, until the file
// ends. What a short file does not supply keeps what the destination held.
template <typename RowAt>
void ReadPicture(BinaryFile& file, TVGALogoColTable& palette, RowAt row_at) {
  file.Seek(kColourTableOffset);
  uint32_t got = 0;
  file.BlockRead(palette.data(), sizeof palette, got);
  if (got < sizeof palette) return;
  for (int r = kRows - 1; r >= 0; --r) {
    file.BlockRead(row_at(r), kRowBytes, got);
    if (got < kRowBytes) return;
  }
}

// The hold of an intro picture: a waiting key ends it and stays waiting.
void Hold(int ticks) {
  for (int t = 0; t < ticks; ++t) {
    if (BiosKeyWaiting()) return;
    Wait1Tick();
  }
}

void ShowIntroPicture(std::string_view path, bool second, int hold_ticks) {
  BinaryFile file;
  if (file.Reset(path) != 0) return;
  // A short file leaves the colours it lacks black.
  TVGALogoColTable palette{};
  assert(video.BackBuffer);
  uint8_t* screen = video.BackBuffer->data();
  ReadPicture(file, palette, [screen](int r) { return screen + r * kRowBytes; });
  FlipPagesVGA();
  // A key that skipped the first picture must not skip the second too.
  if (second) {
    while (BiosKeyWaiting())
      BiosReadKey();
  }
  for (uint16_t i = 0; i < 256; ++i)
    VGA_Palette_ChangeColor(i, 0, 0, 0);
  VGA_Palette_FadeUp(palette);
  Hold(hold_ticks);
  file.Close();
}

}  // namespace

void LoadLogo(std::string_view name, tlogo& record, uint8_t last) {
  const std::string path = settings.dir + "\\" + std::string(name);
  BinaryFile file;
  if (file.Reset(path) == 0) {
    ReadPicture(file, record.palette, [&record](int r) { return record.image[r].data(); });
  }
  // Done even when the file did not open, with the colours the record already held; a `last` of 0
  // skips it.
  if (last != 0) VGA_Palette_Set(record.palette, 0, last);
  if (file.IsOpen()) file.Close();
}

void VGA_Show_Logo() {
  ShowIntroPicture("korvn\\logo1.bmp", false, kFirstLogoHoldTicks);
  ShowIntroPicture("korvn\\logo2.bmp", true, kSecondLogoHoldTicks);
}
