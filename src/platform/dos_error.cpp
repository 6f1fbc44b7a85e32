/*
 * Translates a host error into the code a DOS program expects. The caller chooses the answer for a
 * missing entry.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace vpc {

DosError FromHostError(const std::error_code& ec, DosError not_found) {
  // Outside these two categories the number is not an errno value, so the switch could misread it.
  if (ec.category() != std::system_category() && ec.category() != std::generic_category()) {
    return DosError::AccessDenied;
  }
  switch (ec.value()) {
    case ENOENT:
      return not_found;
    case ENOTDIR:
      return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
      return DosError::TooManyOpenFiles;
    case ENAMETOOLONG:
      return DosError::InvalidFilename;
    case ENOSPC:
    case EDQUOT:
      return DosError::DiskFull;
    case ENOMEM:
      return DosError::InsufficientMemory;
    default:  // EACCES, EPERM, EROFS, EISDIR, ELOOP, EEXIST, ENOTEMPTY, ...
      return DosError::AccessDenied;
  }
}

}  // namespace vpc
