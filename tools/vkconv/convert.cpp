// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/cp866.h"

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

}  // namespace

Conversion Utf8ToCp866File(std::string_view utf8) {
  Conversion result;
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
  Place place;
  std::optional<Refusal> converted_before;
  size_t pos = 0;
  while (pos < cp866.size()) {
    const size_t start = pos;
    const std::optional<char32_t> character = vpc::DecodeUtf8(cp866, pos);
    if (!character) {
      converted_before.reset();  // not UTF-8, so code page 866 as it should be
      break;
    }
    if (*character >= 0x80 && !converted_before) {
      converted_before = Refusal{place.line, place.column,
                                 "reads as UTF-8 already (" +
                                     CharacterName(*character, cp866.substr(start, pos - start)) +
                                     "): converted before?"};
    }
    place.Passed(*character);
  }
  if (converted_before) {
    result.refusals.push_back(*converted_before);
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
