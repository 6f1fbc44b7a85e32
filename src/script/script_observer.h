// SPDX-License-Identifier: GPL-2.0-or-later
// A watcher of the script interpreter (LaunchScript), for the folder checker,
// which must see what the launcher's own reading makes of a script without
// running it. The launcher sets none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/script.h"

class TextFile;
struct RunErrorStop;

// A word as the interpreter read it, and how many bytes of the script had
// been consumed when the read ended.
struct ScriptRead {
  std::string text;
  uint32_t end_offset = 0;
};

class ScriptObserver {
 public:
  virtual ~ScriptObserver() = default;
  // A command and the words among its arguments, in order, read up to
  // `end_offset`. While watched, no command is run.
  virtual void Command(const ScriptCommandInfo& command, const std::vector<std::string>& words,
                       uint32_t end_offset) = 0;
  // The word (in small letters) that no command takes, "end" too, which
  // ends the run; `rest` is the script after it, which the run leaves unread.
  virtual void NoCommand(const ScriptRead& word, TextFile& rest) = 0;
  // An invalid number of a command, read up to `end_offset`, where the run
  // stops the launcher; the watched run goes on at the next line.
  virtual void Stopped(const RunErrorStop& stop, uint32_t end_offset) = 0;
};
// Null (the default) watches nothing.
void SetScriptObserver(ScriptObserver* watcher);
