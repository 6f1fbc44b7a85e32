// SPDX-License-Identifier: GPL-2.0-or-later
// The machine's clock, the BIOS tick count at 46Ch and the DOS date and time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/bios/clock.h"
#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

using std::chrono::nanoseconds;

// Each tick is checked from both sides: a clock put exactly at TickStart(tick) must report that
// tick, and one nanosecond earlier it must still report the tick before. TickStart therefore has
// to return the first whole nanosecond inside the tick, rounded up. For tick 18 the exact value is
// about 988657220.78 ns, which gives 988657221.
TEST(ClockTest, TickBoundariesAreExactForShortAndLongRuns) {
  const Clock clock(ClockKind::Virtual);
  // 1573040 is 1800B0h, one day of ticks. From that value up, tick * 65536 * 10^9 no longer fits
  // in 64 bits, so a plain multiplication would fail here; 1 << 32 also goes past a 32-bit tick
  // number.
  for (uint64_t tick : {1ull, 18ull, 19ull, 65536ull, 1573040ull, 200000ull * 100, 1ull << 32}) {
    SCOPED_TRACE(tick);
    Clock c(ClockKind::Virtual);
    c.AdvanceTo(c.TickStart(tick));
    EXPECT_EQ(c.ElapsedTicks(), tick);
    // A second clock is needed because virtual time cannot be moved back from the tick start that
    // `c` has already reached.
    Clock before(ClockKind::Virtual);
    before.AdvanceTo(c.TickStart(tick) - nanoseconds(1));
    EXPECT_EQ(before.ElapsedTicks(), tick - 1);
  }
  // 1193182 / 65536 Hz: 18 ticks last a little less than a second.
  EXPECT_EQ(clock.TickStart(18).count(), 988'657'221);
}

TEST(ClockTest, VirtualTimeMovesOnlyForwardAndOnlyWhenAdvanced) {
  Clock clock(ClockKind::Virtual);
  EXPECT_EQ(clock.Now(), nanoseconds(0));
  clock.AdvanceTo(nanoseconds(5000));
  // A target in the past is ignored without an error, so the clock must still stand at 5000 ns.
  clock.AdvanceTo(nanoseconds(10));
  EXPECT_EQ(clock.Now(), nanoseconds(5000));
}

// The real clock reads zero until Start fixes its origin, however long the host has been running.
// After that the host alone moves it.
TEST(ClockTest, RealTimeStandsUntilStartedThenFollowsTheHostAndIgnoresAdvance) {
  Clock clock(ClockKind::Real);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(clock.Now(), nanoseconds(0));
  clock.Start();
  // If this were obeyed, the clock would read at least an hour and fail the one-minute limit
  // below.
  clock.AdvanceTo(std::chrono::hours(1));
  EXPECT_LT(clock.Now(), std::chrono::minutes(1));
  const auto first = clock.Now();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_GT(clock.Now(), first);
  // A second Start that took a new origin would throw the clock back towards zero, below first + 2
  // ms. The sleep above guarantees at least those 2 ms.
  clock.Start();
  EXPECT_GE(clock.Now(), first + std::chrono::milliseconds(2)) << "a second start changes nothing";
  EXPECT_EQ(clock.HostInstant(nanoseconds(0)) + std::chrono::seconds(1),
            clock.HostInstant(std::chrono::seconds(1)));
}

class TickCountTest : public MachineTest {
 protected:
  // A fixed start time makes the expected tick counts independent of the host's clock.
  void StartAt(DateTime start) {
    MachineConfig config = TestConfig();
    config.start_time = start;
    Start(config);
  }
  // The target is the start of a tick counted from the current one, so the count rises by exactly
  // `ticks` even if the clock stands in the middle of a tick.
  void AdvanceTicks(uint64_t ticks) {
    m().clock().AdvanceTo(m().clock().TickStart(m().clock().ElapsedTicks() + ticks));
  }
};

// The start count is seconds * 1573040 / 86400. Noon gives 786520 = C0058h, one second gives 18.2,
// cut to 18, and 23:59:59 gives 1573021.8, cut to 1573021 = 18009Dh.
TEST_F(TickCountTest, StartsAtTheTicksSinceLocalMidnight) {
  struct Case {
    int hour, minute, second;
    uint32_t ticks;
  };
  // 1800B0h ticks spread over the day's 86400 seconds, rounded down.
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{12, 0, 0, 0xC0058}, Case{0, 0, 1, 18}, Case{23, 59, 59, 0x18009D}}) {
    SCOPED_TRACE(c.hour * 10000 + c.minute * 100 + c.second);
    StartAt({2024, 5, 17, c.hour, c.minute, c.second});
    EXPECT_EQ(m().Read32(kBdaTickCount), c.ticks);
    EXPECT_EQ(m().BiosTicks(), c.ticks);
  }
}

// The count is a 32-bit little-endian value, so its upper half must also be right when read as a
// separate word two bytes on.
TEST_F(TickCountTest, AdvancesWithTheClock) {
  const uint32_t start = m().BiosTicks();
  AdvanceTicks(100);
  EXPECT_EQ(m().Read32(kBdaTickCount), start + 100);
  EXPECT_EQ(m().Read16(kBdaTickCount + 2), (start + 100) >> 16);
}

TEST_F(TickCountTest, WrapsAtMidnightAndRaisesTheFlagOncePerMidnight) {
  StartAt({2024, 5, 17, 23, 59, 59});
  EXPECT_EQ(m().Read8(kBdaMidnightFlag), 0);
  // 23:59:59 starts at tick 1573021, so this moves 18 ticks, to 1573039, the last value before the
  // wrap.
  AdvanceTicks(kTicksPerDay - 0x18009D - 1);
  EXPECT_EQ(m().Read32(kBdaTickCount), kTicksPerDay - 1);
  EXPECT_EQ(m().Read8(kBdaMidnightFlag), 0);
  AdvanceTicks(1);
  EXPECT_EQ(m().Read32(kBdaTickCount), 0u);
  EXPECT_EQ(m().Read8(kBdaMidnightFlag), 1);
  // DOS clears the flag when it has counted the day; it stays clear until
  // the next midnight.
  m().Write8(kBdaMidnightFlag, 0);
  AdvanceTicks(1000);
  EXPECT_EQ(m().Read32(kBdaTickCount), 1000u);
  EXPECT_EQ(m().Read8(kBdaMidnightFlag), 0);
  // One more full day crosses midnight exactly once, from count 1000 round to 1000 again, so the
  // flag goes from 0 to 1.
  AdvanceTicks(kTicksPerDay);
  EXPECT_EQ(m().Read8(kBdaMidnightFlag), 1);
}

TEST_F(TickCountTest, LocalDateTimeIsTheStartPlusWholeElapsedSeconds) {
  struct Case {
    DateTime start;
    int64_t elapsed_ms;
    DateTime expected;
  };
  // The cases cover a part second that is dropped (1999 ms counts as 1 s), a carry into the next
  // year, February with and without a 29th, and several days at once.
  const Case cases[] = {
      {{2024, 5, 17, 12, 0, 0}, 1999, {2024, 5, 17, 12, 0, 1}},
      {{2023, 12, 31, 23, 59, 30}, 45'000, {2024, 1, 1, 0, 0, 15}},
      {{2024, 2, 28, 23, 59, 59}, 1000, {2024, 2, 29, 0, 0, 0}},
      {{2023, 2, 28, 23, 59, 59}, 1000, {2023, 3, 1, 0, 0, 0}},
      {{2024, 5, 17, 8, 0, 0}, 3 * 86'400'000, {2024, 5, 20, 8, 0, 0}},
  };
  for (const Case& c : cases) {
    StartAt(c.start);
    // AdvanceTo takes a time since the machine's start, not a step, so the case's elapsed time can
    // be passed as it is.
    m().clock().AdvanceTo(std::chrono::milliseconds(c.elapsed_ms));
    const DateTime t = m().LocalDateTime();
    SCOPED_TRACE(c.elapsed_ms);
    EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second}),
              (std::array{c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                          c.expected.minute, c.expected.second}));
  }
}

TEST(TickCountHostTest, WithoutAStartTimeTheHostsLocalTimeIsUsed) {
  MachineConfig config = TestConfig();
  config.start_time.reset();
  Machine machine(config);
  const DateTime t = machine.LocalDateTime();
  EXPECT_GE(t.year, 2024);
  // The date and time carry whole seconds, while a second is worth about 18.2 ticks. The tolerance
  // of 19 covers the dropped fraction.
  const double expected = (t.hour * 3600 + t.minute * 60 + t.second) * double{kTicksPerDay} / 86400;
  EXPECT_NEAR(machine.BiosTicks(), expected, 19);
}

}  // namespace
}  // namespace vpc::testing
