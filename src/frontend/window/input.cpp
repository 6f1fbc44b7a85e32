// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/input.h"

#include <array>
#include <string>

#include "platform/board/cp866.h"

namespace frontend {
namespace {

struct NamedKeycode {
  SDL_Keycode key;
  const char* name;  // as KeyByName knows it
};

// clang-format off
constexpr auto kKeysWithoutText = std::to_array<NamedKeycode>({
    {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"}, {SDLK_ESCAPE, "Esc"},
    {SDLK_TAB, "Tab"}, {SDLK_BACKSPACE, "Backspace"},
    {SDLK_UP, "Up"}, {SDLK_DOWN, "Down"}, {SDLK_LEFT, "Left"}, {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"}, {SDLK_END, "End"}, {SDLK_PAGEUP, "PgUp"}, {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Ins"}, {SDLK_DELETE, "Del"},
    {SDLK_F1, "F1"}, {SDLK_F2, "F2"}, {SDLK_F3, "F3"}, {SDLK_F4, "F4"}, {SDLK_F5, "F5"},
    {SDLK_F6, "F6"}, {SDLK_F7, "F7"}, {SDLK_F8, "F8"}, {SDLK_F9, "F9"}, {SDLK_F10, "F10"},
    {SDLK_F11, "F11"}, {SDLK_F12, "F12"},
});
// clang-format on
static_assert(kKeysWithoutText.size() == 27);

// The keypad's keys with Num Lock off: the same scan codes as the grey keys,
// but the character 00h, as the BIOS gives them.
struct KeypadKey {
  SDL_Keycode key;
  uint8_t scan;
};

// clang-format off
constexpr auto kKeypadKeys = std::to_array<KeypadKey>({
    {SDLK_KP_7, 0x47}, {SDLK_KP_8, 0x48}, {SDLK_KP_9, 0x49},
    {SDLK_KP_4, 0x4B}, {SDLK_KP_6, 0x4D},
    {SDLK_KP_1, 0x4F}, {SDLK_KP_2, 0x50}, {SDLK_KP_3, 0x51},
    {SDLK_KP_0, 0x52}, {SDLK_KP_PERIOD, 0x53},
});
// clang-format on
static_assert(kKeypadKeys.size() == 10);

// Past this share of the axis's range the stick counts as pushed; back below
// the lower one it counts as centred again.
constexpr int kStickPushed = 16000;
constexpr int kStickCentred = 8000;

vpc::KeyStroke Named(const char* name) {
  return *vpc::KeyByName(name);
}

// Bytes of the UTF-8 sequence at the start of `text`: 1 for a stray or
// broken one, so that decoding drops only that byte and moves on.
size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

std::optional<vpc::KeyStroke> KeyForKeyDown(SDL_Keycode key, uint16_t modifiers) {
  for (const NamedKeycode& named : kKeysWithoutText) {
    if (named.key == key) return Named(named.name);
  }
  if ((modifiers & KMOD_NUM) == 0) {
    for (const KeypadKey& keypad : kKeypadKeys) {
      if (keypad.key == key) return vpc::KeyStroke{keypad.scan, 0};
    }
  }
  return std::nullopt;
}

std::vector<vpc::KeyStroke> KeysForText(std::string_view utf8) {
  std::vector<vpc::KeyStroke> keys;
  for (size_t at = 0; at < utf8.size();) {
    const size_t length = SequenceLength(utf8.substr(at));
    const std::optional<std::string> cp866 = vpc::Utf8ToCp866(utf8.substr(at, length));
    if (cp866 && cp866->size() == 1) {
      keys.push_back(vpc::KeyForCharacter(static_cast<uint8_t>((*cp866)[0])));
    }
    at += length;
  }
  return keys;
}

WindowCommand CommandForKeyDown(SDL_Keycode key, uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return WindowCommand::ToggleFullScreen;
  if (key == SDLK_PRINTSCREEN || (ctrl && key == SDLK_F12)) return WindowCommand::Screenshot;
  if (ctrl && key == SDLK_F11) return WindowCommand::Capture;
  return WindowCommand::None;
}

std::optional<vpc::KeyStroke> KeyForControllerButton(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Named("Up");
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Named("Down");
    case SDL_CONTROLLER_BUTTON_A:
      return Named("Enter");
    case SDL_CONTROLLER_BUTTON_B:
      return Named("Esc");
    default:
      return std::nullopt;
  }
}

std::optional<vpc::KeyStroke> StickKeys::Move(int16_t value) {
  // SDL's axes grow downwards.
  const int pushed = value <= -kStickPushed ? -1 : value >= kStickPushed ? 1 : 0;
  if (pushed != 0 && pushed != direction_) {
    direction_ = pushed;
    return Named(pushed < 0 ? "Up" : "Down");
  }
  if (value > -kStickCentred && value < kStickCentred) direction_ = 0;
  return std::nullopt;
}

}  // namespace frontend
