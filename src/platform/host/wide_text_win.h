// UTF-8, the host names and arguments everywhere in the program, as the
// UTF-16 of Windows' wide-character calls, and back.
#pragma once

#include <string>
#include <string_view>

namespace vpc::host {

// Text that is not UTF-8 (UTF-16) has U+FFFD for each bad sequence.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace vpc::host
