// SPDX-License-Identifier: GPL-2.0-or-later
// Keystrokes with a modifier held (Shift, Ctrl or Alt), as the BIOS keyboard
// interrupt puts them into its buffer for the enhanced INT 16h functions:
// Ctrl+letter types the control character 01h..1Ah, Alt+letter gives
// character 00h with the letter's scan code, and keys without a character of
// their own (Shift+Tab, Ctrl+F1, Alt+Up...) get scan codes of their own.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bios/keyboard.h"

namespace vpc {

enum class KeyModifier { Shift, Ctrl, Alt };

// The modifier by its name in the input script (Shift, Ctrl, Alt, in any
// letter case).
std::optional<KeyModifier> KeyModifierByName(std::string_view name);

// The keystroke of the key `name` (as KeyByName takes it; an ASCII
// character or a key name) with `modifier` held; nullopt for a name
// KeyByName does not know or a combination the BIOS gives nothing for
// (Ctrl+1, Alt+Д).
std::optional<KeyStroke> ModifiedKey(KeyModifier modifier, std::string_view name);

}  // namespace vpc
