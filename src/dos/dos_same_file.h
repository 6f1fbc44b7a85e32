// SPDX-License-Identifier: GPL-2.0-or-later
// Whether two DOS names reach one and the same file, however they are
// written (case, "." and "..", another drive mapped onto the same folder,
// links on the host).
#pragma once

#include <string_view>

// False when either name names no existing file.
bool DosSameFile(std::string_view a, std::string_view b);
