// SPDX-License-Identifier: GPL-2.0-or-later
// The host's wall-clock time of day in its own time zone.
#pragma once

#include <cstdint>

namespace vpc::host {

// A local date and time as the host's time zone gives it.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;  // 0..60: a leap second is 60
};

LocalTime LocalTimeNow();

// The host's wall clock in nanoseconds since 1970, the clock its files'
// modification times are taken from.
int64_t WallClockNanoseconds();

}  // namespace vpc::host
