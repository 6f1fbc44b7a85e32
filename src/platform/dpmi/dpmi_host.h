// SPDX-License-Identifier: GPL-2.0-or-later
// The DPMI 0.9 host's state: the local descriptor table, the DOS memory
// blocks it hands out, and the physical address mapping of the card's
// frame buffer. Services answer as INT 31h does: carry clear on success,
// carry set and an error code in AX on failure.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/board/interrupt_table.h"
#include "platform/board/rmcs.h"
#include "platform/dpmi/conventional_memory.h"
#include "platform/dpmi/dpmi.h"

namespace vpc {

class DpmiHost {
 public:
  // `frame_buffer_bytes`: the size of the card's linear frame buffer, the
  // one physical range above the first megabyte that 0800h can map.
  explicit DpmiHost(uint32_t frame_buffer_bytes);

  // One INT 31h call. 0300h (simulate a real-mode interrupt) goes to
  // `interrupts` with `rmcs`, the structure that ES:EDI addresses.
  void Call(const InterruptTable& interrupts, DpmiRegisters& regs, RealModeCallStructure* rmcs);

  uint16_t data_selector() const;
  // As LSL gives it: 0 for a selector that names no descriptor.
  uint32_t SegmentLimit(uint16_t selector) const;
  void FailAllocations(int count) { failures_pending_ = count; }
  bool frame_buffer_mapped() const { return frame_buffer_mapped_; }

 private:
  struct Descriptor {
    bool used = false;
    uint32_t base = 0;
    uint32_t limit = 0;
  };

  Descriptor* Find(uint16_t selector);
  const Descriptor* Find(uint16_t selector) const;
  // The first of `count` consecutive new descriptors, or 0 when none are free.
  uint16_t AllocateDescriptors(uint16_t count, uint32_t base, uint32_t limit);

  void AllocateLdtDescriptors(DpmiRegisters& regs);
  void SegmentToDescriptor(DpmiRegisters& regs);
  void GetSegmentBase(DpmiRegisters& regs) const;
  void SetSegmentBase(DpmiRegisters& regs);
  void SetSegmentLimit(DpmiRegisters& regs);
  void AllocateDosMemory(DpmiRegisters& regs);
  void FreeDosMemory(DpmiRegisters& regs);
  void MapPhysicalAddress(DpmiRegisters& regs);

  std::vector<Descriptor> ldt_;
  std::map<uint16_t, uint16_t> real_mode_selectors_;  // segment -> selector (0002h)
  std::map<uint16_t, uint16_t> dos_blocks_;           // selector -> segment (0100h)
  ConventionalMemory conventional_;
  uint32_t frame_buffer_bytes_;
  int failures_pending_ = 0;
  bool frame_buffer_mapped_ = false;
};

}  // namespace vpc
