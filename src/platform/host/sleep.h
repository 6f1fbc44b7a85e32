// SPDX-License-Identifier: GPL-2.0-or-later
// Sleeping until an instant of the steady clock, as precisely as the host
// allows: the real clock's ticks are 55 ms apart and a late wake-up shows.
#pragma once

#include <chrono>

namespace vpc::host {

void SleepUntil(std::chrono::steady_clock::time_point instant);

}  // namespace vpc::host
