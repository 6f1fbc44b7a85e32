// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/tbvga.h"

#include <cassert>
#include <cstring>

#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "dos/realmode.h"
#include "video/vbe_blocks.h"
#include "video/vesa_setup.h"
#include "video/vga_intro.h"

VideoState video;

namespace {

constexpr uint8_t kVideoBios = 0x10;
constexpr uint16_t kVbeSuccess = 0x004F;
constexpr uint16_t kVbeControllerInfo = 0x4F00;
constexpr uint16_t kVbeModeInfo = 0x4F01;
constexpr uint16_t kVbeDisplayStart = 0x4F07;

constexpr uint16_t kVbeVersion20 = 0x0200;
constexpr uint16_t kVbeVersion12 = 0x0102;

constexpr uint16_t kVgaWidth = 320;
constexpr uint16_t kVgaHeight = 200;

// No conventional memory for a BIOS query: the program cannot go on. The
// report is not closed, but its lines are flushed so that the reason for the
// stop reaches the file instead of dying in the buffer.
[[noreturn]] void StopWithoutLowMem(std::string_view report_line) {
  WriteLn("Error while allocating real mode memory. halting");
  Report(report_line);
  video.VbeLog.Flush();
  Halt(0);
}

void DeriveFromModeInfo() {
  const TModeInfoBlock& info = *video.ModeInfo;
  const uint16_t y_resolution = Word(info, kModeYResolution);
  video.PageSize = uint32_t{Word(info, kModeBytesPerScanLine)} * y_resolution;
  video.BytesPerPixel = info[kModeBitsPerPixel] / 8;
  video.ScreenWidth = Word(info, kModeXResolution);
  video.ScreenHeight = y_resolution;
  video.DrawPage = video.PageSize;
  video.VbeFlipPages = FlipPagesVESA;
  video.SetVideoStart = SetVideoStartRM;
}

// Mode 13h, its back buffer and routines, the intro pictures and the two
// ramps of the start-up palette.
void FallBackToVga() {
  Report(video.VesaErrorCode != 0
             ? u8"Стандарт VBE не поддерживается, включение видеорежима VGA"_cp866
             : u8"Стандарт IBM VGA"_cp866);
  Report(u8"Видеорежим номер: 13h 320x200x1"_cp866);
  video.VbeLog.Flush();

  video.CurrentMemMode = TVbeMemMode::VGA;
  video.BackBuffer = std::make_unique<TVGAScreen>();
  video.VbeDrawPixel = DrawPixelVGA;
  video.VbeFlipPages = FlipPagesVGA;
  video.ScreenWidth = kVgaWidth;
  video.ScreenHeight = kVgaHeight;
  // The mode query's depth means nothing for mode 13h: one byte a pixel.
  video.BytesPerPixel = 1;

  InitVgaMode();
  VGA_Show_Logo();
  VGA_Palette_Blend(0, 0, 0, 0, 63, 63, 63, 63);
  VGA_Palette_Blend(64, 0, 0, 0, 127, 63, 0, 0);
}

}  // namespace

bool TVesaScreen::Init(TVbeMemMode memMode, uint16_t mode) {
  video.VbeLog.Rewrite("Vbe.log");
  video.CurrentMemMode = memMode;
  video.VesaInfo = std::make_unique<TVesaInfoBlock>();
  video.ModeInfo = std::make_unique<TModeInfoBlock>();
  Report(u8"Graphics | Отчёт графики"_cp866);
  GetVesaInfo();
  GetModeInfo(mode);
  DeriveFromModeInfo();
  // A VESA path chosen from the mode block runs even after a failed
  // controller query, and mode 13h follows. A BIOS without VBE leaves the
  // block as allocated (zeros): the banked path on a mode of no depth, which
  // installs no writer.
  if (memMode != TVbeMemMode::VGA) SetUpVesaModel(*this, memMode, mode);
  if (video.VesaErrorCode != 0 || memMode == TVbeMemMode::VGA) FallBackToVga();
  return true;
}

TVbeMemMode TVesaScreen::GetCurrentMemMode() {
  return video.CurrentMemMode;
}

void TVesaScreen::GetVesaInfo() {
  Report(u8"Действие: Получение информации о Vbe"_cp866);
  uint16_t selector = 0, segment = 0;
  GetLowMem(selector, segment, sizeof(TVesaInfoBlock));
  if (Int31Error != 0) {
    StopWithoutLowMem(
        u8"Ошибка: Ошибка распределения памяти режима реальных адресов. Завершение программы"_cp866);
  }
  TVesaInfoBlock& info = *video.VesaInfo;
  // Asks for the VBE 2.0 form of the block.
  std::memcpy(info.data() + kInfoSignature, "VBE2", 4);
  CopyToLowMem(segment, 0, info.data(), info.size());
  vpc::SetLow16(Regs.eax, kVbeControllerInfo);
  Regs.es = segment;
  vpc::SetLow16(Regs.edi, 0);
  RealModeInterrupt(kVideoBios, Regs);
  CopyFromLowMem(segment, 0, info.data(), info.size());
  FreeLowMem(selector);
  if (vpc::Low16(Regs.eax) != kVbeSuccess) {
    video.VesaErrorCode = 1;
    return;
  }
  const uint16_t version = Word(info, kInfoVersion);
  if (version == kVbeVersion20) Report(u8"Стандарт Vbe 2.0 поддерживается"_cp866);
  if (version == kVbeVersion12) Report(u8"Стандарт Vbe 1.2 поддерживается"_cp866);
}

void TVesaScreen::GetModeInfo(uint16_t mode) {
  uint16_t selector = 0, segment = 0;
  GetLowMem(selector, segment, sizeof(TModeInfoBlock));
  if (Int31Error != 0) {
    StopWithoutLowMem(
        u8"Ошибка: Ошибка распределения памяти реального режима. Завершение программы"_cp866);
  }
  TModeInfoBlock& info = *video.ModeInfo;
  CopyToLowMem(segment, 0, info.data(), info.size());
  // DI is left as the controller query set it (0), so the block is at ES:0000h.
  vpc::SetLow16(Regs.eax, kVbeModeInfo);
  Regs.es = segment;
  vpc::SetLow16(Regs.ecx, mode);
  RealModeInterrupt(kVideoBios, Regs);
  CopyFromLowMem(segment, 0, info.data(), info.size());
  FreeLowMem(selector);
}

void DrawPixelVGA(uint16_t x, uint16_t y, uint32_t colour) {
  const uint32_t index = uint32_t{y} * kVgaWidth + x;
  assert(index < video.BackBuffer->size());
  (*video.BackBuffer)[index] = static_cast<uint8_t>(colour);
}

void FlipPagesVGA() {
  CopyToLowMem(kScreenWindowSegment, 0, video.BackBuffer->data(), video.BackBuffer->size());
}

void SetVideoStartRM(uint16_t x, uint16_t y) {
  vpc::SetLow16(Regs.eax, kVbeDisplayStart);
  vpc::SetLow16(Regs.ebx, 0);  // set the display start, without waiting for the retrace
  vpc::SetLow16(Regs.ecx, x);
  vpc::SetLow16(Regs.edx, y);
  RealModeInterrupt(kVideoBios, Regs);
}

void FlipPagesVESA() {
  video.DrawPage ^= video.PageSize;
  // Drawing moves to the first page: the second, just finished, is shown.
  if (video.DrawPage == 0) {
    video.SetVideoStart(0, video.ScreenHeight);
  } else {
    video.SetVideoStart(0, 0);
  }
}

uint16_t VBE_Get_Width() {
  return video.ScreenWidth;
}
uint16_t VBE_Get_Height() {
  return video.ScreenHeight;
}
TVbeMemMode VBE_Get_Memory_Mode() {
  return video.CurrentMemMode;
}
uint8_t VBE_Get_Bits_Per_Pixel() {
  return static_cast<uint8_t>(video.BytesPerPixel * 8);
}

void ResetVideo() {
  // The report of an earlier run is closed while its machine is still current.
  if (video.VbeLog.IsOpen()) video.VbeLog.Close();
  video.CurrentMemMode = TVbeMemMode::VGA;
  video.VesaInfo.reset();
  video.ModeInfo.reset();
  video.VesaErrorCode = 0;
  video.PageSize = 0;
  video.BytesPerPixel = 0;
  video.ScreenWidth = 0;
  video.ScreenHeight = 0;
  video.DrawPage = 0;
  video.BackBuffer.reset();
  video.Granularity = 0;
  video.CurrentBank.reset();
  video.WindowSelector = 0;
  video.LfbAddress = 0;
  video.LfbEnd = 0;
  video.PixelOffset = 0;
  video.Bank = 0;
  video.BankOffset = 0;
  video.VbeDrawPixel = nullptr;
  video.VbeDrawNextPixel = nullptr;
  video.VbeFlipPages = nullptr;
  video.SetVideoStart = nullptr;
  video.SetVbeBank = nullptr;
}
