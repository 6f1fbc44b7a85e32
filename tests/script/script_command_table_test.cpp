// SPDX-License-Identifier: GPL-2.0-or-later
// The command table as data must say exactly what each command reads: a
// script written from it runs every command and the command after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/script.h"
#include "script_fixture.h"

namespace {

using ScriptCommandTableTest = ScriptTest;

TEST_F(ScriptCommandTableTest, EachCommandReadsTheArgumentsTheTableLists) {
  ASSERT_FALSE(ScriptCommandTable().empty());
  for (const ScriptCommandInfo& command : ScriptCommandTable()) {
    SCOPED_TRACE(std::string(command.word));
    // Each kind in a form that the other reads refuse: "$1" is no real
    // number, "1.5" no unsigned one, and a word is neither.
    std::string line(command.word);
    int words = 0;
    for (const ScriptArgument argument : command.arguments) {
      if (IsWord(argument)) {
        line += " w" + std::to_string(++words);
      } else {
        line += argument == ScriptArgument::Number ? " $1" : " 1.5";
      }
    }
    std::filesystem::remove_all(root() / "w1");
    std::filesystem::remove_all(root() / "w2");
    std::filesystem::remove_all(root() / "MARK");
    // What the commands need to act without stopping: a file to copy, a
    // folder to remove, a key to take.
    if (command.word == "rmdir") {
      std::filesystem::create_directories(root() / "w1");
    } else {
      WriteFile("w1", "x");
    }
    if (command.word == "readkey") PushKeys("a");
    Run(line + "\r\nmkdir MARK\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(root() / "MARK")) << line;
  }
}

}  // namespace
