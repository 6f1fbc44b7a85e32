// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 and the UTF-16 of Windows' wide-character calls, converted in one
// place for every Windows host file.
#pragma once

#include <string>
#include <string_view>

namespace vpc::host {

// `text` as UTF-16; a byte that is no part of valid UTF-8 becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// `text` as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

}  // namespace vpc::host
