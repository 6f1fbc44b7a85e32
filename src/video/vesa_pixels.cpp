// SPDX-License-Identifier: GPL-2.0-or-later
// The pixel writers of the two VESA models. Rows lie ScreenWidth x
// BytesPerPixel bytes apart from the start of the page drawn into; the
// writers check nothing, the callers keep x and y on the screen.
#include "dos/realmode.h"
#include "video/tbvga.h"

namespace {

uint32_t OffsetOf(uint16_t x, uint16_t y) {
  return (uint32_t{video.ScreenWidth} * y + x) * video.BytesPerPixel + video.DrawPage;
}

// A bank switch is a BIOS call; it is made only when the window is elsewhere
// (or not set yet).
void MoveWindowToBank() {
  if (video.CurrentBank != video.Bank) video.SetVbeBank(static_cast<uint16_t>(video.Bank));
}

// Splits PixelOffset into bank and window offset and moves the window there.
void PlaceBankedPixel() {
  video.Bank = video.PixelOffset / video.Granularity;
  video.BankOffset = video.PixelOffset % video.Granularity;
  MoveWindowToBank();
}

}  // namespace

void DrawPixelBank8(uint16_t x, uint16_t y, uint32_t colour) {
  video.PixelOffset = OffsetOf(x, y);
  PlaceBankedPixel();
  WriteLowMem8(kScreenWindow + video.BankOffset, static_cast<uint8_t>(colour));
}

void DrawPixelBank16(uint16_t x, uint16_t y, uint32_t colour) {
  video.PixelOffset = OffsetOf(x, y);
  PlaceBankedPixel();
  WriteLowMem16(kScreenWindow + video.BankOffset, static_cast<uint16_t>(colour));
}

void DrawPixelBank32(uint16_t x, uint16_t y, uint32_t colour) {
  video.PixelOffset = OffsetOf(x, y);
  PlaceBankedPixel();
  WriteLowMem32(kScreenWindow + video.BankOffset, colour);
}

void DrawNextPixelBank8(uint32_t colour) {
  video.PixelOffset += video.BytesPerPixel;
  PlaceBankedPixel();
  WriteLowMem8(kScreenWindow + video.BankOffset, static_cast<uint8_t>(colour));
}

void DrawNextPixelBank16(uint32_t colour) {
  video.PixelOffset += video.BytesPerPixel;
  PlaceBankedPixel();
  WriteLowMem16(kScreenWindow + video.BankOffset, static_cast<uint16_t>(colour));
}

// Steps within the 64 KB window and moves the window only when the step
// leaves it, one window length on: that is 64 KB / Granularity banks, so that
// a card with a granularity below 64 KB gets the pixel at its place too.
// PixelOffset is left as the last DrawPixelBank32 set it.
void DrawNextPixelBank32(uint32_t colour) {
  video.BankOffset += video.BytesPerPixel;
  if (video.BankOffset >= kScreenWindowSize) {
    video.Bank += kScreenWindowSize / video.Granularity;
    video.BankOffset -= kScreenWindowSize;
  }
  MoveWindowToBank();
  WriteLowMem32(kScreenWindow + video.BankOffset, colour);
}

void DrawPixelLFB8(uint16_t x, uint16_t y, uint32_t colour) {
  video.PixelOffset = OffsetOf(x, y);
  WriteDataSegment8(video.LfbAddress + video.PixelOffset, static_cast<uint8_t>(colour));
}

void DrawPixelLFB16(uint16_t x, uint16_t y, uint32_t colour) {
  video.PixelOffset = OffsetOf(x, y);
  WriteDataSegment16(video.LfbAddress + video.PixelOffset, static_cast<uint16_t>(colour));
}

void DrawPixelLFB32(uint16_t x, uint16_t y, uint32_t colour) {
  video.PixelOffset = OffsetOf(x, y);
  WriteDataSegment32(video.LfbAddress + video.PixelOffset, colour);
}

void DrawNextPixelLFB8(uint32_t colour) {
  video.PixelOffset += video.BytesPerPixel;
  WriteDataSegment8(video.LfbAddress + video.PixelOffset, static_cast<uint8_t>(colour));
}

void DrawNextPixelLFB16(uint32_t colour) {
  video.PixelOffset += video.BytesPerPixel;
  WriteDataSegment16(video.LfbAddress + video.PixelOffset, static_cast<uint16_t>(colour));
}

void DrawNextPixelLFB32(uint32_t colour) {
  video.PixelOffset += video.BytesPerPixel;
  WriteDataSegment32(video.LfbAddress + video.PixelOffset, colour);
}
