// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/video_bios.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/bios/bios_data_area.h"
#include "platform/bios/vbe_bios.h"
#include "platform/board/memory_map.h"

namespace vpc {
namespace {

// Switches on AH and keeps mode, cursor and page in the BIOS data area, so programs that read
// those cells directly see what the interrupt reports. A mode set clears the screen if asked, then
// sets up the card, and fills the data area last. SetVgaMode also serves VBE function 02h, while
// AH = 4Fh hands the same registers to VbeInterrupt.
constexpr uint8_t kVbeFunctions = 0x4F;  // AH of every VBE call

// BIOS data area fields that a mode set initialises, besides those of
// bios_data_area.h. The cursor positions of the 8 pages start at
// kBdaCursorPage0, two bytes (column, row) each.
constexpr uint32_t kBdaRegenBytes = 0x44C;
constexpr uint32_t kBdaRegenOffset = 0x44E;
constexpr uint32_t kBdaCursorShapeLines = 0x460;  // end line, start line
constexpr uint32_t kBdaVideoPage = 0x462;
constexpr uint32_t kBdaCharacterHeight = 0x485;
constexpr int kCursorPages = 8;

constexpr uint8_t kModeText80x25 = 0x03;
constexpr uint8_t kMode320x200x8 = 0x13;
constexpr uint8_t kModeNoClearBit = 0x80;  // AH = 00h, AL bit 7

constexpr uint16_t kBlankCell = 0x0720;  // a space, light grey on black

// Puts the cursor of all 8 pages at the top left and makes page 0 current, so nothing of the
// previous mode's cursor state survives.
void InitBiosDataArea(MemoryBus& memory, uint8_t mode, uint16_t columns, uint16_t page_bytes,
                      uint8_t char_height) {
  memory.Write8(kBdaVideoMode, mode);
  memory.Write16(kBdaScreenColumns, columns);
  memory.Write16(kBdaRegenBytes, page_bytes);
  memory.Write16(kBdaRegenOffset, 0);
  for (int page = 0; page < kCursorPages; ++page)
    memory.Write16(kBdaCursorPage0 + page * 2, 0);
  memory.Write16(kBdaCursorShapeLines, 0x0607);
  memory.Write8(kBdaVideoPage, 0);
  // Right for both modes: mode 13h also has 200 / 8 = 25 character rows.
  memory.Write8(kBdaScreenRowsMinus1, 24);
  memory.Write8(kBdaCharacterHeight, char_height);
}

// Page numbers wrap at 8, so BH = 9 means page 1 and the access stays inside the table.
uint32_t CursorAddress(uint8_t page) {
  return kBdaCursorPage0 + (page % kCursorPages) * 2;
}

}  // namespace

// Compares the whole number, so the caller strips the no-clear bit first. An unknown mode returns
// false with nothing changed.
bool SetVgaMode(MemoryBus& memory, VideoCard& card, uint8_t mode, bool clear) {
  if (mode == kModeText80x25) {
    if (clear) {
      std::vector<uint8_t> blank(kTextScreenSize);
      for (size_t i = 0; i < blank.size(); i += 2) {
        blank[i] = kBlankCell & 0xFF;
        blank[i + 1] = kBlankCell >> 8;
      }
      memory.WriteBlock(kTextScreen, blank.data(), blank.size());
    }
    card.SetWindowBase(0);
    card.SetDisplay(DisplayState{});
    InitBiosDataArea(memory, mode, 80, 0x1000, 16);
    return true;
  }
  if (mode == kMode320x200x8) {
    if (clear) {
      auto& video_memory = card.memory();
      // Clears one window's worth at most, and less on a card with less memory.
      std::fill_n(video_memory.begin(), std::min<size_t>(kVgaWindowSize, video_memory.size()), 0);
    }
    card.SetWindowBase(0);
    card.LoadDefaultPalette();
    card.SetDisplay(DisplayState{.kind = DisplayKind::Indexed8,
                                 .bios_mode = kMode320x200x8,
                                 .width = 320,
                                 .height = 200,
                                 .bits_per_pixel = 8,
                                 .pitch = 320});
    InitBiosDataArea(memory, mode, 40, 64000, 8);
    return true;
  }
  return false;
}

void VideoBios::Interrupt(RealModeCallStructure& regs) {
  switch (High8(regs.eax)) {
    case 0x00: {
      const uint8_t al = Low8(regs.eax);
      // AL = 93h sets mode 13h and keeps the memory. The result is dropped, so an unknown mode
      // simply leaves the current one in force.
      SetVgaMode(memory_, card_, static_cast<uint8_t>(al & ~kModeNoClearBit),
                 (al & kModeNoClearBit) == 0);
      break;
    }
    case 0x02:
      // DL is the column and DH the row, the same order as the two bytes in memory, so DX is
      // stored whole.
      memory_.Write16(CursorAddress(High8(regs.ebx)), Low16(regs.edx));
      break;
    case 0x03:
      SetLow16(regs.edx, memory_.Read16(CursorAddress(High8(regs.ebx))));
      SetLow16(regs.ecx, memory_.Read16(kBdaCursorShapeLines));
      break;
    case 0x0F:
      SetLow8(regs.eax, memory_.Read8(kBdaVideoMode));
      // The column count is stored as a word, but its low byte is enough for 40 or 80.
      SetHigh8(regs.eax, memory_.Read8(kBdaScreenColumns));
      SetHigh8(regs.ebx, memory_.Read8(kBdaVideoPage));
      break;
    case kVbeFunctions:
      VbeInterrupt(memory_, card_, vbe_, regs);
      break;
    default:
      break;  // functions this BIOS does not have change nothing
  }
}

}  // namespace vpc
