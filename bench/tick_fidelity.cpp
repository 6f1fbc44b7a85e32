// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS tick on the real clock, as a program that polls it sees it: the
// machine sleeps between ticks (the idle rule), so what matters is how late
// it wakes. Polls the tick count the way the launcher does, notes the host
// time of every change, and times the script's "wait 1" (19 ticks). Periods
// and waits are timed on CLOCK_MONOTONIC_RAW, which no time adjustment
// slews, rather than on the steady clock the machine makes its ticks with:
// their mean could miss.
//
//   tick_fidelity TICKS WAITS
//
// Prints "NAME<TAB>VALUE" lines for bench/run.sh.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/realmode.h"
#include "platform/bios/clock.h"
#include "platform/machine/machine.h"
#include "script/script.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds on the clock that no time adjustment slews.
double RawMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// "NAME_min_ms", "NAME_median_ms" and "NAME_max_ms" of `values`.
void PrintSpread(const char* name, std::vector<double> values, int decimals) {
  std::sort(values.begin(), values.end());
  std::printf("%s_min_ms\t%.*f\n%s_median_ms\t%.*f\n%s_max_ms\t%.*f\n", name, decimals,
              values.front(), name, decimals, values[values.size() / 2], name, decimals,
              values.back());
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::atoi(argv[1]) : 100;
  const int waits = argc > 2 ? std::atoi(argv[2]) : 3;
  if (ticks < 2 || waits < 1) {
    std::fprintf(stderr, "usage: tick_fidelity TICKS WAITS (TICKS >= 2, WAITS >= 1)\n");
    return 2;
  }

  const std::filesystem::path drive = std::filesystem::temp_directory_path();
  vpc::MachineConfig config;
  config.drives['C'] = drive;
  config.clock = vpc::ClockKind::Real;
  vpc::Machine machine(config);
  vpc::Machine::SetCurrent(&machine);
  StartRealModeServices();

  // Tick periods and wake-up lateness: from the first change on, so that
  // every period measured is a whole one.
  const double cpu_before = CpuSeconds();
  const Clock::time_point polling_start = Clock::now();
  std::vector<double> seen_ms;  // raw clock
  std::vector<double> late_ms;
  uint32_t last = BiosTickCount();
  while (static_cast<int>(seen_ms.size()) < ticks) {
    const uint32_t now = BiosTickCount();
    if (now == last) continue;
    last = now;
    seen_ms.push_back(RawMs());
    const Clock::time_point when = Clock::now();
    const uint64_t tick = machine.clock().ElapsedTicks();
    late_ms.push_back(Ms(when - machine.clock().HostInstant(machine.clock().TickStart(tick))));
  }
  const double polling_cpu = CpuSeconds() - cpu_before;
  const double polling_wall = std::chrono::duration<double>(Clock::now() - polling_start).count();

  std::vector<double> period_ms;
  for (size_t i = 1; i < seen_ms.size(); ++i)
    period_ms.push_back(seen_ms[i] - seen_ms[i - 1]);
  const double mean_period =
      (seen_ms.back() - seen_ms.front()) / static_cast<double>(seen_ms.size() - 1);

  // "wait 1", each begun just after a tick as a script's first wait is not
  // (a script starts mid-tick and its first tick is shorter).
  std::vector<double> wait_ms;
  for (int i = 0; i < waits; ++i) {
    Wait1Tick();
    const double start = RawMs();
    WaitSec(1.0f);
    wait_ms.push_back(RawMs() - start);
  }

  std::printf("ticks\t%zu\n", seen_ms.size());
  std::printf("mean_period_ms\t%.4f\n", mean_period);
  PrintSpread("period", period_ms, 3);
  PrintSpread("late", late_ms, 3);
  PrintSpread("wait1", wait_ms, 2);
  std::printf("wait1_ticks_ms\t%.2f\n", 19 * vpc::kTickNanoseconds / 1e6);
  std::printf("polling_cpu_percent\t%.3f\n", 100.0 * polling_cpu / polling_wall);
  vpc::Machine::SetCurrent(nullptr);
  return 0;
}
