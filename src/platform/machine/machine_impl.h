// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's state that its header keeps out of sight: memory, the DPMI
// host, the BIOS tick count and what the idle rule remembers. Shared by the
// files that implement Machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/bios/bios_data_area.h"
#include "platform/board/zeroed_memory.h"
#include "platform/dpmi/dpmi_host.h"
#include "platform/machine/machine.h"

namespace vpc {

struct Machine::Impl {
  Impl(const DateTime& start, uint32_t frame_buffer_bytes)
      : memory(kFirstMegabyte),
        dpmi(frame_buffer_bytes),
        start_time(start),
        ticks(TicksAtTimeOfDay(start)) {}

  ZeroedBytes memory;
  DpmiHost dpmi;
  DateTime start_time;
  BiosTickCount ticks;

  // The idle rule's memory of what the program saw last.
  bool pumping = false;
  // When the front-end is next served while the program is busy (on the
  // host's coarse clock).
  std::chrono::milliseconds next_busy_serve{};
  std::optional<uint32_t> last_tick_read;
  std::optional<uint8_t> last_status_read;
  bool keyboard_polled_since_tick_read = false;
  bool keyboard_polled_since_status_read = false;
  int empty_key_tests = 0;
  int held_tick_polls = 0;
  int held_status_polls = 0;

  // What a run on the virtual clock would have shown the program: the time
  // its waits reached (see VirtualNow) and the tick it read last (see
  // OutOfStepAfter).
  std::chrono::nanoseconds waited_to{0};
  uint64_t last_tick_seen = 0;
  std::optional<uint64_t> out_of_step_after;
  // The program's last poll of time read the tick count, or waited for it
  // to change (see TickOnScreen).
  bool polls_tick_count = false;

  // A signal has ended the run; its stop is on its way out.
  bool signal_stop_thrown = false;
};

}  // namespace vpc
