// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/coarse_clock.h"

namespace vpc::host {

// A page has no coarser clock than its own.
std::chrono::milliseconds CoarseTime() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace vpc::host
