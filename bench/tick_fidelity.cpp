// The BIOS tick on the real clock, as a program that polls it sees it: the
// machine sleeps between ticks (the idle rule), so what matters is how late
// it wakes. Polls the tick count the way the launcher does, notes the host
// time of every change, and times the script's "wait 1" (19 ticks).
//
//   tick_fidelity TICKS WAITS
//
// Prints "NAME<TAB>VALUE" lines for bench/run.sh.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/realmode.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "script/script.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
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
  std::vector<Clock::time_point> seen;
  std::vector<double> late_ms;
  uint32_t last = BiosTickCount();
  while (static_cast<int>(seen.size()) < ticks) {
    const uint32_t now = BiosTickCount();
    if (now == last) continue;
    last = now;
    const Clock::time_point when = Clock::now();
    const uint64_t tick = machine.clock().ElapsedTicks();
    seen.push_back(when);
    late_ms.push_back(Ms(when - machine.clock().HostInstant(machine.clock().TickStart(tick))));
  }
  const double polling_cpu = CpuSeconds() - cpu_before;
  const double polling_wall = std::chrono::duration<double>(Clock::now() - polling_start).count();

  double worst_period = 0;
  for (size_t i = 1; i < seen.size(); ++i)
    worst_period = std::max(worst_period, Ms(seen[i] - seen[i - 1]));
  const double mean_period = Ms(seen.back() - seen.front()) / static_cast<double>(seen.size() - 1);
  double mean_late = 0;
  for (const double late : late_ms)
    mean_late += late;
  mean_late /= static_cast<double>(late_ms.size());

  // "wait 1", each begun just after a tick as a script's first wait is not
  // (a script starts mid-tick and its first tick is shorter).
  std::vector<double> wait_ms;
  for (int i = 0; i < waits; ++i) {
    Wait1Tick();
    const Clock::time_point start = Clock::now();
    WaitSec(1.0f);
    wait_ms.push_back(Ms(Clock::now() - start));
  }
  double mean_wait = 0;
  for (const double ms : wait_ms)
    mean_wait += ms;
  mean_wait /= static_cast<double>(wait_ms.size());

  std::printf("ticks\t%zu\n", seen.size());
  std::printf("mean_period_ms\t%.4f\n", mean_period);
  std::printf("worst_period_ms\t%.3f\n", worst_period);
  std::printf("mean_late_ms\t%.3f\n", mean_late);
  std::printf("worst_late_ms\t%.3f\n", *std::max_element(late_ms.begin(), late_ms.end()));
  std::printf("wait1_ms\t%.2f\n", mean_wait);
  std::printf("wait1_ticks_ms\t%.2f\n", 19 * vpc::kTickNanoseconds / 1e6);
  std::printf("polling_cpu_percent\t%.3f\n", 100.0 * polling_cpu / polling_wall);
  vpc::Machine::SetCurrent(nullptr);
  return 0;
}
