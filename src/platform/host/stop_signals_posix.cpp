// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/stop_signals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

namespace vpc::host {
namespace {

// Lock-free, so that the handler may store into it.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void RecordStopSignal(int signal) {
  // The first stays: a second on its heels must not change the exit code.
  int none = 0;
  g_received.compare_exchange_strong(none, signal);
}

}  // namespace

void HandleStopSignals() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted host calls go on: the machine looks at the signal at its
    // own safe points, never in the middle of a host call.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

int TakeStopSignal() {
  return g_received.exchange(0);
}

}  // namespace vpc::host
