// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual PC for the launcher's tests: drive C: on a fresh temporary
// folder (also the start folder), the virtual clock starting at a fixed local
// time, the console's host output kept in a string, and the state of the
// launcher's modules that the suite links back at its program-start values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/bios/keyboard.h"
#include "platform/machine/machine.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

// The modules that a suite links back at program start, closing the files
// their state holds. Each suite of tests defines it in its reset_modules.cpp,
// for the modules it links and no others (a suite links only the module it
// tests and those below it).
void ResetSuiteModules();

class LauncherTest : public ::testing::Test {
 protected:
  // 31 May 2009, 14:05:09.
  static constexpr vpc::DateTime kStartTime{2009, 5, 31, 14, 5, 9};

  void SetUp() override { StartMachine(kStartTime); }
  void TearDown() override { StopMachine(); }

  // A fresh machine whose clock starts at `start` and whose video BIOS offers
  // `vbe`, with the launcher's modules reset; files on drive C: stay. The
  // console text starts empty.
  void StartMachine(vpc::DateTime start, vpc::VbeLevel vbe = vpc::VbeLevel::V20) {
    StopMachine();
    vpc::MachineConfig config;
    config.drives['C'] = root_;
    config.clock = vpc::ClockKind::Virtual;
    config.start_time = start;
    config.vbe = vbe;
    machine_ = std::make_unique<vpc::Machine>(config);
    console_out_.str({});
    machine_->console().SetHostOutput(&console_out_);
    vpc::Machine::SetCurrent(machine_.get());
    ResetSuiteModules();
  }

  vpc::Machine& m() { return *machine_; }
  // What the console wrote to the host's standard output (UTF-8).
  std::string ConsoleText() const { return console_out_.str(); }

  // Files on drive C:, by host-relative path, as raw bytes.
  void WriteFile(const std::string& relative, std::string_view bytes) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    ::WriteFile(path, bytes);
  }
  std::string ReadFile(const std::string& relative) const { return ::ReadFile(root_ / relative); }
  bool FileExists(const std::string& relative) const {
    return std::filesystem::exists(root_ / relative);
  }
  const std::filesystem::path& root() const { return root_; }

  // Keys waiting in the BIOS keyboard buffer (at most 15 at once).
  void PushKey(vpc::KeyStroke key) { ASSERT_TRUE(m().keyboard().Push(key)); }
  void PushKeys(std::string_view cp866) {
    for (const char c : cp866)
      PushKey(vpc::KeyForCharacter(static_cast<uint8_t>(c)));
  }

 private:
  // Files that module state holds are closed while their machine still runs.
  void StopMachine() {
    if (!machine_) return;
    ResetSuiteModules();
    vpc::Machine::SetCurrent(nullptr);
    machine_.reset();
  }

  test_support::ScratchFolder scratch_;
  const std::filesystem::path root_ = scratch_.path();
  std::unique_ptr<vpc::Machine> machine_;
  std::ostringstream console_out_;
};
