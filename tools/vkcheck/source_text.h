// SPDX-License-Identifier: GPL-2.0-or-later
// A text file's bytes as the launcher's reads see them, and where in it the
// reads' words lie: the readers tell only how far a read went.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vkcheck {

struct TextPlace {
  uint32_t line = 0;    // from 1
  uint32_t column = 0;  // byte of the line, from 1
};

class SourceText {
 public:
  explicit SourceText(std::string bytes);

  const std::string& bytes() const { return bytes_; }

  // The line and column of the byte at `offset`.
  TextPlace At(size_t offset) const;
  // Where a word that a read returned (a keyword in small letters too)
  // starts, the read having ended `end_offset` bytes in; the last byte read
  // when the word is not found just before it.
  size_t WordStart(std::string_view word, uint32_t end_offset) const;
  // The number's text that a number read collected, up to `end_offset`, and
  // where it starts.
  std::string_view NumberBefore(uint32_t end_offset, size_t& start) const;

 private:
  std::string bytes_;
  std::vector<size_t> line_starts_;  // so that a place takes no pass over the file
};

}  // namespace vkcheck
