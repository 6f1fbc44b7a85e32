// SPDX-License-Identifier: GPL-2.0-or-later
// The VESA BIOS Extensions (INT 10h AX = 4F00h..4F07h) on the emulated SVGA
// card, at the level the machine is configured with.
#pragma once

#include "platform/rmcs.h"

namespace vpc {

class Machine;

// An INT 10h call with AH = 4Fh.
void VbeInterrupt(Machine& machine, RealModeCallStructure& regs);

}  // namespace vpc
