#include <cerrno>

#include "platform/host/error_kind.h"

namespace vpc::host {

ErrorKind KindOf(const std::error_code& ec) {
  if (ec.category() != std::system_category() && ec.category() != std::generic_category()) {
    return ErrorKind::Other;
  }
  switch (ec.value()) {
    case ENOENT:
      return ErrorKind::NotFound;
    case ENOTDIR:
      return ErrorKind::NotAFolder;
    case EMFILE:
    case ENFILE:
      return ErrorKind::TooManyOpen;
    case ENAMETOOLONG:
      return ErrorKind::NameTooLong;
    case ENOSPC:
    case EDQUOT:
      return ErrorKind::DiskFull;
    case ENOMEM:
      return ErrorKind::OutOfMemory;
    default:  // EACCES, EPERM, EROFS, EISDIR, ELOOP, EEXIST, ENOTEMPTY, ...
      return ErrorKind::Other;
  }
}

}  // namespace vpc::host
