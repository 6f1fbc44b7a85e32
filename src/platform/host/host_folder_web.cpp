// SPDX-License-Identifier: GPL-2.0-or-later
// The page's file system opens a program as any file (it has no handle that
// only names one), and has no path that names an open handle.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/host/host_folder.h"

namespace vpc::host {
namespace {

std::error_code LastError() {
  return {errno, std::system_category()};
}

}  // namespace

// Opened, so that what refuses a start on the page is the start itself and
// the player hears why.
std::error_code Folder::OpenProgram(const std::string& name, Handle& out) const {
  Handle handle(::openat(handle_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!handle.valid()) return LastError();
  struct stat st {};
  if (::fstat(handle.get(), &st) != 0) return LastError();
  if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::permission_denied);
  out = std::move(handle);
  return {};
}

std::optional<std::filesystem::path> HandlePath(const Handle&) {
  return std::nullopt;
}

}  // namespace vpc::host
