// SPDX-License-Identifier: GPL-2.0-or-later
// The two commands of vkfont. Each builds a virtual PC whose drives are the
// folders of its files, runs the launcher's font code on it, and returns the
// exit code, having said on standard error what went wrong.
#pragma once

#include <string>

#include "options.h"

namespace vkfont {

int RunCut(const Options& options);
int RunSample(const Options& options);
// 0 once `text` (and the output before it) has reached standard output,
// else the failure exit code, having said why.
int Delivered(const std::string& text);

}  // namespace vkfont
