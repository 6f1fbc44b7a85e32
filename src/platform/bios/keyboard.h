// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS keyboard buffer: a ring of 16 words in the BIOS data area (head at
// 41Ah, tail at 41Ch, buffer 41Eh..43Dh), holding at most 15 keystrokes of
// scan code (high byte) and character (low byte), as the keyboard interrupt
// leaves them for INT 16h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vpc {

class MemoryBus;

struct KeyStroke {
  uint8_t scan = 0;
  uint8_t ascii = 0;  // 0 (or E0h) for an extended key
};

class Keyboard {
 public:
  // The buffer lives in the BIOS data area of `memory`.
  explicit Keyboard(MemoryBus& memory);
  // Sets up the empty ring in the BIOS data area.
  void Reset();
  // A keystroke arrives; false when the buffer is full (the BIOS beeps).
  bool Push(KeyStroke key);
  bool HasKey() const;
  std::optional<KeyStroke> Peek() const;
  // Takes the oldest keystroke; the buffer must not be empty.
  KeyStroke Pop();
  int Count() const;

 private:
  MemoryBus& memory_;
};

// Keys by the names of the input script: one printable character as typed
// ("H" gives "H" with its scan code) or Enter, Esc, Space, Tab, Backspace, Up,
// Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1..F12 (names in any
// letter case), or one character of code page 866 written in UTF-8.
std::optional<KeyStroke> KeyByName(std::string_view name);
// The keystroke that types one CP866 character: ASCII with the scan code of
// its key on the US layout (Enter, Esc, Tab and Backspace for their control
// characters); everything else, Cyrillic included, with scan code 0, as an
// Alt+numpad entry gives it, so that E0h is never taken for a grey key.
KeyStroke KeyForCharacter(uint8_t cp866);

}  // namespace vpc
