// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/error_kind.h"

namespace vpc::host {

// Treats system and generic errors alike, as both carry errno values on POSIX; other categories
// become Other.
ErrorKind KindOf(const std::error_code& ec) {
  if (ec.category() != std::system_category() && ec.category() != std::generic_category()) {
    return ErrorKind::Other;
  }
  return KindOfErrno(ec.value());
}

}  // namespace vpc::host
