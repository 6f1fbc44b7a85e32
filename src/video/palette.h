// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA palette: one entry, ramps, loading from a picture's colour table,
// the fade-in, and the retrace wait, all through the DAC and status ports.
#pragma once

#include <array>
#include <cstdint>

// 256 entries of blue, green, red, reserved (a BMP colour table), 8-bit components.
struct TVGALogoColEntry {
  uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};
using TVGALogoColTable = std::array<TVGALogoColEntry, 256>;
static_assert(sizeof(TVGALogoColTable) == 1024);

// 256 entries of blue, green, red, 8-bit components.
struct TVGAColEntry {
  uint8_t blue = 0, green = 0, red = 0;
};
using TVGAColTable = std::array<TVGAColEntry, 256>;
static_assert(sizeof(TVGAColTable) == 768);

// The original's interface; only tests call it.
void VGA_WaitRetrace();
void VGA_Palette_ChangeColor(uint16_t index, uint8_t r, uint8_t g, uint8_t b);
void VGA_Palette_GetColor(uint16_t index, uint8_t& r, uint8_t& g, uint8_t& b);
void VGA_Palette_Blend(uint8_t first, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t last, uint8_t r2,
                       uint8_t g2, uint8_t b2);
void VGA_Palette_FadeUp(const TVGALogoColTable& table);
void VGA_Palette_Set(const TVGALogoColTable& table, uint8_t first, uint8_t last);
void VGA_Palette_Set(const TVGAColTable& table, uint8_t first, uint8_t last);
