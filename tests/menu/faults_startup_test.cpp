// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up's files on a disk that misbehaves: the configuration, the
// log, the video report and the fonts. Each fault ends as a failure of that
// file ends, and nothing already written is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "base/vk_logs.h"
#include "dos/run_error.h"
#include "font/sfontvga.h"
#include "menu/korvn.h"
#include "platform/dos/dos_faults.h"
#include "platform/machine/stop.h"
#include "support/launcher_fixture.h"
#include "video/tbvga.h"

namespace {

namespace fs = std::filesystem;
using vpc::FaultOp;
using vpc::FaultPlan;

class StartupFaultsTest : public LauncherTest {
 protected:
  FaultPlan& Plan() {
    plan_ = std::make_shared<FaultPlan>();
    m().dos().SetFaultPlan(plan_);
    return *plan_;
  }

  // The error of the fatal stop that `step` must end in.
  template <typename Step>
  InOutError StopOf(Step step) {
    try {
      step();
    } catch (const RunErrorStop& stop) {
      return stop.error;
    }
    ADD_FAILURE() << "no fatal stop";
    return InOutError::FileNotFound;
  }

  // Ends the run as the program's end does, closing its files, and gives
  // the log as it is then.
  std::string LogAfterTheRun() {
    StartMachine(kStartTime);
    return ReadFile("Vkstartr.log");
  }

  std::shared_ptr<FaultPlan> plan_;
};

// A configuration longer than one 512-byte read, with the log switched on at
// its start: one labelled line per label read.
std::string LongIni() {
  std::string ini = "logs\r\n";
  for (int i = 0; i < 40; ++i)
    ini += "label 1 2 3 L" + std::to_string(i) + "\r\n";
  return ini;
}

TEST_F(StartupFaultsTest, AConfigurationReadFailingMidFileStopsWithTheLogSoFar) {
  const std::string ini = LongIni();
  ASSERT_GT(ini.size(), 512u);
  WriteFile("vkstrt.ini", ini);
  // Long ago, so that a rewrite shows; as the host keeps it.
  fs::last_write_time(root() / "vkstrt.ini",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  const auto old = fs::last_write_time(root() / "vkstrt.ini");
  Plan().Fail(FaultOp::Read, 2, "vkstrt.ini");

  EXPECT_EQ(StopOf([] { ReadConfiguration(); }), InOutError::ReadFault);
  const int labels = settings.label_count;
  const std::string log = LogAfterTheRun();
  ASSERT_TRUE(log.starts_with("31-5-09 14:05\r\n[ini]: label:  L0\r\n")) << log;
  // Every label read before the fault is in the log, each line whole.
  EXPECT_GT(labels, 20);
  EXPECT_LT(labels, 40);
  EXPECT_TRUE(log.ends_with("[ini]: label:  L" + std::to_string(labels - 1) + "\r\n")) << log;
  EXPECT_EQ(ReadFile("vkstrt.ini"), ini);
  EXPECT_EQ(fs::last_write_time(root() / "vkstrt.ini"), old);
}

// The log is made at the keyword "logs" and written line by line: a fault at
// either point is the fatal stop there, with the lines before it kept.
TEST_F(StartupFaultsTest, ALogThatCannotBeMadeOrWrittenStopsTheReading) {
  struct Case {
    const char* name;
    void (*plan)(FaultPlan&);
    InOutError error;
    bool old_log;     // a log of an earlier run is there
    const char* log;  // the log's content after the stop
  };
  const Case cases[] = {
      {"create fails", [](FaultPlan& p) { p.Fail(FaultOp::Create, 1, "vkstartr.log"); },
       InOutError::AccessDenied, false, nullptr},
      {"log turned read-only", [](FaultPlan& p) { p.MakeReadOnly("vkstartr.log"); },
       InOutError::AccessDenied, true, "old\r\n"},
      {"second line fails", [](FaultPlan& p) { p.Fail(FaultOp::Write, 2, "vkstartr.log"); },
       InOutError::WriteFault, false, "31-5-09 14:05\r\n[ini]: label:  L0\r\n"},
      {"disk fills in the second line", [](FaultPlan& p) { p.DiskFullAfter(40, "vkstartr.log"); },
       InOutError::DiskFull, false, "31-5-09 14:05\r\n[ini]: label:  L0\r\n[ini]:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartMachine(kStartTime);
    fs::remove(root() / "Vkstartr.log");
    if (c.old_log) WriteFile("Vkstartr.log", "old\r\n");
    WriteFile("vkstrt.ini", LongIni());
    c.plan(Plan());
    EXPECT_EQ(StopOf([] { ReadConfiguration(); }), c.error);
    if (c.log) {
      EXPECT_EQ(LogAfterTheRun(), c.log);
    } else {
      EXPECT_FALSE(FileExists("Vkstartr.log"));
    }
  }
}

// A configuration that cannot be opened for any reason is a missing one; a
// read-only one reads as usual, since it is opened for reading only.
TEST_F(StartupFaultsTest, AConfigurationThatWillNotOpenEndsWithCode1) {
  WriteFile("vkstrt.ini", "dir RES\r\n");
  Plan().Fail(FaultOp::Open, 1, "vkstrt.ini");
  PushKeys("x");
  try {
    ReadConfiguration();
    ADD_FAILURE() << "the reading went on";
  } catch (const vpc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_TRUE(ConsoleText().starts_with("Error while Reading ini file\n"));

  StartMachine(kStartTime);
  Plan().MakeReadOnly("*");
  ReadConfiguration();
  EXPECT_EQ(settings.dir, "RES");
}

TEST_F(StartupFaultsTest, AVideoReportThatCannotBeMadeOrWrittenIsTheFatalStop) {
  struct Case {
    FaultOp op;
    InOutError error;
  };
  for (const Case c : {Case{FaultOp::Create, InOutError::AccessDenied},
                       Case{FaultOp::Write, InOutError::WriteFault}}) {
    SCOPED_TRACE(static_cast<int>(c.op));
    StartMachine(kStartTime);
    Plan().Fail(c.op, 1, "vbe.log");
    TVesaScreen screen;
    EXPECT_EQ(StopOf([&] { screen.Init(TVbeMemMode::VGA, 0); }), c.error);
  }
}

TEST_F(StartupFaultsTest, AFontDescriptionThatWillNotOpenHaltsAndOneThatFailsToReadStops) {
  WriteFile("RES/font/sysfont.txt", "65 a.tga\r\nend\r\n");
  Plan().Fail(FaultOp::Open, 1, "sysfont.txt");
  PushKeys("\r");
  TvgaGraphFont2 font;
  try {
    font.Create("RES\\font", "sysfont.txt", 1);
    ADD_FAILURE() << "the font was made";
  } catch (const vpc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(ConsoleText(), "Error while loading font: RES\\font\\sysfont.txt\nHalting\n\n");

  Plan().Fail(FaultOp::Read, 1, "sysfont.txt");
  EXPECT_EQ(StopOf([&] { font.Create("RES\\font", "sysfont.txt", 1); }), InOutError::ReadFault);
  EXPECT_EQ(ReadFile("RES/font/sysfont.txt"), "65 a.tga\r\nend\r\n");
}

}  // namespace
