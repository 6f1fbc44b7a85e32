// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's memory as a device reaches it: by linear address, as the
// program does, with whatever the machine does on the way (the BIOS tick
// count brought up to date, the video memory's window). A device that only
// keeps its state in memory (the keyboard's buffer in the BIOS data area)
// or works on memory and its own device (the video BIOS) needs this and
// nothing else of the machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vpc {

class MemoryBus {
 public:
  virtual uint8_t Read8(uint32_t linear) = 0;
  virtual uint16_t Read16(uint32_t linear) = 0;
  virtual void Write8(uint32_t linear, uint8_t value) = 0;
  virtual void Write16(uint32_t linear, uint16_t value) = 0;
  virtual void ReadBlock(uint32_t linear, void* destination, size_t count) = 0;
  virtual void WriteBlock(uint32_t linear, const void* source, size_t count) = 0;

 protected:
  ~MemoryBus() = default;
};

}  // namespace vpc
