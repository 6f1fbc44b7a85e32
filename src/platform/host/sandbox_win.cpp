// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/sandbox.h"

namespace vpc::host {

bool CanStartPrograms(std::string& why) {
  why.clear();
  return true;
}

// The job object and the restricted token (process_win.cpp) are there on
// every Windows version this program runs on.
bool CanSandbox(std::string& why) {
  why.clear();
  return true;
}

}  // namespace vpc::host
