// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dpmi/dpmi_host.h"

#include "platform/board/memory_map.h"

namespace vpc {

namespace {

// Selectors name LDT entries with requested privilege level 3, as a DPMI
// host gives them to a ring-3 client: index << 3 | TI | RPL.
constexpr uint16_t kLdtSelectorBits = 0x0007;
constexpr size_t kLdtEntries = 8192;
constexpr size_t kCodeDescriptor = 0;
constexpr size_t kDataDescriptor = 1;
constexpr uint32_t kFlatLimit = 0xFFFFFFFFu;
constexpr uint32_t kRealModeSegmentLimit = 0xFFFF;

// DOS memory blocks come from the conventional memory above the program's
// own real-mode footprint, up to the VGA memory at A000h.
constexpr uint16_t kDosArenaFirstSegment = 0x1000;
constexpr uint32_t kDosArenaEndSegment = 0xA000;

// The low three bits are set in each selector, so none is 0 and AllocateDescriptors can return 0
// for failure. Index 1 gives 000Fh, and the last index, 8191, gives FFFFh, which still fits 16
// bits.
uint16_t SelectorOf(size_t index) {
  return static_cast<uint16_t>(index << 3 | kLdtSelectorBits);
}

// Joins two 16-bit register halves, ignoring the upper halves of both: CX = 000Ah and DX = 0000h
// make A0000h.
uint32_t Pair(uint32_t high, uint32_t low) {
  return Low16(high) << 16 | Low16(low);
}

void Fail(DpmiRegisters& regs, uint16_t code) {
  SetLow16(regs.eax, code);
  regs.carry = true;
}

}  // namespace

// Entries 0 and 1 are taken here as flat descriptors, so the search in AllocateDescriptors hands
// out index 2 at the earliest. The table keeps this size for good, which keeps the pointers from
// Find valid.
DpmiHost::DpmiHost(uint32_t frame_buffer_bytes)
    : ldt_(kLdtEntries),
      conventional_(kDosArenaFirstSegment, kDosArenaEndSegment),
      frame_buffer_bytes_(frame_buffer_bytes) {
  ldt_[kCodeDescriptor] = {true, 0, kFlatLimit};
  ldt_[kDataDescriptor] = {true, 0, kFlatLimit};
}

uint16_t DpmiHost::data_selector() const {
  return SelectorOf(kDataDescriptor);
}

DpmiHost::Descriptor* DpmiHost::Find(uint16_t selector) {
  const size_t index = selector >> 3;
  // The null selector and those with a GDT or lower RPL pattern fail the bit test before the table
  // is read.
  if ((selector & kLdtSelectorBits) != kLdtSelectorBits || index >= ldt_.size() ||
      !ldt_[index].used)
    return nullptr;
  return &ldt_[index];
}

const DpmiHost::Descriptor* DpmiHost::Find(uint16_t selector) const {
  return const_cast<DpmiHost*>(this)->Find(selector);
}

uint32_t DpmiHost::SegmentLimit(uint16_t selector) const {
  const Descriptor* d = Find(selector);
  return d == nullptr ? 0 : d->limit;
}

// First fit in one pass: `run` counts the free entries ending at `i` and restarts at a used one.
// On a fresh table a count of 3 is met at i = 4, so first is 2 and the selector 0017h; the
// following ones are 8 apart. `count` must not be 0, which would match at the used entry 0 and
// return the data selector.
uint16_t DpmiHost::AllocateDescriptors(uint16_t count, uint32_t base, uint32_t limit) {
  size_t run = 0;
  for (size_t i = 0; i < ldt_.size(); ++i) {
    run = ldt_[i].used ? 0 : run + 1;
    if (run == count) {
      const size_t first = i + 1 - count;
      for (size_t j = first; j <= i; ++j)
        ldt_[j] = {true, base, limit};
      return SelectorOf(first);
    }
  }
  return 0;
}

void DpmiHost::Call(const InterruptTable& interrupts, DpmiRegisters& regs,
                    RealModeCallStructure* rmcs) {
  // Cleared before the dispatch, so the handlers touch the carry only through Fail.
  regs.carry = false;
  switch (Low16(regs.eax)) {
    case 0x0000:
      AllocateLdtDescriptors(regs);
      break;
    case 0x0002:
      SegmentToDescriptor(regs);
      break;
    case 0x0006:
      GetSegmentBase(regs);
      break;
    case 0x0007:
      SetSegmentBase(regs);
      break;
    case 0x0008:
      SetSegmentLimit(regs);
      break;
    case 0x0100:
      AllocateDosMemory(regs);
      break;
    case 0x0101:
      FreeDosMemory(regs);
      break;
    case 0x0300:
      if (rmcs == nullptr) {
        Fail(regs, kDpmiInvalidValue);
        break;
      }
      // BL holds the interrupt number. The handler's results, its flags included, belong in
      // `rmcs`; the carry in `regs` stays clear once the call is passed on.
      interrupts.Call(Low8(regs.ebx), *rmcs);
      break;
    case 0x0800:
      MapPhysicalAddress(regs);
      break;
    default:
      Fail(regs, kDpmiUnsupported);
      break;
  }
}

void DpmiHost::AllocateLdtDescriptors(DpmiRegisters& regs) {
  const uint16_t count = Low16(regs.ecx);
  if (count == 0) return Fail(regs, kDpmiInvalidValue);
  // The new descriptors start with base 0 and limit 0; the client sets them through 0007h and
  // 0008h.
  const uint16_t selector = AllocateDescriptors(count, 0, 0);
  if (selector == 0) return Fail(regs, kDpmiDescriptorUnavailable);
  SetLow16(regs.eax, selector);
}

void DpmiHost::SegmentToDescriptor(DpmiRegisters& regs) {
  const uint16_t segment = Low16(regs.ebx);
  // The host hands out one selector per segment, however often it is asked.
  auto it = real_mode_selectors_.find(segment);
  if (it == real_mode_selectors_.end()) {
    // The base is the segment times 16, so A000h gives A0000h with a 64 KB limit. A failure is not
    // recorded in the map, so a later call for the segment tries again.
    const uint16_t selector = AllocateDescriptors(1, uint32_t{segment} << 4, kRealModeSegmentLimit);
    if (selector == 0) return Fail(regs, kDpmiDescriptorUnavailable);
    it = real_mode_selectors_.emplace(segment, selector).first;
  }
  SetLow16(regs.eax, it->second);
}

void DpmiHost::GetSegmentBase(DpmiRegisters& regs) const {
  const Descriptor* d = Find(Low16(regs.ebx));
  if (d == nullptr) return Fail(regs, kDpmiInvalidSelector);
  SetLow16(regs.ecx, static_cast<uint16_t>(d->base >> 16));
  SetLow16(regs.edx, static_cast<uint16_t>(d->base));
}

void DpmiHost::SetSegmentBase(DpmiRegisters& regs) {
  Descriptor* d = Find(Low16(regs.ebx));
  if (d == nullptr) return Fail(regs, kDpmiInvalidSelector);
  d->base = Pair(regs.ecx, regs.edx);
}

void DpmiHost::SetSegmentLimit(DpmiRegisters& regs) {
  Descriptor* d = Find(Low16(regs.ebx));
  if (d == nullptr) return Fail(regs, kDpmiInvalidSelector);
  d->limit = Pair(regs.ecx, regs.edx);
}

void DpmiHost::AllocateDosMemory(DpmiRegisters& regs) {
  const uint16_t paragraphs = Low16(regs.ebx);
  // Both ways of running out answer alike: the error code in AX and the largest block that would
  // fit in BX, which a client can use to ask again for less.
  const auto fail_insufficient = [&] {
    Fail(regs, kDpmiInsufficientMemory);
    SetLow16(regs.ebx, conventional_.LargestAvailable());
  };
  // Failures requested through FailAllocations are used up one per call and leave the arena
  // untouched, so BX still reports its real state.
  if (failures_pending_ > 0) {
    --failures_pending_;
    return fail_insufficient();
  }
  const auto segment = conventional_.Allocate(paragraphs);
  if (!segment) return fail_insufficient();
  const uint32_t bytes = uint32_t{paragraphs} << 4;
  // A limit is the last valid offset: 10h paragraphs are 100h bytes and give FFh. Zero paragraphs
  // keep limit 0, since subtracting 1 would wrap to 4 GB.
  const uint16_t selector = AllocateDescriptors(1, uint32_t{*segment} << 4, bytes ? bytes - 1 : 0);
  if (selector == 0) {
    // Without a selector the client could never free the block through 0101h, so its paragraphs go
    // back at once.
    conventional_.Free(*segment);
    return Fail(regs, kDpmiDescriptorUnavailable);
  }
  dos_blocks_.emplace(selector, *segment);
  SetLow16(regs.eax, *segment);
  SetLow16(regs.edx, selector);
}

void DpmiHost::FreeDosMemory(DpmiRegisters& regs) {
  const uint16_t selector = Low16(regs.edx);
  const auto it = dos_blocks_.find(selector);
  // Only selectors from 0100h are in this map, so those made by 0000h or 0002h are refused here.
  if (it == dos_blocks_.end()) return Fail(regs, kDpmiInvalidSelector);
  conventional_.Free(it->second);
  *Find(selector) = Descriptor{};
  // Erased last, because the segment is read through `it` above.
  dos_blocks_.erase(it);
}

void DpmiHost::MapPhysicalAddress(DpmiRegisters& regs) {
  const uint32_t physical = Pair(regs.ebx, regs.ecx);
  const uint32_t size = Pair(regs.esi, regs.edi);
  // Computed in 64 bits, so an aperture that reaches 4 GB does not wrap round to a small end
  // address.
  const uint64_t aperture_end = uint64_t{kLfbPhysicalAddress} + frame_buffer_bytes_;
  // Only the card decodes anything above the first megabyte; the first
  // megabyte itself is never mapped this way.
  if (size == 0 || physical < kLfbPhysicalAddress || physical >= aperture_end)
    return Fail(regs, kDpmiInvalidValue);
  // Linear equals physical, so the memory map needs no translation table.
  frame_buffer_mapped_ = true;
  // BX:CX returns the linear address, here the same value that came in as the physical one.
  SetLow16(regs.ebx, static_cast<uint16_t>(physical >> 16));
  SetLow16(regs.ecx, static_cast<uint16_t>(physical));
}

}  // namespace vpc
