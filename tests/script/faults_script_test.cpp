// SPDX-License-Identifier: GPL-2.0-or-later
// Script commands on a disk that misbehaves: what each fault ends in, and
// that nothing is lost on the way (the log's lines so far, the copy's source,
// a destination that is whole or absent).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dos/cp866_literal.h"
#include "dos/crt.h"
#include "dos/run_error.h"
#include "platform/dos/dos_faults.h"
#include "script_fixture.h"

namespace {

namespace fs = std::filesystem;
using vpc::FaultOp;
using vpc::FaultPlan;
using Lines = std::vector<std::string>;

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(i * 13 + i / 251);
  return bytes;
}

class FaultsTest : public ScriptTest {
 protected:
  FaultPlan& Plan() {
    plan_ = std::make_shared<FaultPlan>();
    m().dos().SetFaultPlan(plan_);
    return *plan_;
  }

  // A file whose time stamp lies in the past, so that any write shows.
  fs::file_time_type WriteOld(const std::string& relative, const std::string& bytes) {
    WriteFile(relative, bytes);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(root() / relative, old);
    return fs::last_write_time(root() / relative);
  }

  // Runs the script and gives the error of the fatal stop it must end in.
  InOutError RunToStop(std::string_view script) {
    try {
      Run(script);
    } catch (const RunErrorStop& stop) {
      return stop.error;
    }
    ADD_FAILURE() << "the script ended without the fatal stop";
    return InOutError::FileNotFound;
  }

  // Ends the run as the program's end does, closing its files, and gives
  // the log as it is then; a fresh machine with a new log follows (the files
  // on C: stay).
  std::string LogAfterTheRun() {
    StartMachine(kStartTime);
    std::string log = ReadFile("Vkstartr.log");
    OpenLog();
    return log;
  }
  // The lines of that log after the time stamp, as Logged gives them.
  Lines LoggedByTheRun() { return LoggedLines(LogAfterTheRun()); }

  std::shared_ptr<FaultPlan> plan_;
};

constexpr std::string_view kMakeFolder = u8"[script]: Создание каталога: "_cp866;

constexpr size_t kSourceBytes = 5000;  // three blocks of the copy
constexpr const char* kCopy = "copy SRC.DAT DST.DAT\r\nmkdir after\r\n";

// Every disk error in a copy's loop or closes takes the fatal stop; the
// partial destination goes with it, the source stays as it was, and the lines
// logged before are in the log.
TEST_F(FaultsTest, ADiskErrorInACopyStopsAndLeavesNoDestination) {
  struct Case {
    const char* name;
    FaultOp op;
    uint32_t nth;
    const char* file;
    InOutError error;
  };
  const Case cases[] = {
      {"first read", FaultOp::Read, 1, "src.dat", InOutError::ReadFault},
      {"third read", FaultOp::Read, 3, "src.dat", InOutError::ReadFault},
      {"second write", FaultOp::Write, 2, "dst.dat", InOutError::WriteFault},
      {"source close", FaultOp::Close, 1, "src.dat", InOutError::WriteFault},
      {"destination close", FaultOp::Close, 1, "dst.dat", InOutError::WriteFault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root() / "after");
    const auto stamp = WriteOld("SRC.DAT", Pattern(kSourceBytes));
    WriteFile("DST.DAT", "an older destination");
    Plan().Fail(c.op, c.nth, c.file);
    EXPECT_EQ(RunToStop(kCopy), c.error);
    EXPECT_FALSE(FileExists("DST.DAT"));
    EXPECT_FALSE(FileExists("after"));
    EXPECT_EQ(ReadFile("SRC.DAT"), Pattern(kSourceBytes));
    EXPECT_EQ(fs::last_write_time(root() / "SRC.DAT"), stamp);
    EXPECT_EQ(LoggedByTheRun().back(), "[script]: copying file SRC.DAT to DST.DAT");
  }
}

// When even the clean-up's delete fails, the stop still reports the first
// error and nothing crashes on the way out.
TEST_F(FaultsTest, ACopyWhoseCleanUpFailsStillStopsWithTheFirstError) {
  WriteOld("SRC.DAT", Pattern(kSourceBytes));
  Plan().Fail(FaultOp::Write, 2, "dst.dat").Fail(FaultOp::Delete, 1, "dst.dat");
  EXPECT_EQ(RunToStop(kCopy), InOutError::WriteFault);
  EXPECT_EQ(ReadFile("DST.DAT"), Pattern(kSourceBytes).substr(0, 2048));
  EXPECT_EQ(plan_->failures(), 2u);
}

// Faults the copy reports itself: the console line, a wait for Enter, and
// the script goes on; a full disk removes what was written.
TEST_F(FaultsTest, FaultsTheCopyReportsLeaveTheDestinationWholeOrAbsent) {
  struct Case {
    const char* name;
    void (*plan)(FaultPlan&);
    const char* destination_after;  // nullptr: no destination
  };
  const Case cases[] = {
      {"disk full after 3000 bytes", [](FaultPlan& p) { p.DiskFullAfter(3000, "dst.dat"); },
       nullptr},
      {"disk full at once", [](FaultPlan& p) { p.DiskFullAfter(0, "dst.dat"); }, nullptr},
      {"source will not open", [](FaultPlan& p) { p.Fail(FaultOp::Open, 1, "src.dat"); }, "old"},
      {"source turned read-only", [](FaultPlan& p) { p.MakeReadOnly("src.dat"); }, "old"},
      {"destination will not be made", [](FaultPlan& p) { p.Fail(FaultOp::Create, 1); }, "old"},
      {"destination turned read-only", [](FaultPlan& p) { p.MakeReadOnly("DST.*"); }, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root() / "after");
    const auto stamp = WriteOld("SRC.DAT", Pattern(kSourceBytes));
    WriteFile("DST.DAT", "old");
    c.plan(Plan());
    PushKeys("\r");
    const size_t console_before = ConsoleText().size();
    Run(kCopy);
    EXPECT_EQ(ConsoleText().substr(console_before),
              "error while copying file SRC.DAT to DST.DAT\n\n");
    EXPECT_TRUE(FileExists("after"));
    if (c.destination_after) {
      EXPECT_EQ(ReadFile("DST.DAT"), c.destination_after);
    } else {
      EXPECT_FALSE(FileExists("DST.DAT"));
    }
    EXPECT_EQ(ReadFile("SRC.DAT"), Pattern(kSourceBytes));
    EXPECT_EQ(fs::last_write_time(root() / "SRC.DAT"), stamp);
  }
}

// A copy whose source turns read-only while it runs is not disturbed: its
// handle keeps the access it was opened with.
TEST_F(FaultsTest, ASourceTurningReadOnlyDuringTheCopyChangesNothing) {
  WriteOld("SRC.DAT", Pattern(kSourceBytes));
  Plan().ReadOnlyAfter(FaultOp::Read, 1, "src.dat", "src.dat");
  Run(kCopy);
  EXPECT_EQ(ReadFile("DST.DAT"), Pattern(kSourceBytes));
  Run("del SRC.DAT\r\n");  // ignored, as every failing del
  EXPECT_EQ(ReadFile("SRC.DAT"), Pattern(kSourceBytes));
}

// The script file is read in blocks of 512 bytes: a read that fails after
// the first block stops the run where it is, after the commands before it.
TEST_F(FaultsTest, AFailingScriptReadStopsAfterTheCommandsReadSoFar) {
  std::string script;
  for (int i = 0; i < 60; ++i)
    script += "mkdir d" + std::to_string(i) + "\r\n";
  ASSERT_GT(script.size(), 512u);
  Plan().Fail(FaultOp::Read, 2, "s.txt");
  EXPECT_EQ(RunToStop(script), InOutError::ReadFault);
  const Lines logged = LoggedByTheRun();
  ASSERT_FALSE(logged.empty());
  const size_t done = logged.size();
  EXPECT_GT(done, 40u);
  EXPECT_LT(done, 60u);
  EXPECT_EQ(logged.back(), std::string(kMakeFolder) + "d" + std::to_string(done - 1));
  EXPECT_TRUE(FileExists("d" + std::to_string(done - 1)));
  EXPECT_FALSE(FileExists("d" + std::to_string(done)));
}

// A log that cannot take the next line ends the program at that line; the
// lines before it are all in the file.
TEST_F(FaultsTest, ALogThatFailsKeepsEveryLineWrittenBefore) {
  const std::string script = "mkdir a\r\nmkdir b\r\nmkdir c\r\n";
  const std::string before = "31-5-09 14:05\r\n[script]: Running Script: C:\\s.txt\r\n";
  const std::string made_a = std::string(kMakeFolder) + "a\r\n";
  struct Case {
    const char* name;
    void (*plan)(FaultPlan&);
    InOutError error;
    std::string log;  // the whole log after the run
    bool made_a;
  };
  const Case cases[] = {
      {"write fault", [](FaultPlan& p) { p.Fail(FaultOp::Write, 3, "vkstartr.log"); },
       InOutError::WriteFault, before + made_a, true},
      // The disk fills 9 bytes into the first mkdir line.
      {"disk full", [](FaultPlan& p) { p.DiskFullAfter(60, "vkstartr.log"); }, InOutError::DiskFull,
       before + made_a.substr(0, 9), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root() / "a");
    c.plan(Plan());
    EXPECT_EQ(RunToStop(script), c.error);
    EXPECT_EQ(LogAfterTheRun(), c.log);
    EXPECT_EQ(FileExists("a"), c.made_a);
    EXPECT_FALSE(FileExists("b")) << "a command ran after its line was lost";
  }
}

TEST_F(FaultsTest, APictureReadFaultStopsAndLeavesThePicture) {
  std::string bmp(65078, '\x11');
  WriteOld("pic.bmp", bmp);
  Plan().Fail(FaultOp::Read, 2, "pic.bmp");
  EXPECT_EQ(RunToStop("logo pic.bmp\r\n"), InOutError::ReadFault);
  EXPECT_EQ(ReadFile("pic.bmp"), bmp);
  // Pictures are opened for writing too: a read-only one is not shown.
  Plan().MakeReadOnly("pic.bmp");
  Run("logo pic.bmp\r\n");
  EXPECT_EQ(Screen(0), 0);
  EXPECT_EQ(ReadFile("pic.bmp"), bmp);
}

// A tail goes to the program as its words; nothing in it reaches a shell.
TEST_F(FaultsTest, AProgramsTailReachesItAsLiteralWords) {
  WriteFile("show.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> args.txt; done\n");
  ASSERT_EQ(::chmod((root() / "show.sh").c_str(), 0755), 0);
  Run("exec show.sh \"a;b $(touch x) `touch y` >z |w &v\"\r\n");
  EXPECT_EQ(ReadFile("args.txt"), "a;b\n$(touch\nx)\n`touch\ny`\n>z\n|w\n&v\n");
  for (const char* stray : {"x", "y", "z"})
    EXPECT_FALSE(FileExists(stray)) << stray;
}

}  // namespace
