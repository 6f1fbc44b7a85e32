// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/vk_logs.h"

#include <gtest/gtest.h>

#include <string>

#include "dos/run_error.h"
#include "support/launcher_fixture.h"

namespace {

// Checks the log through the bytes that reach its file: a time stamp line, then each written line
// ended by CR LF. InitLogs must come first; it creates or empties the file, and the stamp follows
// with the first WriteLog or FlushLog. Failures arrive as RunErrorStop.
class LogsTest : public LauncherTest {};

TEST_F(LogsTest, TimeStampLine) {
  // The time is left out at exactly midnight, yet 30 seconds past it is written as 00:00. Day and
  // month have no leading zero, and the year keeps two digits.
  const struct {
    vpc::DateTime start;
    const char* line;
  } cases[] = {
      {{2009, 5, 31, 14, 5, 9}, "31-5-09 14:05"},     {{2010, 1, 7, 9, 3, 0}, "7-1-10 09:03"},
      {{2009, 3, 1, 0, 0, 30}, "1-3-09 00:00"},       {{2009, 3, 1, 0, 0, 0}, "1-3-09"},
      {{2000, 12, 25, 23, 59, 59}, "25-12-00 23:59"}, {{1999, 10, 10, 0, 1, 0}, "10-10-99 00:01"},
  };
  for (const auto& c : cases) {
    StartMachine(c.start);
    InitLogs("Vkstartr.log");
    WriteLog("x");
    EXPECT_EQ(ReadFile("Vkstartr.log"), std::string(c.line) + "\r\nx\r\n") << c.line;
  }
}

TEST_F(LogsTest, EveryLineReachesTheFileAtOnce) {
  InitLogs("Vkstartr.log");
  // The stamp waits for the first line.
  EXPECT_EQ(ReadFile("Vkstartr.log"), "");
  WriteLog("[ini]: menu:  \x88\xA3\xE0\xA0");
  EXPECT_EQ(ReadFile("Vkstartr.log"), "31-5-09 14:05\r\n[ini]: menu:  \x88\xA3\xE0\xA0\r\n");
  WriteLog("");
  EXPECT_EQ(ReadFile("Vkstartr.log"), "31-5-09 14:05\r\n[ini]: menu:  \x88\xA3\xE0\xA0\r\n\r\n");
  // Lines longer than any buffer arrive whole.
  const std::string long_line(1000, 'z');
  WriteLog(long_line);
  EXPECT_EQ(ReadFile("Vkstartr.log").size(), 15u + 20u + 2u + 1002u);
}

TEST_F(LogsTest, InitLogsEmptiesAnOldLog) {
  WriteFile("Vkstartr.log", "old run\r\nold line\r\n");
  InitLogs("Vkstartr.log");
  WriteLog("new");
  EXPECT_EQ(ReadFile("Vkstartr.log"), "31-5-09 14:05\r\nnew\r\n");
}

TEST_F(LogsTest, NameIsCutTo255Bytes) {
  // 251 letters and ".log" make exactly 255 bytes, so "-cut-off" is dropped.
  const std::string name(251, 'n');
  InitLogs(name + ".log" + "-cut-off");
  WriteLog("x");
  EXPECT_EQ(ReadFile(name + ".log"), "31-5-09 14:05\r\nx\r\n");
}

TEST_F(LogsTest, FailuresAreTheFatalStop) {
  const auto error_of = [](auto call) {
    try {
      call();
    } catch (const RunErrorStop& stop) {
      return stop.error;
    }
    return InOutError{};
  };
  // This has to precede the InitLogs calls, as it relies on no log being open.
  EXPECT_EQ(error_of([] { WriteLog("before"); }), InOutError::FileNotOpen);
  EXPECT_EQ(error_of([] { InitLogs("NOFOLDER\\Vkstartr.log"); }), InOutError::PathNotFound);
  WriteFile("locked.log", "");
  std::filesystem::permissions(root() / "locked.log", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(error_of([] { InitLogs("locked.log"); }), InOutError::AccessDenied);
}

TEST_F(LogsTest, CloseLogClosesTheFile) {
  InitLogs("Vkstartr.log");
  // Set by hand so that the check below can see CloseLog clear it.
  logs = true;
  FlushLog();
  EXPECT_EQ(ReadFile("Vkstartr.log"), "31-5-09 14:05\r\n");
  CloseLog();
  EXPECT_FALSE(logs);
  EXPECT_THROW(WriteLog("after"), RunErrorStop);
}

}  // namespace
