// The two commands of vkfont. Each builds a virtual PC whose drives are the
// folders of its files, runs the launcher's font code on it, and returns the
// exit code, having said on standard error what went wrong.
#pragma once

#include "options.h"

namespace vkfont {

int RunCut(const Options& options);
int RunSample(const Options& options);

}  // namespace vkfont
