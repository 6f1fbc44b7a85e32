// SPDX-License-Identifier: GPL-2.0-or-later
// Prints the OPTIONS section of vkstrt(6) in scdoc.
#include <cstdio>
#include <string>

#include "app/host_options.h"

int main() {
  const std::string text = app::ManPageOptions();
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
