// SPDX-License-Identifier: GPL-2.0-or-later
// The video BIOS, INT 10h: mode set 03h and 13h, the cursor and the mode
// query; AH = 4Fh goes to the VESA BIOS Extensions (platform/vbe_bios.h).
// Answers in the register structure as a real BIOS does.
#pragma once

#include <cstdint>

#include "platform/rmcs.h"

namespace vpc {

class Machine;

void VideoBiosInterrupt(Machine& machine, RealModeCallStructure& regs);

// INT 10h AH = 00h for the two modes the BIOS knows (VBE function 02h sets
// them too); false for any other.
bool SetVgaMode(Machine& machine, uint8_t mode, bool clear);

}  // namespace vpc
