// SPDX-License-Identifier: GPL-2.0-or-later
#include <thread>

#include "platform/host/sleep.h"

namespace vpc::host {

// The C++ library sleeps with clock_nanosleep, precise to the scheduler.
void SleepUntil(std::chrono::steady_clock::time_point instant) {
  std::this_thread::sleep_until(instant);
}

}  // namespace vpc::host
