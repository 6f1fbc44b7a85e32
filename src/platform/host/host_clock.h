// The host's clocks as other processes see them: a monotonic one that a
// watcher can read too, and the local wall-clock time of day.
#pragma once

#include <cstdint>

namespace vpc::host {

// Microseconds of the host's monotonic clock (CLOCK_MONOTONIC on POSIX),
// the same for every process on the host.
int64_t MonotonicMicroseconds();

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

}  // namespace vpc::host
