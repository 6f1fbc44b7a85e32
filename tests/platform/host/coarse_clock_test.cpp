// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/coarse_clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/host/sleep.h"

namespace vpc::host {
namespace {

using std::chrono::milliseconds;

// In milliseconds, as the steady clock goes: a clock in other units, or one
// that stands still, is off by a factor of a thousand or more.
TEST(CoarseClockTest, KeepsPaceWithTheSteadyClockToItsTick) {
  const milliseconds before = CoarseTime();
  SleepUntil(std::chrono::steady_clock::now() + milliseconds(60));
  const milliseconds passed = CoarseTime() - before;
  EXPECT_GE(passed, milliseconds(40));  // less a tick of up to 16 ms, and some
  EXPECT_LT(passed, milliseconds(10'000));
}

}  // namespace
}  // namespace vpc::host
