// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos_text.h"

#include <optional>
#include <stdexcept>

#include "platform/board/cp866.h"

namespace mkdemo {

std::vector<uint8_t> ToDosText(std::string_view utf8, std::string_view source_name) {
  std::vector<uint8_t> out;
  int number = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(at, end - at);
    // Steps over the line feed. After a last line without one, this lies past the end and stops
    // the loop; a final line feed adds no blank line.
    at = end + 1;
    ++number;
    // Lets a source with CR LF ends through without doubling the CR.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto fail = [&](const std::string& what) {
      throw std::runtime_error(std::string(source_name) + ":" + std::to_string(number) + ": " +
                               what);
    };
    // Must come before the test of the last character: fail throws, so back() is not called on an
    // empty line.
    if (line.empty()) fail("blank line (the word reader would read an empty word)");
    if (line.find('\t') != std::string_view::npos) fail("tab (it would become part of a word)");
    if (line.back() == ' ') fail("blank at the end of the line (an empty word)");
    const std::optional<std::string> cp866 = vpc::Utf8ToCp866(line);
    if (!cp866) fail("not UTF-8, or a character outside code page 866");
    out.insert(out.end(), cp866->begin(), cp866->end());
    out.push_back('\r');
    out.push_back('\n');
  }
  return out;
}

}  // namespace mkdemo
