// SPDX-License-Identifier: GPL-2.0-or-later
// What the window makes of the host's keys and game controllers: BIOS
// keystrokes (scan code set 1 and the character), and the few keys that the
// window keeps for itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/bios/keyboard.h"

namespace frontend {

// The keystroke of a key that types no text: Enter, Esc, Tab, Backspace,
// the cursor and editing keys, F1 to F12, and the keypad's cursor keys while
// Num Lock is off. Keys that type text give nothing here; their characters
// arrive as text (KeysForText), so that the host's layout decides them.
std::optional<vpc::KeyStroke> KeyForKeyDown(SDL_Keycode key, uint16_t modifiers);

// One keystroke per character of typed UTF-8 text that code page 866 has;
// other characters are dropped.
std::vector<vpc::KeyStroke> KeysForText(std::string_view utf8);

enum class WindowCommand { None, ToggleFullScreen, Screenshot, Capture };

// Alt+Enter toggles full screen; Ctrl+F12 or Print Screen writes a
// screenshot (F12 alone is a key the program may use); Ctrl+F11 writes an
// animated capture of the next five seconds.
WindowCommand CommandForKeyDown(SDL_Keycode key, uint16_t modifiers);

// The menu's keys on a game controller: the D-pad's Up and Down, A for
// Enter, B for Escape.
std::optional<vpc::KeyStroke> KeyForControllerButton(uint8_t button);

// The stick's vertical axis as Up and Down keystrokes: one as it leaves the
// centre, none until it has come back near the centre (so that a stick
// resting off-centre or jittering at the threshold types nothing more).
class StickKeys {
 public:
  std::optional<vpc::KeyStroke> Move(int16_t value);

 private:
  int direction_ = 0;  // -1 up, 0 centre, 1 down
};

}  // namespace frontend
