// SPDX-License-Identifier: GPL-2.0-or-later
// The DOS memory arena below the video memory: blocks of whole paragraphs,
// each preceded by its one-paragraph memory control block as DOS keeps it, so
// that the sizes reported after a failure are the ones DOS would give.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace vpc {

class ConventionalMemory {
 public:
  // The arena spans segments [first_segment, end_segment).
  ConventionalMemory(uint16_t first_segment, uint32_t end_segment);

  // First fit. The segment of the block's first data paragraph, or nullopt
  // when no free run is large enough.
  std::optional<uint16_t> Allocate(uint16_t paragraphs);
  // False when `segment` is not the start of an allocated block.
  bool Free(uint16_t segment);
  // The largest block that Allocate would grant now, in paragraphs.
  uint16_t LargestAvailable() const;

 private:
  // Calls visit(start, end) for every free run in address order, stopping
  // when it returns false.
  template <typename Visit>
  void ForEachGap(Visit visit) const;

  uint32_t first_segment_;
  uint32_t end_segment_;
  // Data segment to size in paragraphs; the control block sits just below.
  // Free space is whatever lies between blocks, so freeing merges by itself.
  std::map<uint16_t, uint16_t> blocks_;
};

}  // namespace vpc
