// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/x11_errors.h"

namespace frontend {

// Windows has no X server, and SDL's Windows video driver has no such
// second connection: nothing to ignore.
void IgnoreMessagesToWindowsThatAreGone() {}

}  // namespace frontend
