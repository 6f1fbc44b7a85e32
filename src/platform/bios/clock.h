// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's time: the 8253 timer's tick (1193182 / 65536 Hz) and a finer
// time base for the retrace of a 70 Hz display. Real time is computed from the
// host's monotonic clock since start, never accumulated, less the time by
// which the host let a wait overrun into a later tick (HoldBack); virtual
// time moves only when the machine decides that the program is waiting.
// Either stands at 0 until the program first waits: as on the virtual clock,
// its start-up takes no time, so that a run on the real clock and its replay
// on the virtual one begin in step.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace vpc {

// Real: the host's own time; Virtual: time moves only while the program
// waits.
enum class ClockKind { Real, Virtual };

// A local date and time, as the DOS clock reports it.
struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Nanoseconds per timer tick: 65536 / 1193182 s.
constexpr double kTickNanoseconds = 65536.0 * 1e9 / 1193182.0;
// Ticks in a day: the BIOS count wraps to 0 at 1800B0h.
constexpr uint32_t kTicksPerDay = 0x1800B0;

class Clock {
 public:
  explicit Clock(ClockKind kind);

  ClockKind kind() const { return kind_; }
  // Time since the machine started.
  std::chrono::nanoseconds Now() const;
  // Whole ticks since start.
  uint64_t ElapsedTicks() const;
  // The tick that time `t` falls in.
  static uint64_t TickAt(std::chrono::nanoseconds t);
  // Time at which tick number `tick` (counted from start) begins.
  std::chrono::nanoseconds TickStart(uint64_t tick) const;
  // Virtual clock: jump to `t` (never backwards). Real clock: no effect.
  void AdvanceTo(std::chrono::nanoseconds t);
  // Real clock: time counts from now on; called again, no effect. Virtual
  // clock: no effect.
  void Start();
  // Real clock: the time from now on is `by` less (the machine was held
  // meanwhile). Virtual clock: no effect.
  void HoldBack(std::chrono::nanoseconds by);
  // The host's steady-clock instant that corresponds to machine time `t`.
  std::chrono::steady_clock::time_point HostInstant(std::chrono::nanoseconds t) const;

 private:
  ClockKind kind_;
  // Unset until Start.
  std::optional<std::chrono::steady_clock::time_point> host_start_;
  std::chrono::nanoseconds virtual_now_{0};
};

}  // namespace vpc
