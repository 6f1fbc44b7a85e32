// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/clock.h"

#include <algorithm>

namespace vpc {

namespace {

// One tick is 65536 / 1193182 s = 32768e9 / 596591 ns. Exact integer
// arithmetic keeps ElapsedTicks(TickStart(n)) == n for every n; the products
// outgrow 64 bits after a few hours, hence the 128-bit intermediates.
constexpr unsigned __int128 kTickNumeratorNs = 32768ull * 1'000'000'000ull;
constexpr unsigned __int128 kTickDenominator = 596591;

}  // namespace

Clock::Clock(ClockKind kind) : kind_(kind) {}

std::chrono::nanoseconds Clock::Now() const {
  if (kind_ == ClockKind::Virtual) return virtual_now_;
  if (!host_start_) return std::chrono::nanoseconds(0);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              *host_start_);
}

uint64_t Clock::ElapsedTicks() const {
  return TickAt(Now());
}

uint64_t Clock::TickAt(std::chrono::nanoseconds t) {
  if (t.count() <= 0) return 0;
  return static_cast<uint64_t>(static_cast<unsigned __int128>(t.count()) * kTickDenominator /
                               kTickNumeratorNs);
}

std::chrono::nanoseconds Clock::TickStart(uint64_t tick) const {
  const unsigned __int128 scaled = static_cast<unsigned __int128>(tick) * kTickNumeratorNs;
  // Rounded up, so that the instant returned already lies inside the tick.
  const unsigned __int128 ns = (scaled + kTickDenominator - 1) / kTickDenominator;
  return std::chrono::nanoseconds(static_cast<int64_t>(ns));
}

void Clock::AdvanceTo(std::chrono::nanoseconds t) {
  if (kind_ == ClockKind::Virtual) virtual_now_ = std::max(virtual_now_, t);
}

void Clock::Start() {
  if (kind_ == ClockKind::Real && !host_start_) host_start_ = std::chrono::steady_clock::now();
}

void Clock::HoldBack(std::chrono::nanoseconds by) {
  if (host_start_)
    *host_start_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(by);
}

std::chrono::steady_clock::time_point Clock::HostInstant(std::chrono::nanoseconds t) const {
  // Before the start, time 0 is now.
  const std::chrono::steady_clock::time_point start =
      host_start_.value_or(std::chrono::steady_clock::now());
  return start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(t);
}

}  // namespace vpc
