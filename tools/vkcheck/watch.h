// SPDX-License-Identifier: GPL-2.0-or-later
// vkcheck --watch: checks the folder, then again each time a file below it
// changes, until it is interrupted. Each round's report ends with a line
// "-- N findings" (or "-- could not check"), so that a reader sees where the
// next one begins.
#pragma once

#include "checker.h"

namespace vkcheck {

// Returns only when a report cannot be written, with the exit code for it.
int WatchFolder(const CheckOptions& options);

}  // namespace vkcheck
