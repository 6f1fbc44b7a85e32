// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <memory>
#include <thread>
#include <type_traits>

#include "platform/host/sleep.h"

namespace vpc::host {
namespace {

// Windows 10 1803's flag, which MinGW-w64's headers do not name yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;

struct CloseHandleOf {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Timer = std::unique_ptr<std::remove_pointer_t<HANDLE>, CloseHandleOf>;

// A plain Sleep wakes on the system's timer tick, 15.6 ms by default; a
// high-resolution waitable timer wakes within a millisecond. One for each
// sleeping thread, made on its first sleep; nullptr where the host has no
// such timer.
HANDLE ThreadTimer() {
  thread_local const Timer timer(
      CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS));
  return timer.get();
}

}  // namespace

void SleepUntil(std::chrono::steady_clock::time_point instant) {
  const auto left = instant - std::chrono::steady_clock::now();
  if (left <= left.zero()) return;
  HANDLE timer = ThreadTimer();
  // Negative: relative, in 100-nanosecond steps.
  LARGE_INTEGER due{};
  due.QuadPart = -std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100;
  if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitForSingleObject(timer, INFINITE);
  } else {
    std::this_thread::sleep_until(instant);
  }
}

}  // namespace vpc::host
