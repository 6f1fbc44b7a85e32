// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/vga/vbe_modes.h"

#include <array>

namespace vpc {
namespace {

// 100h-114h are the standard VBE numbers; 129h and 12Ah are this card's own
// numbers for its 32-bit modes, which the standard does not number. 101h has
// a 4 KB window granularity and 114h scan lines longer than its width, as
// some cards have, so that callers that assume 64 KB or width-long lines show.
// clang-format off
constexpr auto kModes = std::to_array<VbeMode>({
    // number  width height bpp  pitch  granularity (KB)
    {0x100,    640,  400,   8,    640,  64},
    {0x101,    640,  480,   8,    640,   4},
    {0x103,    800,  600,   8,    800,  64},
    {0x105,   1024,  768,   8,   1024,  64},
    {0x110,    640,  480,  15,   1280,  64},
    {0x111,    640,  480,  16,   1280,  64},
    {0x114,    800,  600,  16,   2048,  64},
    {0x112,    640,  480,  24,   1920,  64},
    {0x129,    640,  480,  32,   2560,  64},
    {0x12A,    800,  600,  32,   3200,  64},
});
// clang-format on
static_assert(kModes.size() == 10, "the card's mode table");

}  // namespace

std::span<const VbeMode> VbeModes() {
  return kModes;
}

const VbeMode* FindVbeMode(uint16_t number) {
  for (const VbeMode& mode : kModes) {
    if (mode.number == number) return &mode;
  }
  return nullptr;
}

uint32_t BytesPerPixel(uint8_t bits_per_pixel) {
  return (uint32_t{bits_per_pixel} + 7) / 8;
}

DisplayKind DisplayKindFor(uint8_t bits_per_pixel) {
  switch (bits_per_pixel) {
    case 15:
      return DisplayKind::Direct15;
    case 16:
      return DisplayKind::Direct16;
    case 24:
      return DisplayKind::Direct24;
    case 32:
      return DisplayKind::Direct32;
    default:
      return DisplayKind::Indexed8;
  }
}

}  // namespace vpc
