// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>
#include <winternl.h>

#include <cerrno>

#include "platform/host/windows_error.h"

namespace vpc::host {
namespace {

// Turns Windows failures into errno values through one table. An NTSTATUS first becomes a Win32
// code, so both kinds of failure meet in the same switch. Several codes may share an errno, so the
// original code can't be had back from the result.
int ErrnoOf(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case ERROR_COMMITMENT_LIMIT:
      return ENOMEM;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
      return ENOEXEC;
    // Even ERROR_SUCCESS ends here, so only the code of a call that failed may be passed in.
    default:  // access denied, a sharing or lock violation, ...
      return EACCES;
  }
}

}  // namespace

std::error_code FromWin32Error(unsigned long code) {
  // The generic category makes the number an errno; the system category on Windows would read it
  // as a Win32 code.
  return {ErrnoOf(code), std::generic_category()};
}

std::error_code LastWin32Error() {
  // Any Windows call in between may replace the thread's last error, so this must come straight
  // after the failed one.
  return FromWin32Error(GetLastError());
}

std::error_code FromNtStatus(long status) {
  return FromWin32Error(RtlNtStatusToDosError(status));
}

}  // namespace vpc::host
