// SPDX-License-Identifier: GPL-2.0-or-later
// Texts of the launcher are code page 866 bytes. Sources are UTF-8, so the
// Russian texts are written as u8"..."_cp866 and converted while compiling;
// a character outside the code page is a compile error.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace cp866_detail {

template <size_t N>
struct Utf8Literal {
  char8_t text[N]{};
  consteval Utf8Literal(const char8_t (&s)[N]) {
    for (size_t i = 0; i < N; ++i)
      text[i] = s[i];
  }
};

template <size_t N>
struct Bytes {
  std::array<char, N> data{};
  size_t size = 0;
};

consteval unsigned char ToCp866(char32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0x410 && cp <= 0x43F) return static_cast<unsigned char>(0x80 + (cp - 0x410));
  if (cp >= 0x440 && cp <= 0x44F) return static_cast<unsigned char>(0xE0 + (cp - 0x440));
  if (cp == 0x401) return 0xF0;  // Ё
  if (cp == 0x451) return 0xF1;  // ё
  throw "character outside code page 866";
}

template <Utf8Literal S>
consteval auto Convert() {
  constexpr size_t n = sizeof(S.text) / sizeof(S.text[0]);
  Bytes<n> out;
  for (size_t i = 0; i + 1 < n;) {
    const auto b = static_cast<unsigned char>(S.text[i]);
    char32_t cp = 0;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      cp = ((b & 0x1F) << 6) | (static_cast<unsigned char>(S.text[i + 1]) & 0x3F);
      len = 2;
    } else {
      throw "only one- and two-byte UTF-8 sequences occur in code page 866 texts here";
    }
    out.data[out.size++] = static_cast<char>(ToCp866(cp));
    i += len;
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kStorage = Convert<S>();

}  // namespace cp866_detail

template <cp866_detail::Utf8Literal S>
constexpr std::string_view operator""_cp866() {
  return {cp866_detail::kStorage<S>.data.data(), cp866_detail::kStorage<S>.size};
}
