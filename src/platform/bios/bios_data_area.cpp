// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/bios_data_area.h"

#include "platform/bios/clock.h"
#include "platform/host/local_time.h"

namespace vpc {

namespace {

// Converts between calendar dates, seconds and timer ticks for the DOS clock. Moving a date goes
// through a day number counted from 1970-01-01, so adding seconds needs no month or leap-year
// cases. The tick count is recomputed from a start value plus the total elapsed ticks, and only
// the number of days already seen is kept between calls.
constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), and its inverse.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years run from March here, so a leap day comes last and shifts no later month; January 1970
  // counts as month 10 of 1969.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Rounds down where C++ division truncates toward zero: -1 second gives day -1, which leaves 86399
// in the day, 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

uint32_t TicksAtTimeOfDay(const DateTime& time) {
  const int64_t seconds = time.hour * 3600 + time.minute * 60 + time.second;
  // Multiplying before dividing keeps the precision, and needs 64 bits: noon gives 43200 * 1573040
  // / 86400 = 786520.
  return static_cast<uint32_t>(seconds * kTicksPerDay / kSecondsPerDay);
}

DateTime AddSeconds(const DateTime& start, int64_t seconds) {
  const int64_t start_seconds = DaysFromCivil(start.year, start.month, start.day) * kSecondsPerDay +
                                start.hour * 3600 + start.minute * 60 + start.second;
  const int64_t total = start_seconds + seconds;
  const int64_t days = FloorDiv(total, kSecondsPerDay);
  const int64_t in_day = total - days * kSecondsPerDay;
  DateTime result;
  CivilFromDays(days, result.year, result.month, result.day);
  result.hour = static_cast<int>(in_day / 3600);
  result.minute = static_cast<int>(in_day / 60 % 60);
  result.second = static_cast<int>(in_day % 60);
  return result;
}

DateTime HostLocalDateTime() {
  const host::LocalTime local = host::LocalTimeNow();
  DateTime result;
  result.year = local.year;
  result.month = local.month;
  result.day = local.day;
  result.hour = local.hour;
  result.minute = local.minute;
  // A leap second shows as :59, since DOS has no :60.
  result.second = local.second > 59 ? 59 : local.second;
  return result;
}

BiosTickCount::State BiosTickCount::Update(uint64_t elapsed_ticks) {
  const uint64_t total = start_ticks_ + elapsed_ticks;
  const uint64_t days = total / kTicksPerDay;
  State state;
  state.count = static_cast<uint32_t>(total % kTicksPerDay);
  // Start 1573000 plus 50 elapsed ticks gives count 10 and sets the flag; several midnights
  // between two calls still set it once.
  state.midnight_passed = days > days_seen_;
  days_seen_ = days;
  return state;
}

}  // namespace vpc
