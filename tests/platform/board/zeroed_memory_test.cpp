// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/board/zeroed_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vpc {
namespace {

// The memory reads as zeros however the heap was used before: a block that
// another part of the program filled and gave back may come again.
TEST(ZeroedMemory, StartsAsZerosWhereverItsBlockComesFrom) {
  for (const size_t size : {size_t{4096}, size_t{1} << 20, size_t{4} << 20}) {
    {
      std::vector<uint8_t, ZeroedAllocator<uint8_t>> used(size);
      std::fill(used.begin(), used.end(), uint8_t{0xA5});
    }
    const ZeroedBytes memory(size);
    EXPECT_EQ(std::count(memory.begin(), memory.end(), uint8_t{0}), static_cast<ptrdiff_t>(size))
        << size;
  }
}

}  // namespace
}  // namespace vpc
