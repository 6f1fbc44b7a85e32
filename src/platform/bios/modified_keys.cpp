// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/modified_keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace vpc {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// A key without a character of its own, and what each modifier makes of it
// (scan code high, character low; 0 where the BIOS gives nothing).
struct NamedModified {
  const char* name;
  uint16_t shift;
  uint16_t ctrl;
  uint16_t alt;
};

// clang-format off
constexpr auto kNamedModified = std::to_array<NamedModified>({
  {"Enter", 0x1C0D, 0x1C0A, 0x1C00}, {"Esc", 0x011B, 0x011B, 0x0100},
  {"Space", 0x3920, 0x3920, 0x3920}, {"Tab", 0x0F00, 0x9400, 0xA500},
  {"Backspace", 0x0E08, 0x0E7F, 0x0E00},
  {"Up", 0x48E0, 0x8DE0, 0x9800}, {"Down", 0x50E0, 0x91E0, 0xA000},
  {"Left", 0x4BE0, 0x73E0, 0x9B00}, {"Right", 0x4DE0, 0x74E0, 0x9D00},
  {"Home", 0x47E0, 0x77E0, 0x9700}, {"End", 0x4FE0, 0x75E0, 0x9F00},
  {"PgUp", 0x49E0, 0x84E0, 0x9900}, {"PgDn", 0x51E0, 0x76E0, 0xA100},
  {"Ins", 0x52E0, 0x92E0, 0xA200}, {"Del", 0x53E0, 0x93E0, 0xA300},
  {"F11", 0x8700, 0x8900, 0x8B00}, {"F12", 0x8800, 0x8A00, 0x8C00},
});
// clang-format on

// F1..F10 with Shift, Ctrl and Alt: three runs of ten scan codes.
constexpr uint8_t kShiftF1 = 0x54;
constexpr uint8_t kCtrlF1 = 0x5E;
constexpr uint8_t kAltF1 = 0x68;

// The US layout's unshifted characters and what Shift makes of them.
constexpr std::string_view kUnshifted = "`1234567890-=[]\\;',./";
constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";

// Ctrl with a character that is no letter: the few that type a control
// character (or, Ctrl+2, NUL).
struct CtrlCharacter {
  char c;
  uint16_t key;
};
constexpr auto kCtrlCharacters = std::to_array<CtrlCharacter>({
    {'[', 0x1A1B},
    {']', 0x1B1D},
    {'\\', 0x2B1C},
    {'-', 0x0C1F},
    {'2', 0x0300},
    {'6', 0x071E},
});

// Alt with a character that is no letter: scan code and NUL.
struct AltCharacter {
  char c;
  uint8_t scan;
};
constexpr auto kAltCharacters = std::to_array<AltCharacter>({
    {'1', 0x78}, {'2', 0x79},  {'3', 0x7A}, {'4', 0x7B},  {'5', 0x7C}, {'6', 0x7D}, {'7', 0x7E},
    {'8', 0x7F}, {'9', 0x80},  {'0', 0x81}, {'-', 0x82},  {'=', 0x83}, {'[', 0x1A}, {']', 0x1B},
    {';', 0x27}, {'\'', 0x28}, {'`', 0x29}, {'\\', 0x2B}, {',', 0x33}, {'.', 0x34}, {'/', 0x35},
});

KeyStroke FromWord(uint16_t key) {
  return {static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key & 0xFF)};
}

std::optional<KeyStroke> ModifiedCharacter(KeyModifier modifier, char c) {
  const auto u = static_cast<unsigned char>(c);
  const bool letter = std::isalpha(u) != 0;
  // The letter's key, the same for both cases.
  const uint8_t scan = KeyForCharacter(u).scan;
  switch (modifier) {
    case KeyModifier::Shift: {
      if (letter) return KeyForCharacter(static_cast<uint8_t>(std::toupper(u)));
      const size_t at = kUnshifted.find(c);
      return KeyForCharacter(at == std::string_view::npos ? u : kShifted[at]);
    }
    case KeyModifier::Ctrl:
      if (letter) return KeyStroke{scan, static_cast<uint8_t>(std::toupper(u) - '@')};
      for (const CtrlCharacter& ctrl : kCtrlCharacters) {
        if (ctrl.c == c) return FromWord(ctrl.key);
      }
      return std::nullopt;
    case KeyModifier::Alt:
      if (letter) return KeyStroke{scan, 0};
      for (const AltCharacter& alt : kAltCharacters) {
        if (alt.c == c) return KeyStroke{alt.scan, 0};
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<KeyStroke> ModifiedFunctionKey(KeyModifier modifier, int number) {
  const uint8_t first = modifier == KeyModifier::Shift  ? kShiftF1
                        : modifier == KeyModifier::Ctrl ? kCtrlF1
                                                        : kAltF1;
  return KeyStroke{static_cast<uint8_t>(first + number - 1), 0};
}

}  // namespace

std::optional<KeyModifier> KeyModifierByName(std::string_view name) {
  if (SameIgnoringCase(name, "Shift")) return KeyModifier::Shift;
  if (SameIgnoringCase(name, "Ctrl")) return KeyModifier::Ctrl;
  if (SameIgnoringCase(name, "Alt")) return KeyModifier::Alt;
  return std::nullopt;
}

std::optional<KeyStroke> ModifiedKey(KeyModifier modifier, std::string_view name) {
  const std::optional<KeyStroke> plain = KeyByName(name);
  if (!plain) return std::nullopt;
  if (name.size() == 1) return ModifiedCharacter(modifier, name[0]);
  for (const NamedModified& named : kNamedModified) {
    if (!SameIgnoringCase(name, named.name)) continue;
    const uint16_t key = modifier == KeyModifier::Shift  ? named.shift
                         : modifier == KeyModifier::Ctrl ? named.ctrl
                                                         : named.alt;
    return FromWord(key);
  }
  for (int number = 1; number <= 10; ++number) {
    if (SameIgnoringCase(name, "F" + std::to_string(number)))
      return ModifiedFunctionKey(modifier, number);
  }
  // A character outside ASCII: the BIOS tables have none of these.
  return std::nullopt;
}

}  // namespace vpc
