// SPDX-License-Identifier: GPL-2.0-or-later
#include <time.h>

#include "platform/host/coarse_clock.h"

namespace vpc::host {

// The kernel's last tick, read from the vDSO without the time stamp
// counter.
std::chrono::milliseconds CoarseTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::nanoseconds(now.tv_nsec));
}

}  // namespace vpc::host
