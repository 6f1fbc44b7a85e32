// SPDX-License-Identifier: GPL-2.0-or-later
// Windows' reasons of failure as the errno values that the rest of the
// program knows from Linux, so that a DOS service answers a failure with the
// same DOS error on either host.
#pragma once

#include <system_error>

namespace vpc::host {

// A Win32 error code (GetLastError's) as a generic error code.
std::error_code FromWin32Error(unsigned long code);
// GetLastError's code of the failed call, as FromWin32Error says.
std::error_code LastWin32Error();
// An NTSTATUS of a failed native call, as FromWin32Error says.
std::error_code FromNtStatus(long status);

}  // namespace vpc::host
