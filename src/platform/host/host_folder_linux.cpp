// SPDX-License-Identifier: GPL-2.0-or-later
// What of host_folder.h Linux alone has: a handle that only names a file
// (O_PATH), and the names /proc gives to open handles.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/host/host_folder.h"

namespace vpc::host {
namespace {

std::error_code LastError() {
  return {errno, std::system_category()};
}

}  // namespace

std::error_code Folder::OpenProgram(const std::string& name, Handle& out) const {
  Handle handle(::openat(handle_.get(), name.c_str(), O_PATH | O_NOFOLLOW));
  if (!handle.valid()) return LastError();
  struct stat st {};
  if (::fstat(handle.get(), &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::permission_denied);
  out = std::move(handle);
  return {};
}

std::optional<std::filesystem::path> HandlePath(const Handle& handle) {
  if (!handle.valid()) return std::nullopt;
  const std::filesystem::path path = "/proc/self/fd/" + std::to_string(handle.get());
  struct stat by_path {};
  struct stat by_handle {};
  if (::stat(path.c_str(), &by_path) != 0 || ::fstat(handle.get(), &by_handle) != 0 ||
      by_path.st_dev != by_handle.st_dev || by_path.st_ino != by_handle.st_ino) {
    return std::nullopt;
  }
  return path;
}

}  // namespace vpc::host
