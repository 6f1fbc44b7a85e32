// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include "platform/host/error_kind.h"

namespace vpc::host {
namespace {

// Win32's own codes, as GetLastError gives them.
ErrorKind KindOfWin32(int value) {
  // The error_code holds an int, while the Win32 constants are DWORDs.
  switch (static_cast<DWORD>(value)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // A drive or network path that does not exist counts as a missing file.
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ErrorKind::NotFound;
    case ERROR_DIRECTORY:
      return ErrorKind::NotAFolder;
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrorKind::TooManyOpen;
    case ERROR_FILENAME_EXCED_RANGE:
    // Despite its name, this is one of Win32's codes for a file name that is too long.
    case ERROR_BUFFER_OVERFLOW:
      return ErrorKind::NameTooLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrorKind::DiskFull;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ErrorKind::OutOfMemory;
    default:  // access denied, sharing violation, exists, not empty, ...
      return ErrorKind::Other;
  }
}

}  // namespace

// The category must be looked at before the number, since the two sets overlap: 4 is
// ERROR_TOO_MANY_OPEN_FILES in Win32 but EINTR as an errno.
ErrorKind KindOf(const std::error_code& ec) {
  if (ec.category() == std::generic_category()) return KindOfErrno(ec.value());
  if (ec.category() == std::system_category()) return KindOfWin32(ec.value());
  return ErrorKind::Other;
}

}  // namespace vpc::host
