// SPDX-License-Identifier: GPL-2.0-or-later
// A monotonic clock read for a few nanoseconds, precise to a few
// milliseconds (the system's timer tick): for code that asks the time on
// every one of hundreds of thousands of calls only to act every few tens of
// milliseconds, where the precise clock's read would be a noticeable part of
// each call.
#pragma once

#include <chrono>

namespace vpc::host {

// Milliseconds since an arbitrary start, never going back.
std::chrono::milliseconds CoarseTime();

}  // namespace vpc::host
