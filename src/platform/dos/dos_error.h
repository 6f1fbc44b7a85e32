// SPDX-License-Identifier: GPL-2.0-or-later
// The errors of the DOS services, and what a host failure means as one.
#pragma once

#include <cstdint>
#include <system_error>

namespace vpc {

// DOS error codes, as INT 21h returns them in AX; DiskFull and
// InvalidFilename are the runtime's codes for failures DOS reports otherwise.
enum class DosError : uint16_t {
  None = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  InvalidHandle = 6,
  InsufficientMemory = 8,
  InvalidDrive = 15,
  CurrentDirectory = 16,  // removing the current folder
  NoMoreFiles = 18,
  WriteFault = 29,
  ReadFault = 30,
  DiskFull = 101,
  InvalidFilename = 123,
};

// The DOS error for a failed host call; `not_found` is what a missing entry
// means to the service that asked.
DosError FromHostError(const std::error_code& ec, DosError not_found);

}  // namespace vpc
