// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_error.h"

#include "platform/host/error_kind.h"

namespace vpc {

// Translates a host error through its host::KindOf kind. Only a missing entry depends on the
// caller, which supplies the code for it; a kind with no closer DOS code ends as AccessDenied, so
// a failure never comes back as None by default.
DosError FromHostError(const std::error_code& ec, DosError not_found) {
  switch (host::KindOf(ec)) {
    case host::ErrorKind::NotFound:
      return not_found;
    case host::ErrorKind::NotAFolder:
      return DosError::PathNotFound;
    case host::ErrorKind::TooManyOpen:
      return DosError::TooManyOpenFiles;
    case host::ErrorKind::NameTooLong:
      return DosError::InvalidFilename;
    case host::ErrorKind::DiskFull:
      return DosError::DiskFull;
    case host::ErrorKind::OutOfMemory:
      return DosError::InsufficientMemory;
    case host::ErrorKind::Other:
      break;
  }
  return DosError::AccessDenied;
}

}  // namespace vpc
