// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a text file that a person writes (an input script, a host
// configuration file): a UTF-8 byte order mark at the start is skipped, and a
// line ends with LF or CR LF, so that a file from any editor reads the same.
#pragma once

#include <string_view>

namespace frontend {

// Calls `each(line_number, line)` for every line, numbered from 1, without
// its line end.
template <typename Each>
void ForEachTextLine(std::string_view text, Each&& each) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    each(line_number, line);
  }
}

}  // namespace frontend
