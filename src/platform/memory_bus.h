// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's memory as a device reaches it: by linear address, as the
// program does, with whatever the machine does on the way (the BIOS tick
// count brought up to date, the video memory's window). A device that only
// keeps its state in memory (the keyboard's buffer in the BIOS data area)
// needs this and nothing else of the machine.
#pragma once

#include <cstdint>

namespace vpc {

class MemoryBus {
 public:
  virtual uint16_t Read16(uint32_t linear) = 0;
  virtual void Write16(uint32_t linear, uint16_t value) = 0;

 protected:
  ~MemoryBus() = default;
};

}  // namespace vpc
