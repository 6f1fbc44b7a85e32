// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 866 (DOS Cyrillic) to and from UTF-8: names and texts are CP866
// bytes on the DOS side and UTF-8 on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vpc {

// One UTF-8 sequence at `pos` (before the end of `s`), strictly: no
// overlong forms, no surrogates, nothing past 10FFFFh. Advances `pos` past it;
// nullopt, leaving `pos`, for a malformed one.
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& pos);

// The Unicode code point of a CP866 byte.
char32_t Cp866ToUnicode(uint8_t byte);
// The CP866 byte of a code point, if the code page has one.
std::optional<uint8_t> UnicodeToCp866(char32_t code_point);

std::string Cp866ToUtf8(std::string_view cp866);
// Fails (nullopt) on invalid UTF-8 or a character outside the code page.
std::optional<std::string> Utf8ToCp866(std::string_view utf8);

}  // namespace vpc
