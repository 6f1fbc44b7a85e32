// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>

#include "platform/host/terminal.h"

namespace vpc::host {

// Copies the text byte by byte, replacing control characters with visible escapes and passing
// other bytes through unchanged.
std::string EscapeControls(std::string_view utf8, std::string_view kept) {
  std::string shown;
  shown.reserve(utf8.size());
  const auto escape = [&](unsigned char byte) {
    // Four characters and the terminating zero: 0x1B becomes \x1b.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02x", byte);
    shown += text;
  };
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const bool c0 = byte < 0x20 && kept.find(static_cast<char>(byte)) == std::string_view::npos;
    if (c0 || byte == 0x7F) {
      // Bytes C2 9B become the single escape \x9b, the increment skipping the second byte; C2 A9
      // is copied as it is.
      escape(byte);
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // A C1 control, U+0080 to U+009F, shown by its code.
      escape(static_cast<unsigned char>(utf8[++i]));
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

}  // namespace vpc::host
