// SPDX-License-Identifier: GPL-2.0-or-later
// The interpreter loop, the command table, and the commands that wait on the
// clock and the keyboard.
#include "script/script.h"

#include <array>
#include <string>
#include <vector>

#include "base/vk_logs.h"
#include "dos/crt.h"
#include "dos/dos_file.h"
#include "dos/dos_services.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "dos/word_reader.h"
#include "script/script_commands.h"
#include "script/script_observer.h"

namespace {

// The wait counts a BIOS tick as this long, a little short of the true
// 1/18.2 s: one second is 19 ticks.
constexpr float kSecondsPerTick = 0.054f;

void CommandWait(TextFile& script, ScriptRun&) {
  const auto seconds = static_cast<float>(ReadReal(script));
  CheckIo();
  WaitSec(seconds);
}

// Reads through the console, which is where the menu reads its keys after
// the script: an extended key gives 0 here and its scan code stays pending
// in the console, so that the next key read anywhere (a later "readkey", the
// menu loop) returns it.
void CommandReadkey(TextFile&, ScriptRun&) {
  ReadKey();
}

struct Command {
  ScriptCommandInfo info;
  void (*run)(TextFile& script, ScriptRun& run);
};

using enum ScriptArgument;
constexpr std::array<ScriptArgument, 0> kNoArguments{};
constexpr std::array kTwoFiles{File, File};
constexpr std::array kProgram{Program, Parameters};
constexpr std::array kOneFolder{Folder};
constexpr std::array kOneFile{File};
constexpr std::array kPicture{Picture};
constexpr std::array kOneReal{Real};
constexpr std::array kSpriteArguments{Number, Number, Number, Sprite};
constexpr std::array kMessageArguments{Number, Number, Number, Number, Message};

// "end" is no entry: like every word not listed it ends the run quietly.
// clang-format off
constexpr auto kCommands = std::to_array<Command>({
    {{"copy", kTwoFiles}, CommandCopy},
    {{"exec", kProgram}, CommandExec},
    {{"exec1", kProgram}, CommandExec1},
    {{"mkdir", kOneFolder}, CommandMkdir},
    {{"rmdir", kOneFolder}, CommandRmdir},
    {{"del", kOneFile}, CommandDel},
    {{"logo", kPicture}, CommandLogo},
    {{"sprite", kSpriteArguments}, CommandSprite},
    {{"wait", kOneReal}, CommandWait},
    {{"message", kMessageArguments}, CommandMessage},
    {{"readkey", kNoArguments}, CommandReadkey},
});
// clang-format on

// The same table without the routines.
constexpr std::array<ScriptCommandInfo, kCommands.size()> kCommandInfo = [] {
  std::array<ScriptCommandInfo, kCommands.size()> info{};
  for (size_t i = 0; i < kCommands.size(); ++i)
    info[i] = kCommands[i].info;
  return info;
}();

ScriptObserver* observer = nullptr;

// A watched run reads a command's arguments as the table lists them, which
// is how the command itself reads them, and runs nothing. After an invalid
// number, where the launcher stops, it goes on at the next line.
void FollowCommand(TextFile& script, const ScriptCommandInfo& command) {
  std::vector<std::string> words;
  try {
    for (const ScriptArgument argument : command.arguments) {
      if (IsWord(argument)) {
        words.push_back(ReadWord(script));
      } else if (argument == ScriptArgument::Number) {
        ReadUnsigned(script);
        CheckIo();
      } else {
        ReadReal(script);
        CheckIo();
      }
    }
  } catch (const RunErrorStop& stop) {
    observer->Stopped(stop, script.Consumed());
    SkipLine(script);
    return;
  }
  observer->Command(command, words, script.Consumed());
}

const Command* FindCommand(std::string_view word) {
  for (const Command& command : kCommands) {
    if (command.info.word == word) return &command;
  }
  return nullptr;
}

}  // namespace

std::span<const ScriptCommandInfo> ScriptCommandTable() {
  return kCommandInfo;
}

uint32_t ReadNumberArgument(TextFile& script) {
  const uint32_t value = ReadUnsigned(script);
  CheckIo();
  return value;
}

void LaunchScript(std::string_view path) {
  if (logs) WriteLog("[script]: Running Script: " + std::string(path));
  TextFile script;
  if (script.Open(path) != 0) {
    if (logs) WriteLog("[script]: Error while opening script file");
    return;
  }
  ScriptRun run;
  run.start_folder = DosGetCurrentDir();
  for (;;) {
    if (script.AtEnd()) {
      script.Close();
      if (logs) WriteLog("[script]: end");
      return;
    }
    std::string word = ReadWord(script);
    ALowCase(word);
    const Command* command = FindCommand(word);
    if (command == nullptr) {
      if (observer) observer->NoCommand({word, script.Consumed()}, script);
      script.Close();
      return;
    }
    if (observer) {
      FollowCommand(script, command->info);
    } else {
      command->run(script, run);
    }
  }
}

void SetScriptObserver(ScriptObserver* watcher) {
  observer = watcher;
}

void WaitSec(float seconds) {
  float sum = 0.0f;
  while (sum < seconds) {
    Wait1Tick();
    sum += kSecondsPerTick;
  }
}
