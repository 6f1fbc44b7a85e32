// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/environment_posix.h"

#include <cstdlib>

namespace vpc::host {

// Copies the name first, because getenv needs a terminating NUL that a string_view may lack.
std::string EnvironmentVariable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

}  // namespace vpc::host
