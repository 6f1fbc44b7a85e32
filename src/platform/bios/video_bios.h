// SPDX-License-Identifier: GPL-2.0-or-later
// The video BIOS, INT 10h: mode set 03h and 13h, the cursor and the mode
// query; AH = 4Fh goes to the VESA BIOS Extensions (platform/bios/vbe_bios.h).
// Answers in the register structure as a real BIOS does. It keeps its state
// in the BIOS data area and on the card, and reaches nothing else.
#pragma once

#include <cstdint>

#include "platform/bios/vbe_bios.h"
#include "platform/board/interrupt_table.h"
#include "platform/board/memory_bus.h"
#include "platform/board/rmcs.h"
#include "platform/vga/video_card.h"

namespace vpc {

class VideoBios final : public InterruptService {
 public:
  VideoBios(MemoryBus& memory, VideoCard& card, VbeLevel vbe)
      : memory_(memory), card_(card), vbe_(vbe) {}

  void Interrupt(RealModeCallStructure& regs) override;

 private:
  MemoryBus& memory_;
  VideoCard& card_;
  VbeLevel vbe_;
};

// INT 10h AH = 00h for the two modes the BIOS knows (VBE function 02h sets
// them too); false for any other.
bool SetVgaMode(MemoryBus& memory, VideoCard& card, uint8_t mode, bool clear);

}  // namespace vpc
