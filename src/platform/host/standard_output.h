// SPDX-License-Identifier: GPL-2.0-or-later
// The program's own replies on standard output (help texts, reports): they
// count as done only once they have reached it.
#pragma once

#include <string>
#include <string_view>

namespace vpc::host {

// Writes `text` to standard output after what std::cout has taken, and
// flushes both; false with `error` set to the reason when this text or
// anything written there before it did not get through.
bool WriteStandardOutput(std::string_view text, std::string& error);

}  // namespace vpc::host
