// SPDX-License-Identifier: GPL-2.0-or-later
#include <time.h>

#include "platform/host/local_time.h"

namespace vpc::host {

// Takes the local date and time from localtime_r and the nanosecond wall clock from
// CLOCK_REALTIME.
LocalTime LocalTimeNow() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  LocalTime result;
  // tm counts years from 1900 and months from 0: 124 and 0 are January 2024.
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  return result;
}

int64_t WallClockNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace vpc::host
