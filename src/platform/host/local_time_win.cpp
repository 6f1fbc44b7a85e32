// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include "platform/host/local_time.h"

namespace vpc::host {

// Takes the local date and time from GetLocalTime, whose fields need no shifting, and the wall
// clock from the precise UTC file time.
LocalTime LocalTimeNow() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  LocalTime result;
  result.year = local.wYear;
  result.month = local.wMonth;
  result.day = local.wDay;
  result.hour = local.wHour;
  result.minute = local.wMinute;
  result.second = local.wSecond;
  return result;
}

int64_t WallClockNanoseconds() {
  // Windows counts 100-nanosecond steps since 1601.
  constexpr int64_t kSteps1601To1970 = 116'444'736'000'000'000;
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const int64_t steps =
      static_cast<int64_t>((static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  // Shifted to 1970 before scaling: some 1.3e17 steps since 1601, times 100, would overflow
  // int64_t.
  return (steps - kSteps1601To1970) * 100;
}

}  // namespace vpc::host
