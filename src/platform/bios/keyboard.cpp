// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/keyboard.h"

#include <cstdio>
#include <cstdlib>

#include "platform/bios/bios_data_area.h"
#include "platform/board/memory_bus.h"

namespace vpc {

namespace {

// Head and tail are offsets from segment 40h, as the BIOS keeps them: the
// ring runs from 1Eh up to (not including) 3Eh, and one slot stays empty so
// that head == tail means an empty buffer.
constexpr uint16_t kRingStart = kBdaKeyboardBuffer - kBdaSegmentBase;
constexpr uint16_t kRingEnd = kBdaKeyboardBufferEnd - kBdaSegmentBase;
constexpr uint16_t kSlotBytes = 2;

// Wraps by equality, so the offset must be one of the ring's even slots: 3Ch steps to 3Eh, which
// becomes 1Eh.
uint16_t Advance(uint16_t offset) {
  const auto next = static_cast<uint16_t>(offset + kSlotBytes);
  return next == kRingEnd ? kRingStart : next;
}

}  // namespace

Keyboard::Keyboard(MemoryBus& memory) : memory_(memory) {}

void Keyboard::Reset() {
  // Equal head and tail make the ring empty, so old words in the slots need no clearing.
  memory_.Write16(kBdaKeyboardHead, kRingStart);
  memory_.Write16(kBdaKeyboardTail, kRingStart);
  memory_.Write16(kBdaKeyboardBufferStartOffset, kRingStart);
  memory_.Write16(kBdaKeyboardBufferEndOffset, kRingEnd);
}

bool Keyboard::Push(KeyStroke key) {
  const uint16_t head = memory_.Read16(kBdaKeyboardHead);
  const uint16_t tail = memory_.Read16(kBdaKeyboardTail);
  const uint16_t next = Advance(tail);
  // Filling the last free slot would make tail equal head, which reads as empty; the sixteenth key
  // is therefore refused and the buffer left unchanged.
  if (next == head) return false;
  memory_.Write16(kBdaSegmentBase + tail, static_cast<uint16_t>(key.scan << 8 | key.ascii));
  memory_.Write16(kBdaKeyboardTail, next);
  return true;
}

bool Keyboard::HasKey() const {
  return memory_.Read16(kBdaKeyboardHead) != memory_.Read16(kBdaKeyboardTail);
}

std::optional<KeyStroke> Keyboard::Peek() const {
  if (!HasKey()) return std::nullopt;
  // Head is an offset from segment 40h, hence the base added to reach the linear address; head
  // itself stays put.
  const uint16_t word = memory_.Read16(kBdaSegmentBase + memory_.Read16(kBdaKeyboardHead));
  return KeyStroke{static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
}

KeyStroke Keyboard::Pop() {
  const std::optional<KeyStroke> key = Peek();
  if (!key) {
    std::fputs("vpc::Keyboard::Pop: the keyboard buffer is empty\n", stderr);
    std::abort();
  }
  // Only head moves; the word stays in its slot until a later Push overwrites it.
  memory_.Write16(kBdaKeyboardHead, Advance(memory_.Read16(kBdaKeyboardHead)));
  return *key;
}

int Keyboard::Count() const {
  const int head = memory_.Read16(kBdaKeyboardHead);
  const int tail = memory_.Read16(kBdaKeyboardTail);
  const int ring_bytes = kRingEnd - kRingStart;
  // Adding the ring size keeps the difference from going negative after a wrap: head 3Ah and tail
  // 20h give (-26 + 32) % 32 / 2 = 3 keys.
  return (tail - head + ring_bytes) % ring_bytes / kSlotBytes;
}

}  // namespace vpc
