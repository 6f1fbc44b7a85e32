// SPDX-License-Identifier: GPL-2.0-or-later
// In a page the screen is the page's canvas, never a window of the host's.
#include <string>

#include "platform/host/display.h"

namespace vpc::host {

bool DisplayAvailable() {
  return false;
}

std::string DisplayTried() {
  return "in a web page";
}

// A page has one thread: its canvas is drawn from it.
bool WindowsStayWithTheirThread() {
  return true;
}

}  // namespace vpc::host
