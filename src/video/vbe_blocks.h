// SPDX-License-Identifier: GPL-2.0-or-later
// Inside the video module: the fields of the VBE controller and mode
// information blocks that the set-up reads, and the report's line writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "video/tbvga.h"

// Field offsets in the controller and mode information blocks (VBE 2.0).
constexpr size_t kInfoSignature = 0;
constexpr size_t kInfoSignatureBytes = 4;
constexpr size_t kInfoVersion = 4;
constexpr size_t kInfoTotalMemory = 18;
constexpr size_t kModeAttributes = 0;
constexpr size_t kModeWinGranularity = 4;
constexpr size_t kModeWinFuncOffset = 12;
constexpr size_t kModeWinFuncSegment = 14;
constexpr size_t kModeBytesPerScanLine = 16;
constexpr size_t kModeXResolution = 18;
constexpr size_t kModeYResolution = 20;
constexpr size_t kModeBitsPerPixel = 25;
constexpr size_t kModePhysBasePtr = 40;

// Little-endian fields of a block as the BIOS filled it.
template <size_t N>
uint16_t Word(const std::array<uint8_t, N>& block, size_t offset) {
  return static_cast<uint16_t>(block[offset] | (block[offset + 1] << 8));
}

template <size_t N>
uint32_t Dword(const std::array<uint8_t, N>& block, size_t offset) {
  return Word(block, offset) | (uint32_t{Word(block, offset + 2)} << 16);
}

// One line of Vbe.log.
inline void Report(std::string_view line) {
  video.VbeLog.WriteLine(line);
}
