// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS data area at 400h as this machine keeps it, and the DOS clock
// behind the tick count at 46Ch.
#pragma once

#include <cstdint>

#include "platform/bios/clock.h"

namespace vpc {

// BIOS data area fields (linear addresses).
constexpr uint32_t kBdaMemorySizeKb = 0x413;
constexpr uint32_t kBdaKeyboardHead = 0x41A;
constexpr uint32_t kBdaKeyboardTail = 0x41C;
constexpr uint32_t kBdaKeyboardBuffer = 0x41E;
constexpr uint32_t kBdaKeyboardBufferEnd = 0x43E;
constexpr uint32_t kBdaVideoMode = 0x449;
constexpr uint32_t kBdaScreenColumns = 0x44A;
constexpr uint32_t kBdaCursorPage0 = 0x450;  // column, then row
constexpr uint32_t kBdaCrtcPort = 0x463;
constexpr uint32_t kBdaKeyboardBufferStartOffset = 0x480;
constexpr uint32_t kBdaKeyboardBufferEndOffset = 0x482;
constexpr uint32_t kBdaScreenRowsMinus1 = 0x484;
constexpr uint32_t kBdaSegmentBase = 0x400;

// The tick count at the given local time of day, as DOS sets it: the day's
// 1800B0h ticks spread evenly over its 86400 seconds.
uint32_t TicksAtTimeOfDay(const DateTime& time);

// `start` moved on by `seconds`, across days, months and years.
DateTime AddSeconds(const DateTime& start, int64_t seconds);

// The host's local date and time now.
DateTime HostLocalDateTime();

// The count at 46Ch and the midnight flag at 470h, derived from the clock.
class BiosTickCount {
 public:
  explicit BiosTickCount(uint32_t start_ticks) : start_ticks_(start_ticks) {}

  struct State {
    uint32_t count = 0;
    bool midnight_passed = false;  // a wrap happened since the previous update
  };
  // The state after `elapsed_ticks` ticks of the machine's clock.
  State Update(uint64_t elapsed_ticks);

 private:
  uint32_t start_ticks_;
  uint64_t days_seen_ = 0;
};

}  // namespace vpc
