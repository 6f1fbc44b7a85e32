// Starting a program through the machine: the front-end hears of it before
// and after, and stays alive while it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;

// Runs a short shell script through Machine::Exec and checks the order in which the front-end
// hears of it. Exec is expected to announce the start, pump while the script runs and announce the
// end, even when a pump stops the machine and the run leaves by an exception. Each test gets a
// fresh host folder mapped as drive C, with the script inside it.
class RecordingFrontend : public vpc::FrontendHooks {
 public:
  void Pump(vpc::Machine& machine) override {
    // Only the first of several pumps in a row is recorded, so the expected list does not depend
    // on how long the script takes.
    if (running && events.back() != "pump") events.push_back("pump");
    if (running && stop_while_running) machine.Stop(0, "");
  }
  bool InputMayCome() const override { return false; }
  void WaitUntil(vpc::Machine&, std::chrono::steady_clock::time_point) override {}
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
    // The process id keeps test processes that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("vk-machine-exec-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run that died could still be here.
    fs::remove_all(root_);
    fs::create_directories(root_);
    const fs::path program = root_ / "run.sh";
    std::ofstream(program) << "#!/bin/sh\nsleep 0.1\nexit 3\n";
    ::chmod(program.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(root_); }

  vpc::MachineConfig Config() const {
    vpc::MachineConfig config;
    config.drives['C'] = root_;
    return config;
  }

  fs::path root_;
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

TEST_F(MachineExecTest, TheFrontEndHearsOfTheEndAlsoWhenTheRunIsStoppedMeanwhile) {
  vpc::Machine machine(Config());
  RecordingFrontend frontend;
  frontend.stop_while_running = true;
  machine.SetFrontend(&frontend);
  int exit_code = -1;
  // The stop is thrown from inside Pump, so it passes through Exec, and exit_code is not checked
  // afterwards.
  EXPECT_THROW(machine.Exec("C:\\RUN.SH", "", exit_code), vpc::MachineStop);
  ASSERT_FALSE(frontend.events.empty());
  EXPECT_EQ(frontend.events.front(), "starting");
  EXPECT_EQ(frontend.events.back(), "ended");
}

}  // namespace
