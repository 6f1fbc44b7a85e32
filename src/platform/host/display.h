// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the host has a display that a window can open on, and how
// messages name the one a window would open on.
#pragma once

#include <string>

namespace vpc::host {

bool DisplayAvailable();

// "on DISPLAY=:0", "with neither DISPLAY nor WAYLAND_DISPLAY set", ...
std::string DisplayTried();

// Whether a window's events reach only the thread that made it (Windows),
// so that it cannot be opened on a helper thread.
bool WindowsStayWithTheirThread();

}  // namespace vpc::host
