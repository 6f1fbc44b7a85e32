// SPDX-License-Identifier: GPL-2.0-or-later
// What a failed host call's error means, in the few kinds that the DOS
// services tell apart; the host's own codes stay inside the host layer.
#pragma once

#include <system_error>

namespace vpc::host {

enum class ErrorKind {
  NotFound,
  NotAFolder,  // a part of the path is a file
  TooManyOpen,
  NameTooLong,
  DiskFull,
  OutOfMemory,
  Other,  // refused, read-only, a folder where a file was meant, exists, ...
};

// The kind of `ec`, an error of the host's own calls or of std::filesystem.
ErrorKind KindOf(const std::error_code& ec);

// The kind of a C runtime's errno value, which both hosts' sides share.
ErrorKind KindOfErrno(int value);

}  // namespace vpc::host
