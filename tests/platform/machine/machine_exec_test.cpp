// SPDX-License-Identifier: GPL-2.0-or-later
// Starting a program through the machine: the front-end hears of it before
// and after, and stays alive while it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/stop_signals.h"
#include "platform/machine/machine.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs small shell scripts through Machine::Exec and checks what the attached front-end is told,
// and how host stop signals end a run. The recording front-end notes start, pumping and end in the
// order they arrive, and can ask the machine to stop from inside a pump. The fixture maps drive C
// to a scratch folder, so files written there on the host are the programs and folders that the
// DOS paths name. The signal tests build on both: a raised signal stays pending until the machine
// reaches a point where it may throw MachineStop.
class RecordingFrontend : public vpc::FrontendHooks {
 public:
  void Pump(vpc::Machine& machine) override {
    // Successive pumps collapse into one entry, since their number depends on timing. back() needs
    // a non-empty list, which holds because ProgramStarting pushes its entry when it sets running.
    if (running && events.back() != "pump") events.push_back("pump");
    if (running && stop_while_running) machine.Stop(0, "");
  }
  bool InputMayCome() const override { return false; }
  bool WaitUntil(vpc::Machine&, std::chrono::steady_clock::time_point) override { return false; }
  void ProgramStarting(vpc::Machine&) override {
    running = true;
    events.push_back("starting");
  }
  void ProgramEnded(vpc::Machine&) override {
    running = false;
    events.push_back("ended");
  }

  std::vector<std::string> events;
  bool running = false;
  bool stop_while_running = false;
};

class MachineExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path program = root_ / "run.sh";
    // The script sleeps so that there is time for a pump before it exits, and 3 cannot be mistaken
    // for the -1 that the tests start from. The temporary stream closes at the end of the
    // statement, so the text is on disk before the program is run.
    std::ofstream(program) << "#!/bin/sh\nsleep 0.1\nexit 3\n";
    ::chmod(program.c_str(), 0755);
  }

  vpc::MachineConfig Config() const {
    vpc::MachineConfig config;
    config.drives['C'] = root_;
    return config;
  }

  test_support::ScratchFolder scratch_;
  // Must stay declared after scratch_: members are initialised in declaration order, and this one
  // reads the folder's path.
  const fs::path root_ = scratch_.path();
};

TEST_F(MachineExecTest, TheFrontEndHearsOfTheProgramAndIsPumpedWhileItRuns) {
  vpc::Machine machine(Config());
  RecordingFrontend frontend;
  machine.SetFrontend(&frontend);
  int exit_code = -1;
  EXPECT_EQ(machine.Exec("C:\\RUN.SH", "", exit_code), vpc::DosError::None);
  EXPECT_EQ(exit_code, 3);
  EXPECT_EQ(frontend.events, (std::vector<std::string>{"starting", "pump", "ended"}));
}

TEST_F(MachineExecTest, TheCursorShowsAtOnceWhenTheScreenIsTheLaunchersAgain) {
  vpc::Machine machine(Config());               // the virtual clock
  // Eight frames at 70 Hz last about 114.3 ms, so 120 ms falls in the ninth frame, where the
  // blinking cursor is off.
  const std::chrono::milliseconds hidden(120);  // past 8 frames of 70 Hz
  machine.clock().AdvanceTo(hidden);
  ASSERT_FALSE(machine.card().CursorShown(hidden));
  int exit_code = -1;
  EXPECT_EQ(machine.Exec("C:\\RUN.SH", "", exit_code), vpc::DosError::None);
  // Asked at the clock's present time, because the clock may have moved on during Exec.
  EXPECT_TRUE(machine.card().CursorShown(machine.clock().Now()));
}

TEST_F(MachineExecTest, TheFrontEndHearsOfTheEndAlsoWhenTheRunIsStoppedMeanwhile) {
  vpc::Machine machine(Config());
  RecordingFrontend frontend;
  frontend.stop_while_running = true;
  machine.SetFrontend(&frontend);
  int exit_code = -1;
  EXPECT_THROW(machine.Exec("C:\\RUN.SH", "", exit_code), vpc::MachineStop);
  ASSERT_FALSE(frontend.events.empty());
  EXPECT_EQ(frontend.events.front(), "starting");
  EXPECT_EQ(frontend.events.back(), "ended");
}

// The host's stop signals, handled as vkstrt handles them; each test takes
// what it leaves pending.
class MachineSignalTest : public MachineExecTest {
 protected:
  void SetUp() override {
    MachineExecTest::SetUp();
    // Must come before a test raises anything: the default action of these signals would end the
    // test process itself.
    vpc::host::HandleStopSignals();
  }
  void TearDown() override {
    vpc::host::TakeStopSignal();
    MachineExecTest::TearDown();
  }
};

// Raises `signal` once the started program has started its own child.
class SignallingFrontend : public RecordingFrontend {
 public:
  SignallingFrontend(fs::path started, int signal)
      : started_(std::move(started)), signal_(signal) {}
  void Pump(vpc::Machine& machine) override {
    // The shell creates child.pid by redirection before echo fills it, so an existing but empty
    // file is still too early. The exists() check comes first because file_size() throws for a
    // missing file.
    if (running && !raised_ && fs::exists(started_) && fs::file_size(started_) > 0) {
      raised_ = true;
      std::raise(signal_);
    }
    RecordingFrontend::Pump(machine);
  }

 private:
  fs::path started_;
  int signal_;
  bool raised_ = false;
};

TEST_F(MachineSignalTest, ASignalWhileAProgramRunsEndsTheRunAndTheProgramsGroup) {
  // $$ is the shell's own process id and $! that of the background sleep. parent.pid is written
  // first, so once child.pid has content both files can be read. The wait keeps the shell alive
  // until something ends it.
  std::ofstream(root_ / "family.sh") << "#!/bin/sh\necho $$ > parent.pid\nsleep 300 &\n"
                                        "echo $! > child.pid\nwait\n";
  ::chmod((root_ / "family.sh").c_str(), 0755);
  // The host's process ids: a sandbox would show the program its own.
  vpc::MachineConfig config = Config();
  config.programs = vpc::ProgramTrust::Trusted;
  vpc::Machine machine(config);
  SignallingFrontend frontend(root_ / "child.pid", SIGTERM);
  machine.SetFrontend(&frontend);
  int exit_code = -1;
  // A try block instead of EXPECT_THROW, because the code and the signal inside the exception are
  // checked too.
  try {
    machine.Exec("C:\\FAMILY.SH", "", exit_code);
    ADD_FAILURE() << "the run went on";
  } catch (const vpc::MachineStop& stop) {
    EXPECT_EQ(stop.code, 128 + SIGTERM);
    EXPECT_EQ(stop.signal, SIGTERM);
  }
  EXPECT_EQ(frontend.events.back(), "ended");
  for (const char* pid_file : {"parent.pid", "child.pid"}) {
    std::string pid;
    std::ifstream(root_ / pid_file) >> pid;
    std::string state = "gone";
    if (std::ifstream stat{"/proc/" + pid + "/stat"}) {
      std::string line;
      std::getline(stat, line);
      // The stat line reads like "123 (sleep) S 1 ...". The name may itself contain spaces or
      // brackets, so the search is for the last ')', and the state letter stands two characters
      // after it.
      state = line.substr(line.rfind(')') + 2, 1);
    }
    // Z is a process that has ended but has not been reaped by its parent, which counts as ended
    // here.
    EXPECT_TRUE(state == "gone" || state == "Z") << pid_file << " " << state;
  }
}

TEST_F(MachineSignalTest, ADosCallEndsTheRunBeforeItDoesAnythingAndOnlyOnce) {
  vpc::Machine machine(Config());
  // No program is running, so the signal just waits until the DosService call below notices it.
  std::raise(SIGINT);
  try {
    machine.DosService().MakeDir("C:\\FIRST");
    ADD_FAILURE() << "the call went on";
  } catch (const vpc::MachineStop& stop) {
    EXPECT_EQ(stop.code, 128 + SIGINT);
  }
  EXPECT_FALSE(fs::exists(root_ / "FIRST"));
  // A second signal while the first stop is on its way out is not a second stop.
  std::raise(SIGHUP);
  EXPECT_EQ(machine.DosService().MakeDir("C:\\SECOND"), vpc::DosError::None);
  EXPECT_NO_THROW(machine.PumpFrontend());
}

TEST_F(MachineSignalTest, CleanUpWhileAnotherStopUnwindsIsNoSafePoint) {
  vpc::Machine machine(Config());
  struct CleanUp {
    vpc::Machine& machine;
    // A throw from here would end the process.
    ~CleanUp() { machine.DosService().MakeDir("C:\\CLEANED"); }
  };
  // The order matters: clean_up exists before the signal is raised, and Stop then throws, so the
  // destructor makes its DOS call during unwinding with the signal still pending.
  EXPECT_THROW(
      {
        const CleanUp clean_up{machine};
        std::raise(SIGQUIT);
        machine.Stop(0, "");
      },
      vpc::MachineStop);
  EXPECT_TRUE(fs::is_directory(root_ / "CLEANED"));
  // The signal still ends the run at the next safe point.
  EXPECT_THROW(machine.PumpFrontend(), vpc::MachineStop);
}

}  // namespace
