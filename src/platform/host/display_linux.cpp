// SPDX-License-Identifier: GPL-2.0-or-later
#include <string>

#include "platform/host/display.h"
#include "platform/host/environment_posix.h"

namespace vpc::host {

// An X or Wayland display is named in the environment.
bool DisplayAvailable() {
  return !EnvironmentVariable("DISPLAY").empty() || !EnvironmentVariable("WAYLAND_DISPLAY").empty();
}

std::string DisplayTried() {
  if (const std::string x11 = EnvironmentVariable("DISPLAY"); !x11.empty())
    return "on DISPLAY=" + x11;
  if (const std::string wayland = EnvironmentVariable("WAYLAND_DISPLAY"); !wayland.empty())
    return "on WAYLAND_DISPLAY=" + wayland;
  return "with neither DISPLAY nor WAYLAND_DISPLAY set";
}

// An X or Wayland connection serves every thread that uses it.
bool WindowsStayWithTheirThread() {
  return false;
}

}  // namespace vpc::host
