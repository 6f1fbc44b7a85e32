// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/display.h"

namespace vpc::host {

// A Windows session has its desktop; whether a window opens there is the
// window's own question, answered when it opens.
bool DisplayAvailable() {
  return true;
}

std::string DisplayTried() {
  return "on the desktop";
}

// A window's messages queue up for the thread that made it.
bool WindowsStayWithTheirThread() {
  return true;
}

}  // namespace vpc::host
