// SPDX-License-Identifier: GPL-2.0-or-later
// The two conversions of vkconv, from a file's bytes to its new bytes: UTF-8
// with any line ends to code page 866 with CR LF, and back to UTF-8 with LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vkconv {

// A character that cannot be converted, where an editor finds it: line and
// column (in characters) from 1.
struct Refusal {
  size_t line = 0;
  size_t column = 0;
  std::string message;
};

struct Conversion {
  std::string bytes;              // the converted file, when nothing is refused
  std::vector<Refusal> refusals;  // in file order
};

// A leading byte order mark is dropped: it is no character of the text.
Conversion Utf8ToCp866File(std::string_view utf8);
// A file that reads as UTF-8 with characters beyond ASCII is refused: it is
// most likely converted already, and a second conversion would garble it.
Conversion Cp866ToUtf8File(std::string_view cp866);

}  // namespace vkconv
