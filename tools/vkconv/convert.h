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
  // The file is in the target encoding already: it stays as it is, since a
  // second conversion would garble it.
  bool already = false;
};

// A leading byte order mark is dropped: it is no character of the text. A
// file that is no UTF-8 but reads as code page 866 text (more of its
// non-ASCII bytes break UTF-8 than make it, and no control byte but tab,
// line and page ends) is there already.
Conversion Utf8ToCp866File(std::string_view utf8);
// A file that reads as UTF-8 with characters beyond ASCII is there already;
// one with control bytes (but tab, line and page ends) is no text, and is
// refused.
Conversion Cp866ToUtf8File(std::string_view cp866);

}  // namespace vkconv
