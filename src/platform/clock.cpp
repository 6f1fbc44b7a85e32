#include "platform/clock.h"

#include <algorithm>

namespace vpc {

namespace {

// One tick is 65536 / 1193182 s = 32768e9 / 596591 ns. Exact integer
// arithmetic keeps ElapsedTicks(TickStart(n)) == n for every n; the products
// outgrow 64 bits after a few hours, hence the 128-bit intermediates.
constexpr unsigned __int128 kTickNumeratorNs = 32768ull * 1'000'000'000ull;
constexpr unsigned __int128 kTickDenominator = 596591;

}  // namespace

Clock::Clock(ClockKind kind) : kind_(kind), host_start_(std::chrono::steady_clock::now()) {}

std::chrono::nanoseconds Clock::Now() const {
  if (kind_ == ClockKind::Virtual) return virtual_now_;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              host_start_);
}

uint64_t Clock::ElapsedTicks() const {
  const auto now_ns = Now().count();
  if (now_ns <= 0) return 0;
  return static_cast<uint64_t>(static_cast<unsigned __int128>(now_ns) * kTickDenominator /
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

std::chrono::steady_clock::time_point Clock::HostInstant(std::chrono::nanoseconds t) const {
  return host_start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(t);
}

}  // namespace vpc
