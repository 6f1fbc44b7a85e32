// SPDX-License-Identifier: GPL-2.0-or-later
// The one command line a Windows program is started with, made from the
// argument list that a program on Linux gets as it is: the C runtime of
// the started program splits it back into the same arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vpc::host {

// `argv` (argv[0] the program) joined into a command line that the
// Microsoft C runtime splits back into `argv`: an argument with a space, a
// tab or a quote, or an empty one, goes in quotes, with the backslashes
// before a quote and before the closing quote doubled and each quote of its
// own escaped. argv[0] is read by other rules (no escapes at all), so it is
// only put in quotes; nullopt when it holds a quote, or any argument a NUL,
// which no command line can carry.
std::optional<std::string> QuoteCommandLine(const std::vector<std::string>& argv);

}  // namespace vpc::host
