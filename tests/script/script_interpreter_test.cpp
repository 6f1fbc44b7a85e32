// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "dos/realmode.h"
#include "dos/run_error.h"
#include "script/script.h"
#include "script_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Runs short scripts and checks how the interpreter reads them: where a run ends, how numbers and
// missing arguments are taken, and how waiting and key reading behave. Most tests judge a run by
// the log and by a marker folder x that a later mkdir would make, so its absence shows that the
// script stopped early. A fatal stop arrives as a RunErrorStop exception, while a written end or
// an unknown command ends the run quietly, without the end line in the log.
constexpr std::string_view kMadeX = u8"[script]: Создание каталога: x"_cp866;
constexpr std::string_view kDeletedEnd = u8"[script]: удаление файла: end"_cp866;

TEST_F(ScriptTest, TheRunEndsWithTheEndLineOnlyWhenTheFileIsUsedUpAtACommandBoundary) {
  struct Case {
    const char* name;
    std::string script;
    Lines logged;
  };
  const std::string made_x(kMadeX);
  const std::vector<Case> cases = {
      {"empty", "", {"[script]: end"}},
      {"end of file mark", std::string("\x1A") + "mkdir y", {"[script]: end"}},
      {"line end after the last command", "mkdir x\r\n", {made_x, "[script]: end"}},
      {"written end", "mkdir x\r\nend\r\nmkdir y\r\n", {made_x}},
      {"misspelt command", "mkdir x\r\nmkdri y\r\nmkdir y\r\n", {made_x}},
      {"mixed case", "MkDIR x\r\n", {made_x, "[script]: end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine and log for each case, so the lines compared are of this run alone. The files
    // on C: stay, which is why x is removed at the end of the pass.
    StartMachine(kStartTime);
    OpenLog();
    Run(c.script);
    EXPECT_EQ(Logged(), c.logged);
    EXPECT_FALSE(FileExists("y"));
    std::filesystem::remove_all(root() / "x");
  }
}

TEST_F(ScriptTest, AScriptThatCannotBeOpenedIsLoggedAndNothingElseHappens) {
  // Launched directly, because Run would first create the script file.
  LaunchScript("C:\\script\\none.txt");
  const std::string log = ReadFile("Vkstartr.log");
  EXPECT_NE(log.find("\r\n[script]: Running Script: C:\\script\\none.txt\r\n"
                     "[script]: Error while opening script file\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("[script]: end"), std::string::npos);
}

TEST_F(ScriptTest, WithLoggingOffNothingIsLogged) {
  ResetLogs();
  Run("mkdir x\r\n");
  EXPECT_TRUE(FileExists("x"));
  EXPECT_EQ(ReadFile("Vkstartr.log").find("[script]"), std::string::npos);
}

TEST_F(ScriptTest, ArgumentsPastTheEndOfTheFileReadAsEnd) {
  WriteFile("end", "doomed");
  // With no word left in the file, the argument reads as "end", so the file of that name is
  // deleted.
  Run("del");
  EXPECT_FALSE(FileExists("end"));
  EXPECT_EQ(Logged(), (Lines{std::string(kDeletedEnd), "[script]: end"}));
}

TEST_F(ScriptTest, WaitCountsTickChangesAtPoint054SecondsEach) {
  struct Case {
    const char* seconds;
    uint32_t ticks;
  };
  // The count is rounded up: 1 / 0.054 is 18.5 and gives 19, 2 / 0.054 is 37.04 and gives 38. Zero
  // and negative times do not wait.
  for (const Case& c : {Case{"0", 0}, Case{"-2", 0}, Case{"1", 19}, Case{"2", 38}, Case{"3", 56},
                        Case{"0.5", 10}, Case{"1.5e0", 28}}) {
    SCOPED_TRACE(c.seconds);
    const uint32_t before = BiosTickCount();
    Run(std::string("wait ") + c.seconds);
    EXPECT_EQ(BiosTickCount() - before, c.ticks);
  }
}

TEST_F(ScriptTest, AnInvalidNumberStopsTheProgramAtOnce) {
  // A decimal comma, a letter, a minus sign where an unsigned number is read, and a missing
  // argument, which reads as "end".
  for (const char* script : {"wait 2,5\r\nmkdir x\r\n", "sprite 1 y 1 a.tga\r\nmkdir x\r\n",
                             "message 1 2 3 -4 hi\r\nmkdir x\r\n", "wait"}) {
    SCOPED_TRACE(script);
    try {
      Run(script);
      ADD_FAILURE() << "no stop";
    } catch (const RunErrorStop& stop) {
      EXPECT_EQ(stop.error, InOutError::InvalidInput);
    }
    EXPECT_FALSE(FileExists("x"));
    ClearPendingIoError();
  }
}

TEST_F(ScriptTest, ReadkeyTakesOneKeyAndLeavesAnExtendedKeysScanCodePending) {
  PushKey({0x1E, 'a'});
  // An extended key is read as two, first a zero and then its scan code. The second readkey takes
  // only the zero, so 0x48 is left.
  PushKey({0x48, 0});  // Up
  Run("readkey\r\nreadkey\r\n");
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_FALSE(KeyPressed());

  // A later readkey takes the pending scan code as its key.
  PushKey({0x50, 0xE0});  // grey Down
  Run("readkey\r\n");
  Run("readkey\r\n");
  EXPECT_FALSE(KeyPressed());
}

TEST_F(ScriptTest, AnUnquotedTwoWordMessageEndsTheScriptAtItsSecondWord) {
  // The message takes four numbers and one word, so "words" is read as the next command, and an
  // unknown command ends the run.
  Run("message 0 0 0 1 two words\r\nmkdir x\r\n");
  EXPECT_FALSE(FileExists("x"));
  EXPECT_EQ(Logged(), Lines{});
}

}  // namespace
