// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/board/cp866.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vpc {
namespace {

// The insert fails on a repeated character, so 256 successful ones prove that the table is one to
// one. That is what allows each byte to come back unchanged from the reverse conversion.
TEST(Cp866, EveryByteHasItsOwnCharacterAndComesBack) {
  std::set<char32_t> seen;
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = Cp866ToUnicode(static_cast<uint8_t>(b));
    if (b < 0x80) {
      EXPECT_EQ(cp, static_cast<char32_t>(b));
    } else {
      EXPECT_GE(cp, 0x80u) << b;
    }
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a character";
    EXPECT_EQ(UnicodeToCp866(cp), static_cast<uint8_t>(b));
    all.push_back(static_cast<char>(b));
  }
  // The string holds all 256 bytes, the zero byte included, so both converters must go by its
  // length and not stop at a terminator.
  EXPECT_EQ(Utf8ToCp866(Cp866ToUtf8(all)), all);
}

TEST(Cp866, KnownCharacters) {
  struct Case {
    uint8_t byte;
    char32_t code_point;
  };
  const Case cases[] = {
      {0x80, U'А'}, {0x9F, U'Я'}, {0xA0, U'а'}, {0xAF, U'п'},      {0xB0, U'░'}, {0xB3, U'│'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'}, {0xDF, U'▀'},      {0xE0, U'р'}, {0xEF, U'я'},
      {0xF0, U'Ё'}, {0xF1, U'ё'}, {0xF2, U'Є'}, {0xF7, U'ў'},      {0xF8, U'°'}, {0xFB, U'√'},
      {0xFC, U'№'}, {0xFD, U'¤'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp866ToUnicode(c.byte), c.code_point) << int{c.byte};
  }
  EXPECT_EQ(Cp866ToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2, Ok"), "Привет, Ok");
  // The literal is split after \xFC because a hex escape takes in all hex digits that follow, and
  // the "1" would become part of it.
  EXPECT_EQ(Utf8ToCp866("ёлка №1 ╬"), std::string("\xF1\xAB\xAA\xA0 \xFC"
                                                  "1 \xCE"));
}

TEST(Cp866, InvalidOrUnmappableUtf8Fails) {
  // The first seven are malformed UTF-8; the last three are well formed but have no place in the
  // code page. One such character fails the whole string.
  const char* bad[] = {
      "\xD0",              // cut short
      "\x80",              // a continuation byte alone
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong slash
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xD0\x41",          // continuation missing
      "€",                 // not in the code page
      "日本",
      "😀",
  };
  for (const char* text : bad) {
    EXPECT_EQ(Utf8ToCp866(text), std::nullopt) << text;
  }
  // Empty input is valid and gives an empty string, which callers must tell apart from nullopt.
  EXPECT_EQ(Utf8ToCp866(""), "");
}

}  // namespace
}  // namespace vpc
