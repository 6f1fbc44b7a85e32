// SPDX-License-Identifier: GPL-2.0-or-later
// What of loaded_module.h Linux alone has: the running program's file as
// /proc names it.
#include <filesystem>
#include <system_error>

#include "platform/host/loaded_module.h"

namespace vpc::host {

std::filesystem::path RunningProgramFile() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : program;
}

}  // namespace vpc::host
