// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/host/host_file.h"
#include "platform/host/native_open_win.h"
#include "platform/host/windows_error.h"

namespace vpc::host {
namespace {

// The same words as on Linux for the same reasons.
std::string Reason(const std::error_code& error) {
  switch (error.value()) {
    case ENOENT:
      return "no such file";
    case EISDIR:
      return "a folder, not a file";
    default:
      return error.message();
  }
}

bool Failed(std::string& error) {
  error = Reason(LastWin32Error());
  return false;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& file, size_t max_bytes, std::string& contents,
                   std::string& error) {
  contents.clear();
  // With backup semantics a folder opens too, and is told apart below.
  const HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return Failed(error);
  const Handle in = Owned(opened);
  if (GetFileType(opened) == FILE_TYPE_DISK && EntryOf(opened).kind == Kind::Folder) {
    error = Reason(std::make_error_code(std::errc::is_a_directory));
    return false;
  }
  // A pipe tells no size: read in pieces until it ends or passes the limit.
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (ReadFile(opened, buffer, sizeof buffer, &got, nullptr) == 0) {
      if (GetLastError() == ERROR_BROKEN_PIPE) return true;  // the writer closed its end
      return Failed(error);
    }
    if (got == 0) return true;
    if (contents.size() + got > max_bytes) {
      error = "longer than " + std::to_string(max_bytes) + " bytes";
      contents.clear();
      return false;
    }
    contents.append(buffer, got);
  }
}

}  // namespace vpc::host
