// SPDX-License-Identifier: GPL-2.0-or-later
#include <filesystem>

#include "platform/host/loaded_module.h"

namespace vpc::host {

// A page's program is no file.
std::filesystem::path RunningProgramFile() {
  return {};
}

}  // namespace vpc::host
