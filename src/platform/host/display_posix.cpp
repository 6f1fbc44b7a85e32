// SPDX-License-Identifier: GPL-2.0-or-later
#include <stdlib.h>

#include <string>

#include "platform/host/display.h"

namespace vpc::host {
namespace {

std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// An X or Wayland display is named in the environment.
bool DisplayAvailable() {
  return !Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty();
}

std::string DisplayTried() {
  if (const std::string x11 = Variable("DISPLAY"); !x11.empty()) return "on DISPLAY=" + x11;
  if (const std::string wayland = Variable("WAYLAND_DISPLAY"); !wayland.empty())
    return "on WAYLAND_DISPLAY=" + wayland;
  return "with neither DISPLAY nor WAYLAND_DISPLAY set";
}

// An X or Wayland connection serves every thread that uses it.
bool WindowsStayWithTheirThread() {
  return false;
}

}  // namespace vpc::host
