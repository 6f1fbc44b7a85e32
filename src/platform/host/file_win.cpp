// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/host/file.h"
#include "platform/host/native_open_win.h"
#include "platform/host/windows_error.h"

namespace vpc::host {

// Carries out the file operations with Win32 calls on the handle in `handle_`. Read, Write and
// Seek work at the one position the host keeps for it, so their order matters, while Truncate
// leaves it alone. Read and Write loop until the count is met, and report the bytes moved even
// when a later round fails.
Entry File::Stat() const {
  return EntryOf(Native(handle_));
}

std::error_code File::Read(void* out, uint32_t count, uint32_t& got) {
  got = 0;
  auto* bytes = static_cast<uint8_t*>(out);
  while (got < count) {
    DWORD n = 0;
    if (ReadFile(Native(handle_), bytes + got, count - got, &n, nullptr) == 0) {
      return LastWin32Error();
    }
    // ReadFile reports the end of a file as success with no bytes, so this is a normal end with
    // `got` below `count`.
    if (n == 0) break;
    got += n;
  }
  return {};
}

std::error_code File::Write(const void* in, uint32_t count, uint32_t& written) {
  written = 0;
  const auto* bytes = static_cast<const uint8_t*>(in);
  while (written < count) {
    DWORD n = 0;
    if (WriteFile(Native(handle_), bytes + written, count - written, &n, nullptr) == 0) {
      return LastWin32Error();
    }
    written += n;
  }
  return {};
}

std::error_code File::Seek(uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (SetFilePointerEx(Native(handle_), to, nullptr, FILE_BEGIN) == 0) return LastWin32Error();
  return {};
}

// By the end-of-file record, which leaves the position where it is.
std::error_code File::Truncate(uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (SetFileInformationByHandle(Native(handle_), FileEndOfFileInfo, &end, sizeof end) == 0) {
    return LastWin32Error();
  }
  return {};
}

bool File::HasRoomFor(uint64_t bytes) const {
  // MAX_PATH is only a first guess; the loop below enlarges the buffer when the path is longer.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(Native(handle_), path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) return false;
    // On success the length leaves out the NUL and so is below the size; otherwise it is the size
    // needed, NUL included. A path of 300 characters first gives 301 against 260, then 300 against
    // 301.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);
  }
  // The folder of the file: the free space is asked for by a folder's path.
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return false;
  // Keeps the last backslash, so that a file in a drive's root leaves the root and not a bare
  // drive name.
  path.resize(slash + 1);
  ULARGE_INTEGER available{};
  // The first figure is what the calling user may use, so a quota counts.
  if (GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr) == 0) return false;
  return available.QuadPart >= bytes;
}

std::error_code File::Close() {
  if (!handle_.valid()) return std::make_error_code(std::errc::bad_file_descriptor);
  // The handle leaves `handle_` before the close, so a failed close is not repeated by the
  // destructor.
  if (CloseHandle(Native(handle_.Release())) == 0) return LastWin32Error();
  return {};
}

bool IsDiskFull(const std::error_code& error) {
  // True only for ENOSPC in the generic category; an error in the system category gives false
  // whatever its number.
  return error.category() == std::generic_category() && error.value() == ENOSPC;
}

}  // namespace vpc::host
