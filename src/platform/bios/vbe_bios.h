// SPDX-License-Identifier: GPL-2.0-or-later
// The VESA BIOS Extensions (INT 10h AX = 4F00h..4F07h) on the emulated SVGA
// card, at the level the machine is configured with.
#pragma once

#include "platform/board/memory_bus.h"
#include "platform/board/rmcs.h"
#include "platform/vga/video_card.h"

namespace vpc {

// The VBE version the BIOS reports, or none at all.
enum class VbeLevel { None, V12, V20, V30 };

// An INT 10h call with AH = 4Fh. Information blocks are read from and written
// to `memory` where ES:DI points.
void VbeInterrupt(MemoryBus& memory, VideoCard& card, VbeLevel level, RealModeCallStructure& regs);

}  // namespace vpc
