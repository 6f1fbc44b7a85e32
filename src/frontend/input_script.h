// SPDX-License-Identifier: GPL-2.0-or-later
// The input script of a headless run: one step a line, UTF-8, a line whose
// first non-blank character is `#` is a comment, blank lines are ignored.
//   key NAME    one keystroke (a printable character as typed, or a key name),
//               maybe with a modifier held: Ctrl+C, Alt+X, Shift+Tab
//   type TEXT   one keystroke per character of TEXT (the rest of the line)
//   wait N      let N timer ticks pass
//   shot FILE   write the visible screen as PNG
//   text FILE   write the 80x25 text screen as UTF-8 lines
//   gif FILE N  write an animated GIF of the next N ticks (the steps after
//               it go on meanwhile)
// The whole script is checked before the machine starts, so that a typo
// cannot end a long run half-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bios/keyboard.h"

namespace frontend {

enum class StepKind { Key, Type, Wait, Shot, Text, Gif };

struct Step {
  StepKind kind = StepKind::Key;
  std::vector<vpc::KeyStroke> keys;  // Key: one; Type: one per character
  uint64_t ticks = 0;                // Wait, Gif
  std::filesystem::path file;        // Shot, Text, Gif: as written in the script
  int line = 0;                      // where the step stands, for messages
};

// A script that cannot be run; what() reads "NAME:LINE: what is wrong".
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest script a run reads: far more than any run types or waits
// through, and a limit to what a file without end (/dev/zero) can take.
constexpr size_t kMaxInputScriptBytes = size_t{8} << 20;

// `source_name` names the script in error messages.
std::vector<Step> ParseInputScript(std::string_view text, std::string_view source_name);

// A script may be someone else's (a recording shared to show a fault): the
// files it writes, relative to `current_folder`, must lie below one of
// `places` (its own folder, the screenshot folder), links on the way
// followed. InputScriptError "NAME:LINE: ..." for the first that does not.
void CheckOutputPlaces(const std::vector<Step>& steps, std::string_view source_name,
                       const std::filesystem::path& current_folder,
                       const std::vector<std::filesystem::path>& places);

// The keystroke of a key as a script's "key NAME" names it (Enter, Up, F1, a
// character as typed, Cyrillic in UTF-8, Ctrl+C...); nullopt for none.
std::optional<vpc::KeyStroke> KeyFromName(std::string_view name);

}  // namespace frontend
