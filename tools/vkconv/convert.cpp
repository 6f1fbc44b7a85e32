// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/board/cp866.h"

namespace vkconv {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// "U+20AC" and, where it can be shown, the character itself.
std::string CharacterName(char32_t code_point, std::string_view utf8) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  // The C1 controls would act on the terminal instead of showing.
  if (code_point >= 0x80 && code_point < 0xA0) return name;
  return std::string(name) + " \"" + std::string(utf8) + "\"";
}

std::string ByteName(uint8_t byte) {
  char name[8];
  std::snprintf(name, sizeof name, "0x%02X", byte);
  return name;
}

// Walks a text line by line: `line` and `column` of the character at `pos`.
struct Place {
  size_t line = 1;
  size_t column = 1;
  void Passed(char32_t character) {
    if (character == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
};

// The first byte that no text holds: a control byte but tab, line feed,
// page feed, carriage return and the end-of-file mark of DOS editors.
std::optional<size_t> ControlByte(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r' &&
         byte != 0x1A) ||
        byte == 0x7F) {
      return i;
    }
  }
  return std::nullopt;
}

// More of the non-ASCII bytes break UTF-8 than make characters of it: code
// page 866 text, where a few letters may by chance form a UTF-8 sequence.
bool ReadsAsCp866(std::string_view text) {
  size_t broken = 0;
  size_t characters = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (!vpc::DecodeUtf8(text, pos)) {
      ++broken;
      pos = start + 1;
    } else if (pos - start > 1) {
      ++characters;
    }
  }
  return broken > characters && !ControlByte(text);
}

}  // namespace

Conversion Utf8ToCp866File(std::string_view utf8) {
  Conversion result;
  if (ReadsAsCp866(utf8)) {
    result.already = true;
    return result;
  }
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  result.bytes.reserve(utf8.size() + utf8.size() / 16);
  Place place;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const size_t start = pos;
    const std::optional<char32_t> character = vpc::DecodeUtf8(utf8, pos);
    if (!character) {
      result.refusals.push_back({place.line, place.column,
                                 "not UTF-8: byte " + ByteName(static_cast<uint8_t>(utf8[start])) +
                                     " starts no valid sequence"});
      ++pos;  // on with the next byte, to find what else is wrong
      place.Passed(0);
      continue;
    }
    if (*character == '\r' && pos < utf8.size() && utf8[pos] == '\n') continue;
    if (*character == '\n') {
      result.bytes += "\r\n";
    } else if (const std::optional<uint8_t> byte = vpc::UnicodeToCp866(*character)) {
      result.bytes.push_back(static_cast<char>(*byte));
    } else {
      result.refusals.push_back({place.line, place.column,
                                 CharacterName(*character, utf8.substr(start, pos - start)) +
                                     " has no place in code page 866"});
    }
    place.Passed(*character);
  }
  if (!result.refusals.empty()) result.bytes.clear();
  return result;
}

Conversion Cp866ToUtf8File(std::string_view cp866) {
  Conversion result;
  // UTF-8 throughout, with characters beyond ASCII: converted before.
  bool utf8_beyond_ascii = false;
  for (size_t pos = 0; pos < cp866.size();) {
    const std::optional<char32_t> character = vpc::DecodeUtf8(cp866, pos);
    if (!character) {
      utf8_beyond_ascii = false;
      break;
    }
    utf8_beyond_ascii = utf8_beyond_ascii || *character >= 0x80;
  }
  if (utf8_beyond_ascii) {
    result.already = true;
    return result;
  }
  if (const std::optional<size_t> control = ControlByte(cp866)) {
    Place at;
    for (size_t i = 0; i < *control; ++i)
      at.Passed(static_cast<uint8_t>(cp866[i]));
    result.refusals.push_back(
        {at.line, at.column,
         "no text: control byte " + ByteName(static_cast<uint8_t>(cp866[*control]))});
    return result;
  }
  std::string lf_ends;
  lf_ends.reserve(cp866.size());
  for (size_t i = 0; i < cp866.size(); ++i) {
    if (cp866[i] == '\r' && i + 1 < cp866.size() && cp866[i + 1] == '\n') continue;
    lf_ends.push_back(cp866[i]);
  }
  result.bytes = vpc::Cp866ToUtf8(lf_ends);
  return result;
}

}  // namespace vkconv
