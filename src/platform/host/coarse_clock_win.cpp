// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include "platform/host/coarse_clock.h"

namespace vpc::host {

// The system's tick count, 10 to 16 ms apart.
std::chrono::milliseconds CoarseTime() {
  return std::chrono::milliseconds(GetTickCount64());
}

}  // namespace vpc::host
