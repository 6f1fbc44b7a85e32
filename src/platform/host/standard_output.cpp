// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>

namespace vpc::host {

bool WriteStandardOutput(std::string_view text, std::string& error) {
  // An earlier failed write leaves its mark on the streams but no reason
  // that can be trusted by now; writing on gives a fresh one.
  const bool failed_before = !std::cout || std::ferror(stdout) != 0;
  std::cout.flush();
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0 && std::cout;
  if (written && !failed_before) return true;
  if (!written && errno != 0) {
    error = std::generic_category().message(errno);
  } else {
    error = failed_before ? "an earlier write failed" : "a write failed";
  }
  return false;
}

}  // namespace vpc::host
