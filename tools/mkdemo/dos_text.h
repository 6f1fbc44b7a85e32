// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's text files are written in UTF-8 with LF line ends and become
// what the launcher reads: CP866 bytes with CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mkdemo {

// Converts a source text. Throws std::runtime_error naming `source_name` and
// the line for what the word reader would misread: a tab (part of a word), a
// blank at the end of a line or a blank line (each an empty word, which ends
// a script), and characters outside code page 866.
std::vector<uint8_t> ToDosText(std::string_view utf8, std::string_view source_name);

}  // namespace mkdemo
