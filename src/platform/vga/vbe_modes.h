// SPDX-License-Identifier: GPL-2.0-or-later
// The VBE modes of the emulated SVGA card.
#pragma once

#include <cstdint>
#include <span>

#include "platform/vga/video_card.h"

namespace vpc {

struct VbeMode {
  uint16_t number = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bits_per_pixel = 0;
  uint32_t pitch_bytes = 0;  // BytesPerScanLine after the mode set
  uint16_t granularity_kb = 64;
};

std::span<const VbeMode> VbeModes();
// The mode with this number (flag bits already removed), or nullptr.
const VbeMode* FindVbeMode(uint16_t number);

// Bytes that one pixel takes in video memory (15-bit pixels take 2).
uint32_t BytesPerPixel(uint8_t bits_per_pixel);
DisplayKind DisplayKindFor(uint8_t bits_per_pixel);
// Bytes of one screen of the mode.
inline uint32_t PageBytes(const VbeMode& mode) {
  return mode.pitch_bytes * mode.height;
}

}  // namespace vpc
