// SPDX-License-Identifier: GPL-2.0-or-later
// The process's environment as the POSIX side of the host layer reads it.
#pragma once

#include <string>
#include <string_view>

namespace vpc::host {

// The value of the environment variable `name`; empty when it is unset.
std::string EnvironmentVariable(std::string_view name);

}  // namespace vpc::host
