// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dos/dos_exec.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Checks how a DOS command tail is split into arguments, and how Exec runs a host program: the
// arguments, folder and environment it gets, its exit code, the errors when it cannot start, and
// what is left when the wait is broken off. The first test calls SplitCommandTail alone. The
// others share the DosExec fixture: they write shell scripts onto the drives, run them through
// Exec and read back the files the scripts leave under base_. Exec calls the function it is given
// while the program runs, and a test can throw from it to end the wait.
TEST(CommandTail, SplitsAsTheCRuntimeDoes) {
  struct Case {
    std::string tail;
    Args args;
  };
  // Quotes group text without splitting the word around them, so a"b c"d is the one argument ab
  // cd. An empty pair of quotes still makes an argument, while blanks alone make none.
  const Case cases[] = {
      {"", {}},
      {"   \t ", {}},
      {" one  two\tthree ", {"one", "two", "three"}},
      {"\"two words\" x", {"two words", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x", {"", "x"}},
      {"\"open to the end", {"open to the end"}},
      {"a\\b\\\\c", {"a\\b\\\\c"}},           // backslashes not before a quote stay
      {"\\\"x\\\"", {"\"x\""}},               // \" is a literal quote
      {"\\\\\"a b\"", {"\\a b"}},             // \\" is a backslash, then grouping
      {"\\\\\\\"q", {"\\\"q"}},               // \\\" is a backslash and a quote
      {"C:\\GAME\\ x", {"C:\\GAME\\", "x"}},  // a trailing backslash before a blank
      {"first\rignored", {"first"}},          // a CR ends the tail
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandTail(c.tail), c.args) << c.tail;
  }
}

class DosExec : public DosTest {
 protected:
  // The recorder writes beside the drives, which a sandbox hides.
  void SetUp() override {
    DosTest::SetUp();
    dos().SetPrograms(ProgramTrust::Trusted);
  }
  // A script that records its arguments, working folder and one variable of
  // its environment, then ends with the code given.
  void WriteRecorder(const fs::path& path, int exit_code, mode_t mode = 0755) {
    // Each argument gets a line of its own, so a blank inside one cannot be taken for a split. The
    // sleep keeps the script alive long enough for the polling function to be called, which a test
    // below counts on.
    WriteHost(path,
              "#!/bin/sh\n"
              "printf '%s\\n' \"$@\" > '" +
                  (base_ / "args.txt").string() +
                  "'\n"
                  "pwd -P > '" +
                  (base_ / "cwd.txt").string() +
                  "'\n"
                  "printf '%s' \"$VK_DOS_EXEC_TEST\" > '" +
                  (base_ / "env.txt").string() +
                  "'\n"
                  "sleep 0.05\n"
                  "exit " +
                  std::to_string(exit_code) + "\n");
    // chmod is not subject to the umask, so the script gets exactly this mode; 0644 makes one that
    // may not be run.
    chmod(path.c_str(), mode);
  }
};

TEST_F(DosExec, RunsAHostProgramWithLiteralArgumentsInTheCurrentFolder) {
  fs::create_directory(c_ / "Game");
  WriteRecorder(c_ / "Game" / "run.sh", 7);
  ASSERT_EQ(setenv("VK_DOS_EXEC_TEST", "inherited", 1), 0);
  ASSERT_EQ(dos().ChangeDir("GAME"), DosError::None);

  // Everything here that a shell would act on must arrive as plain text. The blank inside $(touch
  // pwned) is not quoted, so it splits into two arguments. The last word goes in as code page
  // bytes and must reach the script as UTF-8.
  const std::string tail =
      " plain \"two words\" a;b $(touch pwned) `touch tick` >out.txt 'q' \\\"lit\\\" " +
      Cp("привет");
  int code = -1;
  int polls = 0;
  ASSERT_EQ(dos().Exec("RUN.SH", tail, code, [&] { ++polls; }), DosError::None);
  unsetenv("VK_DOS_EXEC_TEST");
  EXPECT_EQ(code, 7);
  EXPECT_GT(polls, 0);
  EXPECT_EQ(ReadHost(base_ / "args.txt"),
            "plain\ntwo words\na;b\n$(touch\npwned)\n`touch\ntick`\n>out.txt\n'q'\n\"lit\"\n"
            "привет\n");
  EXPECT_EQ(ReadHost(base_ / "cwd.txt"), (c_ / "Game").string() + "\n");
  EXPECT_EQ(ReadHost(base_ / "env.txt"), "inherited");
  // Had a shell seen the tail, it would have made these files, in the program's folder or at the
  // root of the drive.
  for (const char* stray : {"pwned", "tick", "out.txt"}) {
    EXPECT_FALSE(fs::exists(c_ / "Game" / stray)) << stray;
    EXPECT_FALSE(fs::exists(c_ / stray)) << stray;
  }
}

TEST_F(DosExec, TheWorkingFolderIsTheCurrentDrivesFolder) {
  fs::create_directory(d_ / "work");
  WriteRecorder(c_ / "tool.sh", 0);
  ASSERT_EQ(dos().ChangeDir("D:\\WORK"), DosError::None);
  // SetDrive counts from 0 for A:, so 3 is D:. The program lies on C:, which tells its own folder
  // apart from the current one.
  ASSERT_EQ(dos().SetDrive(3), DosError::None);
  int code = -1;
  ASSERT_EQ(dos().Exec("C:\\TOOL.SH", "", code, {}), DosError::None);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadHost(base_ / "cwd.txt"), (d_ / "work").string() + "\n");
  EXPECT_EQ(ReadHost(base_ / "args.txt"), "\n");  // printf with no arguments
}

TEST_F(DosExec, ProgramsThatCannotStart) {
  fs::create_directory(c_ / "folder");
  WriteRecorder(c_ / "plain.sh", 0, 0644);
  WriteHost(c_ / "GAME.EXE", "MZ");
  int code = -1;
  EXPECT_EQ(dos().Exec("missing.sh", "", code, {}), DosError::FileNotFound);
  EXPECT_EQ(dos().Exec("nodir\\x.sh", "", code, {}), DosError::PathNotFound);
  EXPECT_EQ(dos().Exec("plain.sh", "", code, {}), DosError::AccessDenied);
  EXPECT_EQ(dos().Exec("game.exe", "", code, {}), DosError::AccessDenied);
  EXPECT_EQ(dos().Exec("folder", "", code, {}), DosError::AccessDenied);
  // A failed Exec leaves the exit code alone, and no args.txt means that plain.sh did not run.
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(fs::exists(base_ / "args.txt"));
}

TEST_F(DosExec, AStopWhileWaitingEndsTheProgram) {
  // exec puts sleep in the place of the shell, so the process to be ended is the sleep itself.
  WriteHost(c_ / "long.sh", "#!/bin/sh\nexec sleep 30\n");
  chmod((c_ / "long.sh").c_str(), 0755);
  int code = -1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(dos().Exec("long.sh", "", code, [] { throw std::runtime_error("stop"); }),
               std::runtime_error);
  // Well below the 30 seconds of the sleep, so waiting for the program's own end would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Whether the process is still there to do anything (a zombie is not).
bool Running(const std::string& pid_text) {
  // The state letter stands two characters after the parenthesis that closes the process name. The
  // name may hold parentheses itself, so the last one counts: in "12 (a) b) S 1" the state is S.
  // Empty text has no parenthesis and counts as not running.
  const std::string stat = ReadFile("/proc/" + pid_text + "/stat");
  const size_t end_of_name = stat.rfind(')');
  return end_of_name != std::string::npos && end_of_name + 2 < stat.size() &&
         stat[end_of_name + 2] != 'Z';
}

TEST_F(DosExec, AStopWhileWaitingEndsWhatTheProgramStartedToo) {
  struct Case {
    const char* name;
    std::string prefix;        // first in the program
    std::chrono::seconds max;  // for the whole end
  };
  // An ignored signal is inherited by child processes, so in the second case SIGTERM ends neither
  // the shell nor its sleep, and the longer limit leaves time for a stronger means.
  const Case cases[] = {
      {"ends on SIGTERM", "", std::chrono::seconds(1)},
      {"ignores SIGTERM", "trap '' TERM\n", std::chrono::seconds(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A pid left from the first case would stop the second before its own child had started.
    fs::remove(base_ / "child.pid");
    WriteHost(c_ / "family.sh",
              "#!/bin/sh\n" + c.prefix + "echo $$ > '" + (base_ / "parent.pid").string() +
                  "'\nsleep 300 &\necho $! > '" + (base_ / "child.pid").string() + "'\nwait\n");
    chmod((c_ / "family.sh").c_str(), 0755);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::chrono::steady_clock::time_point stopped;
    int code = -1;
    EXPECT_THROW(dos().Exec("family.sh", "", code,
                            [&] {
                              // The shell creates child.pid empty and then fills it, so the test
                              // is for content. The parent's pid is written earlier and is there
                              // by then.
                              const bool started = !ReadFile(base_ / "child.pid").empty();
                              if (started || std::chrono::steady_clock::now() > give_up) {
                                // Timed from the throw, so a slow start of the script does not
                                // count against the limit.
                                stopped = std::chrono::steady_clock::now();
                                throw std::runtime_error("stop");
                              }
                            }),
                 std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, c.max);
    const std::string parent = ReadFile(base_ / "parent.pid");
    const std::string child = ReadFile(base_ / "child.pid");
    ASSERT_FALSE(child.empty());
    // echo ends the pid with a newline, which must not get into the /proc path.
    EXPECT_FALSE(Running(parent.substr(0, parent.find('\n')))) << "the program survived";
    EXPECT_FALSE(Running(child.substr(0, child.find('\n')))) << "its child survived";
  }
}

}  // namespace
}  // namespace vpc::testing
