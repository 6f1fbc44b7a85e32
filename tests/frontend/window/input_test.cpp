// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace vpc {
// Checks how window input turns into keystrokes and window commands: key presses, typed text,
// controller buttons and the stick. A key press that types a character gives no keystroke of its
// own, since the same character arrives as text and would otherwise be typed twice. The comparison
// and the printer are in namespace vpc because GoogleTest and the standard containers find them
// there by argument-dependent lookup. StickKeys remembers earlier moves, so its test is a sequence
// and not a table of separate cases.
inline bool operator==(const KeyStroke& a, const KeyStroke& b) {
  return a.scan == b.scan && a.ascii == b.ascii;
}
// The fields are widened to int so that a byte prints as a number, not as a character.
inline void PrintTo(const KeyStroke& k, std::ostream* os) {
  *os << std::hex << "{" << int{k.scan} << "h, " << int{k.ascii} << "h}";
}
}  // namespace vpc

namespace frontend {
namespace {

using vpc::KeyStroke;

TEST(WindowInputTest, KeysWithoutTextGiveTheirBiosKeystrokes) {
  struct Case {
    SDL_Keycode key;
    uint16_t modifiers;
    std::optional<KeyStroke> expected;
  };
  // Cursor keys carry E0h as their character, the keypad's carry 0: Up is {48h, E0h}, keypad 8 is
  // {48h, 0}. Shift with Tab and Ctrl with Down change nothing here. Num Lock silences keypad 8,
  // which then types a digit, but not the keypad's Enter.
  const Case cases[] = {
      {SDLK_RETURN, 0, KeyStroke{0x1C, 0x0D}},
      {SDLK_KP_ENTER, KMOD_NUM, KeyStroke{0x1C, 0x0D}},
      {SDLK_ESCAPE, 0, KeyStroke{0x01, 0x1B}},
      {SDLK_BACKSPACE, 0, KeyStroke{0x0E, 0x08}},
      {SDLK_TAB, KMOD_SHIFT, KeyStroke{0x0F, 0x09}},
      {SDLK_UP, 0, KeyStroke{0x48, 0xE0}},
      {SDLK_DOWN, KMOD_CTRL, KeyStroke{0x50, 0xE0}},
      {SDLK_PAGEDOWN, 0, KeyStroke{0x51, 0xE0}},
      {SDLK_F1, 0, KeyStroke{0x3B, 0x00}},
      {SDLK_F12, 0, KeyStroke{0x86, 0x00}},
      // The keypad's cursor keys while Num Lock is off; with it on they type.
      {SDLK_KP_8, 0, KeyStroke{0x48, 0x00}},
      {SDLK_KP_PERIOD, 0, KeyStroke{0x53, 0x00}},
      {SDLK_KP_8, KMOD_NUM, std::nullopt},
      // Keys that type text arrive as text.
      {SDLK_a, 0, std::nullopt},
      {SDLK_SPACE, 0, std::nullopt},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    EXPECT_EQ(KeyForKeyDown(c.key, c.modifiers), c.expected);
  }
}

TEST(WindowInputTest, TextBecomesOneKeystrokePerCp866Character) {
  EXPECT_EQ(KeysForText("a"), (std::vector<KeyStroke>{{0x1E, 'a'}}));
  EXPECT_EQ(KeysForText("Z "), (std::vector<KeyStroke>{{0x2C, 'Z'}, {0x39, ' '}}));
  // Cyrillic as CP866 with scan code 0; characters CP866 lacks are dropped.
  EXPECT_EQ(KeysForText("Дя€ё"
                        "\xFF"
                        "1"),
            (std::vector<KeyStroke>{{0x00, 0x84}, {0x00, 0xEF}, {0x00, 0xF1}, {0x02, '1'}}));
  EXPECT_TRUE(KeysForText("").empty());
}

TEST(WindowInputTest, TheWindowKeepsAltEnterAndTheScreenshotKeys) {
  // Either Alt key counts, and so does the keypad's Enter.
  EXPECT_EQ(CommandForKeyDown(SDLK_RETURN, KMOD_LALT), WindowCommand::ToggleFullScreen);
  EXPECT_EQ(CommandForKeyDown(SDLK_KP_ENTER, KMOD_RALT), WindowCommand::ToggleFullScreen);
  EXPECT_EQ(CommandForKeyDown(SDLK_F12, KMOD_LCTRL), WindowCommand::Screenshot);
  EXPECT_EQ(CommandForKeyDown(SDLK_PRINTSCREEN, 0), WindowCommand::Screenshot);
  EXPECT_EQ(CommandForKeyDown(SDLK_RETURN, 0), WindowCommand::None);
  // None leaves a bare F12 free to be typed: KeyForKeyDown gives it scan code 86h.
  EXPECT_EQ(CommandForKeyDown(SDLK_F12, 0), WindowCommand::None);
  EXPECT_EQ(CommandForKeyDown(SDLK_F11, KMOD_RCTRL), WindowCommand::Capture);
  EXPECT_EQ(CommandForKeyDown(SDLK_F11, 0), WindowCommand::None);
  EXPECT_EQ(CommandForKeyDown(SDLK_RETURN, KMOD_CTRL), WindowCommand::None);
}

TEST(WindowInputTest, ControllerButtonsGiveTheMenuKeys) {
  EXPECT_EQ(KeyForControllerButton(SDL_CONTROLLER_BUTTON_DPAD_UP), (KeyStroke{0x48, 0xE0}));
  EXPECT_EQ(KeyForControllerButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), (KeyStroke{0x50, 0xE0}));
  EXPECT_EQ(KeyForControllerButton(SDL_CONTROLLER_BUTTON_A), (KeyStroke{0x1C, 0x0D}));
  EXPECT_EQ(KeyForControllerButton(SDL_CONTROLLER_BUTTON_B), (KeyStroke{0x01, 0x1B}));
  EXPECT_EQ(KeyForControllerButton(SDL_CONTROLLER_BUTTON_X), std::nullopt);
}

TEST(WindowInputTest, TheStickTypesOnceEachTimeItLeavesTheCentre) {
  const KeyStroke up{0x48, 0xE0};
  const KeyStroke down{0x50, 0xE0};
  struct Move {
    int16_t value;
    std::optional<KeyStroke> expected;
  };
  const Move moves[] = {
      {0, std::nullopt},     {10000, std::nullopt},  // not far enough
      {20000, down},         {32767, std::nullopt},  // held: nothing more
      {12000, std::nullopt}, {20000, std::nullopt},  // jitter above the centre band
      {-32768, up},                                  // straight across
      {0, std::nullopt},     {-20000, up},           // back to the centre, pushed again
  };
  // One object takes every move, so their order matters. The first 20000 types down, and 12000
  // does not count as a return to the centre, so the next 20000 types nothing. -32768 types up
  // without a stop at the centre; 0 does release the stick, so -20000 types up again.
  StickKeys stick;
  int step = 0;
  for (const Move& move : moves) {
    // The index tells apart moves with the same value, such as the two of 20000.
    SCOPED_TRACE(step++);
    EXPECT_EQ(stick.Move(move.value), move.expected);
  }
}

}  // namespace
}  // namespace frontend
