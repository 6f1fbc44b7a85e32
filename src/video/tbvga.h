// SPDX-License-Identifier: GPL-2.0-or-later
// The video module: the VESA queries, the mode set-up with its report file
// Vbe.log, the plain VGA model with its back buffer, the two VESA models
// (linear frame buffer, banked 64 KB window) with their pixel writers, and
// the palette.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "dos/dos_file.h"
#include "video/palette.h"

enum class TVbeMemMode : uint8_t { VGA = 0, VGAXmode = 1, Banked = 2, LFB = 3 };

// The VBE controller information block as the program holds it (510 bytes).
using TVesaInfoBlock = std::array<uint8_t, 510>;
// The VBE mode information block (256 bytes).
using TModeInfoBlock = std::array<uint8_t, 256>;
// The back buffer of the plain VGA model: 200 rows of 320 bytes.
using TVGAScreen = std::array<uint8_t, 64000>;

class TVesaScreen {
 public:
  bool Init(TVbeMemMode memMode, uint16_t mode);
  TVbeMemMode GetCurrentMemMode();  // the original's; only tests call it
  void GetVesaInfo();
  void GetModeInfo(uint16_t mode);
  // VBE 4F02h; `mode` with its flag bits (4000h: use the linear frame buffer).
  void InitMode(uint16_t mode);
};

// Module state, one screen per program.
struct VideoState {
  TVbeMemMode CurrentMemMode = TVbeMemMode::VGA;
  std::unique_ptr<TVesaInfoBlock> VesaInfo;
  std::unique_ptr<TModeInfoBlock> ModeInfo;
  uint16_t VesaErrorCode = 0;
  uint32_t PageSize = 0;
  uint16_t BytesPerPixel = 0;
  uint16_t ScreenWidth = 0;
  uint16_t ScreenHeight = 0;
  uint32_t DrawPage = 0;
  std::unique_ptr<TVGAScreen> BackBuffer;
  uint32_t Granularity = 0;
  // The window position last set through SetBank; unset until the first, so
  // that the first banked write always sets the window.
  std::optional<uint16_t> CurrentBank;
  uint16_t WindowSelector = 0;
  uint32_t LfbAddress = 0;
  uint32_t LfbEnd = 0;
  TextOutFile VbeLog;
  // The pixel writers' own position: the byte offset in video memory of the
  // last pixel written, and (banked writers) its bank and offset in the window.
  uint32_t PixelOffset = 0;
  uint32_t Bank = 0;
  uint32_t BankOffset = 0;
  // The routines chosen for the model in force; unset before Init.
  void (*VbeDrawPixel)(uint16_t x, uint16_t y, uint32_t colour) = nullptr;
  void (*VbeDrawNextPixel)(uint32_t colour) = nullptr;
  void (*VbeFlipPages)() = nullptr;
  void (*SetVideoStart)(uint16_t x, uint16_t y) = nullptr;
  void (*SetVbeBank)(uint16_t bank) = nullptr;
};
extern VideoState video;

void DrawPixelVGA(uint16_t x, uint16_t y, uint32_t colour);
void FlipPagesVGA();

// The VESA models' writers: one pixel at (x, y) of the page drawn into, and
// the pixel right after the last one written. The colour is cut to the
// pixel's size, in the mode's own format.
void DrawPixelBank8(uint16_t x, uint16_t y, uint32_t colour);
void DrawPixelBank16(uint16_t x, uint16_t y, uint32_t colour);
void DrawPixelBank32(uint16_t x, uint16_t y, uint32_t colour);
void DrawNextPixelBank8(uint32_t colour);
void DrawNextPixelBank16(uint32_t colour);
void DrawNextPixelBank32(uint32_t colour);
void DrawPixelLFB8(uint16_t x, uint16_t y, uint32_t colour);
void DrawPixelLFB16(uint16_t x, uint16_t y, uint32_t colour);
void DrawPixelLFB32(uint16_t x, uint16_t y, uint32_t colour);
void DrawNextPixelLFB8(uint32_t colour);
void DrawNextPixelLFB16(uint32_t colour);
void DrawNextPixelLFB32(uint32_t colour);

// The logical scan-line length in pixels (VBE 4F06h), with its report lines.
void SetVirtualScreen(uint16_t width);
// Moves window A to `bank` (VBE 4F05h) and records it in CurrentBank.
void SetBank(uint16_t bank);
// The VESA display start (VBE 4F07h): show video memory from pixel x of scan line y.
void SetVideoStartRM(uint16_t x, uint16_t y);
// The VESA page flip: shows the page just drawn and draws into the other one.
void FlipPagesVESA();

// The original's queries; only tests call them.
uint16_t VBE_Get_Width();
uint16_t VBE_Get_Height();
TVbeMemMode VBE_Get_Memory_Mode();
uint8_t VBE_Get_Bits_Per_Pixel();

// Tests: back to the state at program start.
void ResetVideo();
