#include "source_text.h"

#include <algorithm>
#include <cstddef>

namespace vkcheck {
namespace {

constexpr char kHighestBlank = 0x20;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

TextPlace SourceText::At(size_t offset) const {
  offset = std::min(offset, bytes_.size());
  const auto begin = bytes_.begin();
  const auto line_start = bytes_.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
  const size_t column_start = offset == 0 || line_start == std::string::npos ? 0 : line_start + 1;
  return {static_cast<uint32_t>(
              1 + std::count(begin, begin + static_cast<std::ptrdiff_t>(offset), '\n')),
          static_cast<uint32_t>(1 + offset - column_start)};
}

size_t SourceText::WordStart(std::string_view word, uint32_t end_offset) const {
  const size_t end = std::min<size_t>(end_offset, bytes_.size());
  const size_t last_read = end == 0 ? 0 : end - 1;
  if (word.empty() || word.size() > end) return last_read;
  for (size_t start = end - word.size() + 1; start-- > 0;) {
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
