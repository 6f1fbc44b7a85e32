// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual PC's memory (the first megabyte, the card's video memory):
// bytes that start as zeros without being written, since the C library hands
// out a large block as the host's fresh pages, which read as zeros. So a run
// pays for the pages the program touches, not for megabytes it never uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vpc {

template <class T>
struct ZeroedAllocator {
  // Whose zero bytes are its value: construction may be left out.
  static_assert(std::is_trivial_v<T>);
  using value_type = T;  // NOLINT(readability-identifier-naming): the allocator interface's name
  ZeroedAllocator() = default;
  template <class U>
  explicit ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    void* block = std::calloc(count, sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) noexcept { std::free(block); }
  // Value-initialisation is calloc's: nothing is written.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  bool operator==(const ZeroedAllocator&) const noexcept { return true; }
};

using ZeroedBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

}  // namespace vpc
