// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <atomic>

#include "platform/host/stop_signals.h"

namespace vpc::host {
namespace {

std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

// A console's requests by the numbers of the signals they stand for on
// other hosts, so that a run ends with the same exit code: Ctrl+C is an
// interrupt, Ctrl+Break a quit, a closed console or an ending session a
// hang-up.
int SignalFor(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return 2;
    case CTRL_BREAK_EVENT:
      return 3;
    default:  // CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT
      return 1;
  }
}

BOOL WINAPI RecordStopRequest(DWORD event) {
  // The first stays: a second on its heels must not change the exit code.
  int none = 0;
  g_received.compare_exchange_strong(none, SignalFor(event));
  return TRUE;
}

}  // namespace

// Windows has no way to ask whether the starter ignored Ctrl+C; a process
// started so gets no Ctrl+C event in the first place.
void HandleStopSignals() {
  SetConsoleCtrlHandler(RecordStopRequest, TRUE);
}

int TakeStopSignal() {
  return g_received.exchange(0);
}

}  // namespace vpc::host
