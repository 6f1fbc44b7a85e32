// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/error_kind.h"

#include <cerrno>

namespace vpc::host {

ErrorKind KindOfErrno(int value) {
  switch (value) {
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
// A quota is a full disk to the one who meets it; not every C runtime has it.
#ifdef EDQUOT
    case EDQUOT:
#endif
      return ErrorKind::DiskFull;
    case ENOMEM:
      return ErrorKind::OutOfMemory;
    default:  // EACCES, EPERM, EROFS, EISDIR, ELOOP, EEXIST, ENOTEMPTY, ...
      return ErrorKind::Other;
  }
}

}  // namespace vpc::host
