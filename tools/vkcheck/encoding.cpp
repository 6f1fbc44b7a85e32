// SPDX-License-Identifier: GPL-2.0-or-later
#include "encoding.h"

#include "platform/board/cp866.h"

namespace vkcheck {
namespace {

// Tells UTF-8 from CP866 by decoding the whole string while counting its high bytes, then widens
// the first multi-byte sequence to the word around it.
constexpr unsigned char kFirstHigh = 0x80;
constexpr unsigned char kFirstBoxDrawing = 0xB0;
constexpr unsigned char kLastBoxDrawing = 0xDF;

bool EndsWord(unsigned char c) {
  return c <= ' ' || c == '"';
}

}  // namespace

std::optional<Utf8Text> FindUtf8Text(const std::string& bytes) {
  std::optional<size_t> first;
  size_t high = 0;
  size_t box_drawing = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t start = at;
    if (!vpc::DecodeUtf8(bytes, at)) return std::nullopt;
    if (at - start > 1 && !first) first = start;
    for (size_t i = start; i < at; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c < kFirstHigh) continue;
      ++high;
      if (c >= kFirstBoxDrawing && c <= kLastBoxDrawing) ++box_drawing;
    }
  }
  // Cyrillic "П" is D0 9F: one of two high bytes is box drawing, 1 * 2 < 2 fails, and the text
  // counts as UTF-8.
  if (!first || box_drawing * 2 < high) return std::nullopt;
  size_t begin = *first;
  // Bytes of a multi-byte sequence are all 80h or above, so neither scan can stop inside one.
  while (begin > 0 && !EndsWord(static_cast<unsigned char>(bytes[begin - 1])))
    --begin;
  size_t end = *first;
  while (end < bytes.size() && !EndsWord(static_cast<unsigned char>(bytes[end])))
    ++end;
  return Utf8Text{begin, bytes.substr(begin, end - begin)};
}

}  // namespace vkcheck
