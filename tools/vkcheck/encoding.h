// SPDX-License-Identifier: GPL-2.0-or-later
// Text written in UTF-8 where the launcher reads code page 866: it draws
// each byte of a UTF-8 sequence as a character of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vkcheck {

struct Utf8Text {
  size_t offset = 0;  // of the first word with a UTF-8 sequence
  std::string word;   // that word's bytes
};

// The first word of UTF-8 text in `bytes`, when the whole of them is valid
// UTF-8 with at least one sequence of more than one byte and, read as
// CP866, at least half of their bytes above 7Fh are box-drawing characters
// (the lead bytes of two-byte sequences, the second half of Cyrillic's
// trailing bytes) rather than letters: CP866 text is letters.
std::optional<Utf8Text> FindUtf8Text(const std::string& bytes);

}  // namespace vkcheck
