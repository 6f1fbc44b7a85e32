// The video BIOS, INT 10h: mode set 03h and 13h, and the VESA BIOS
// Extensions (4F00h..4F07h) on the emulated SVGA card, answering in the
// register structure as a real BIOS does.
#pragma once

#include "platform/rmcs.h"

namespace vpc {

class Machine;

void VideoBiosInterrupt(Machine& machine, RealModeCallStructure& regs);

}  // namespace vpc
