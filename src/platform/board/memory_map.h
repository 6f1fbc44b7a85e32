// SPDX-License-Identifier: GPL-2.0-or-later
// Addresses of the first megabyte that more than the machine itself knows:
// the BIOS data area's clock fields, the VGA window and the text screen; and
// above it the one other range that anything decodes, the card's linear
// frame buffer.
#pragma once

#include <cstdint>

namespace vpc {

constexpr uint32_t kBdaTickCount = 0x46C;
constexpr uint32_t kBdaMidnightFlag = 0x470;
// The 64 KB window at A0000h (segment A000h) onto video memory; an offset in
// its segment wraps at its end.
constexpr uint32_t kVgaWindow = 0xA0000;
constexpr uint32_t kVgaWindowSize = 0x10000;
constexpr uint16_t kVgaWindowSegment = kVgaWindow >> 4;
constexpr uint32_t kTextScreen = 0xB8000;
constexpr uint32_t kTextScreenSize = 0x8000;
constexpr uint32_t kFirstMegabyte = 0x100000;
// Physical address at which the card's linear frame buffer is decoded.
constexpr uint32_t kLfbPhysicalAddress = 0xE0000000u;

}  // namespace vpc
