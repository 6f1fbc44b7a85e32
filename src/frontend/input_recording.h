// SPDX-License-Identifier: GPL-2.0-or-later
// A recording of what the user does in a window, written as an input script
// (frontend/input_script.h) as it happens, into a new file that takes the
// name when the recording is closed: every keystroke that reached the
// BIOS buffer as a `key` step, the window's screenshots and captures as
// `shot` and `gif` steps, each after a `wait` for the ticks since the step
// before it. Replayed headless, where the clock moves only as the program
// waits, each step falls due at the tick at which it happened in the window,
// so that the replay reaches the same screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/bios/keyboard.h"
#include "platform/host/replace_file.h"

namespace frontend {

// The start of the comment that FellBehind writes.
inline constexpr const char* kFellBehindNote = "the window fell behind the clock";

class InputRecording {
 public:
  // Begins a new `file` (see NewFile); nullptr with `error` set when it
  // cannot.
  static std::unique_ptr<InputRecording> Open(const std::filesystem::path& file,
                                              std::string& error);

  // `tick`: the machine's elapsed ticks when it happened.
  void Key(vpc::KeyStroke key, uint64_t tick);
  void Shot(const std::filesystem::path& file, uint64_t tick);
  void Gif(const std::filesystem::path& file, uint64_t ticks, uint64_t tick);
  // After tick `tick` the program saw the clock move while it was busy (a
  // slow moment, a started program), which the replay's clock, moving only
  // while the program waits, will not show it: from there the replay may
  // differ. Said once, as a comment at that place, so that such a replay is
  // not taken for a fault of the menu.
  void FellBehind(uint64_t tick);

  // Gives the recording its name; false with `error` set when a line could
  // not be written or the file not be completed (an older file then stays).
  bool Close(std::string& error);
  const std::filesystem::path& file() const { return file_; }

 private:
  InputRecording(std::filesystem::path file, std::unique_ptr<vpc::host::NewFile> out);
  void Line(uint64_t tick, const std::string& step);

  std::filesystem::path file_;
  std::unique_ptr<vpc::host::NewFile> out_;
  std::string failure_;
  uint64_t last_tick_ = 0;
  bool fell_behind_ = false;
};

// The input script's name of a keystroke ("Enter", "a", "Ж"); a key that no
// name gives exactly (the keypad's cursor keys, whose character is 00h)
// takes the name of the key with the same scan code.
std::optional<std::string> KeyScriptName(vpc::KeyStroke key);

}  // namespace frontend
