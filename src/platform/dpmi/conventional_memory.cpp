// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dpmi/conventional_memory.h"

#include <algorithm>

namespace vpc {

namespace {

// Keeps an arena of paragraphs as a map of allocated blocks and works out free space from the gaps
// between them. Allocate and LargestAvailable both walk those gaps through ForEachGap, so they
// agree on what fits, and Free only erases a map entry.
constexpr uint32_t kControlBlockParagraphs = 1;

}  // namespace

ConventionalMemory::ConventionalMemory(uint16_t first_segment, uint32_t end_segment)
    : first_segment_(first_segment), end_segment_(end_segment) {}

template <typename Visit>
void ConventionalMemory::ForEachGap(Visit visit) const {
  uint32_t free_start = first_segment_;
  for (const auto& [segment, size] : blocks_) {
    // The gap stops below the next block's control block; adjacent blocks give an empty gap, start
    // equal to end.
    if (!visit(free_start, uint32_t{segment} - kControlBlockParagraphs)) return;
    free_start = uint32_t{segment} + size;
  }
  visit(free_start, end_segment_);
}

std::optional<uint16_t> ConventionalMemory::Allocate(uint16_t paragraphs) {
  const uint32_t needed = paragraphs + kControlBlockParagraphs;
  std::optional<uint16_t> found;
  ForEachGap([&](uint32_t free_start, uint32_t free_end) {
    if (free_end - free_start < needed) return true;
    // In an empty arena from 1000h, 10h paragraphs yield 1001h, and the next gap starts at 1011h.
    found = static_cast<uint16_t>(free_start + kControlBlockParagraphs);
    return false;
  });
  if (found) blocks_.emplace(*found, paragraphs);
  return found;
}

bool ConventionalMemory::Free(uint16_t segment) {
  return blocks_.erase(segment) == 1;
}

uint16_t ConventionalMemory::LargestAvailable() const {
  uint32_t largest = 0;
  ForEachGap([&](uint32_t free_start, uint32_t free_end) {
    if (free_end - free_start > kControlBlockParagraphs)
      largest = std::max(largest, free_end - free_start - kControlBlockParagraphs);
    return true;
  });
  return static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
}

}  // namespace vpc
