// SPDX-License-Identifier: GPL-2.0-or-later
#include "source_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vkcheck {
namespace {

constexpr char kHighestBlank = 0x20;
constexpr size_t kMostAfterWord = 2;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

SourceText::SourceText(std::string bytes) : bytes_(std::move(bytes)) {
  line_starts_.push_back(0);
  for (size_t i = 0; i < bytes_.size(); ++i) {
    if (bytes_[i] == '\n') line_starts_.push_back(i + 1);
  }
}

TextPlace SourceText::At(size_t offset) const {
  offset = std::min(offset, bytes_.size());
  // The last line that starts at or before the offset.
  const auto line = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset) - 1;
  return {static_cast<uint32_t>(line - line_starts_.begin() + 1),
          static_cast<uint32_t>(offset - *line + 1)};
}

size_t SourceText::WordStart(std::string_view word, uint32_t end_offset) const {
  const size_t end = std::min<size_t>(end_offset, bytes_.size());
  const size_t last_read = end == 0 ? 0 : end - 1;
  // The read went past the word and at most two bytes after it: its
  // terminator (a blank, a quote, 1Ah) or a line end.
  for (size_t after = 0; after <= kMostAfterWord; ++after) {
    if (word.empty() || word.size() + after > end) break;
    const size_t start = end - after - word.size();
    if (std::equal(word.begin(), word.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(start),
                   [](char a, char b) { return Lower(a) == Lower(b); })) {
      return start;
    }
  }
  return last_read;
}

std::string_view SourceText::NumberBefore(uint32_t end_offset, size_t& start) const {
  const size_t end = std::min<size_t>(end_offset, bytes_.size());
  start = end;
  while (start > 0 && static_cast<unsigned char>(bytes_[start - 1]) > kHighestBlank)
    --start;
  return std::string_view(bytes_).substr(start, end - start);
}

}  // namespace vkcheck
