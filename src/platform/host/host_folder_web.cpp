// SPDX-License-Identifier: GPL-2.0-or-later
// A page starts no program, and its file system has no path that names an
// open handle.
#include <system_error>

#include "platform/host/host_folder.h"

namespace vpc::host {

// Refused as another host refuses to start a folder: DOS hears "access
// denied".
std::error_code Folder::OpenProgram(const std::string&, Handle&) const {
  return std::make_error_code(std::errc::permission_denied);
}

std::optional<std::filesystem::path> HandlePath(const Handle&) {
  return std::nullopt;
}

}  // namespace vpc::host
