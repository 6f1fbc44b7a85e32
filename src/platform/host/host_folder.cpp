// SPDX-License-Identifier: GPL-2.0-or-later
// What both hosts' folders share: the walk from the root that follows no
// link, one name at a time.
#include "platform/host/host_folder.h"

#include <system_error>
#include <utility>

namespace vpc::host {

std::error_code Folder::OpenWithoutLinks(const std::filesystem::path& path, Folder& out) {
  if (!path.is_absolute()) return std::make_error_code(std::errc::invalid_argument);
  Folder folder;
  if (const std::error_code e = Open(path.root_path(), folder)) return e;
  for (const auto& part : path.relative_path()) {
    const std::string name = NameOf(part);
    if (name.empty() || name == ".") continue;
    if (name == "..") return std::make_error_code(std::errc::permission_denied);
    Folder next;
    if (const std::error_code e = folder.OpenFolder(name, next)) return e;
    folder = std::move(next);
  }
  out = std::move(folder);
  return {};
}

}  // namespace vpc::host
