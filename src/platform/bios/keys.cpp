// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/bios/keyboard.h"
#include "platform/board/cp866.h"

namespace vpc {

namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kLastPrintable = 0x7E;
// The character of the grey cursor and editing keys as the enhanced BIOS
// functions deliver it.
constexpr uint8_t kGreyKey = 0xE0;

// Scan codes (set 1) of the US layout's keys, by the printable ASCII
// character they type, shifted or not, from space (20h) to tilde (7Eh).
// clang-format off
constexpr auto kPrintableScanCodes = std::to_array<uint8_t>({
  0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
  0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
  0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
  0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
  0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
  0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
  0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
  0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
  0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
  0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
  0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
  0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
});
// clang-format on
static_assert(kPrintableScanCodes.size() == kLastPrintable - kFirstPrintable + 1);

struct NamedKey {
  const char* name;
  KeyStroke key;
};

// clang-format off
constexpr std::array<NamedKey, 27> kNamedKeys = {{
  {"Enter", {0x1C, 0x0D}}, {"Esc", {0x01, 0x1B}}, {"Space", {0x39, 0x20}},
  {"Tab", {0x0F, 0x09}}, {"Backspace", {0x0E, 0x08}},
  {"Up", {0x48, kGreyKey}}, {"Down", {0x50, kGreyKey}}, {"Left", {0x4B, kGreyKey}},
  {"Right", {0x4D, kGreyKey}}, {"Home", {0x47, kGreyKey}}, {"End", {0x4F, kGreyKey}},
  {"PgUp", {0x49, kGreyKey}}, {"PgDn", {0x51, kGreyKey}}, {"Ins", {0x52, kGreyKey}},
  {"Del", {0x53, kGreyKey}},
  {"F1", {0x3B, 0}}, {"F2", {0x3C, 0}}, {"F3", {0x3D, 0}}, {"F4", {0x3E, 0}},
  {"F5", {0x3F, 0}}, {"F6", {0x40, 0}}, {"F7", {0x41, 0}}, {"F8", {0x42, 0}},
  {"F9", {0x43, 0}}, {"F10", {0x44, 0}}, {"F11", {0x85, 0}}, {"F12", {0x86, 0}},
}};
// clang-format on

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

KeyStroke KeyForCharacter(uint8_t cp866) {
  if (cp866 >= kFirstPrintable && cp866 <= kLastPrintable)
    return {kPrintableScanCodes[cp866 - kFirstPrintable], cp866};
  switch (cp866) {
    case 0x0D:
      return {0x1C, cp866};
    case 0x1B:
      return {0x01, cp866};
    case 0x09:
      return {0x0F, cp866};
    case 0x08:
      return {0x0E, cp866};
    default:
      return {0x00, cp866};
  }
}

std::optional<KeyStroke> KeyByName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<uint8_t>(name[0]);
    if (c < kFirstPrintable || c > kLastPrintable) return std::nullopt;
    return KeyForCharacter(c);
  }
  for (const NamedKey& named : kNamedKeys)
    if (SameNameIgnoringCase(name, named.name)) return named.key;
  // One character outside ASCII, such as a Cyrillic letter, written in UTF-8.
  if (const auto cp866 = Utf8ToCp866(name); cp866 && cp866->size() == 1)
    return KeyForCharacter(static_cast<uint8_t>((*cp866)[0]));
  return std::nullopt;
}

}  // namespace vpc
