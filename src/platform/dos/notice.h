// SPDX-License-Identifier: GPL-2.0-or-later
// What the virtual PC has to tell the user while a run goes on, such as why a
// program did not start. The platform never prints: the program that owns the
// machine gets each notice and says it in its own way.
#pragma once

#include <functional>
#include <string>

namespace vpc {

// One line, without the program's name and without the line end.
using Notice = std::function<void(const std::string& line)>;

}  // namespace vpc
