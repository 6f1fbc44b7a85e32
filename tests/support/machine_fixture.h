// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh virtual PC for the platform's tests: virtual clock, a fixed start
// time, drive C: on the temporary folder (these tests touch no files), the
// console mirrored into a string, and a scripted front-end on demand.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/machine/frontend_hooks.h"
#include "platform/machine/machine.h"

namespace vpc::testing {

// Delivers keystrokes when the clock reaches their tick, as the headless
// runner's `wait` and `key` steps do.
class ScriptedFrontend : public FrontendHooks {
 public:
  struct Arrival {
    uint64_t tick = 0;
    KeyStroke key;
  };

  void KeyAt(uint64_t tick, KeyStroke key) { arrivals_.push_back({tick, key}); }

  void Pump(Machine& machine) override {
    ++pumps;
    while (!arrivals_.empty() && arrivals_.front().tick <= machine.clock().ElapsedTicks()) {
      machine.keyboard().Push(arrivals_.front().key);
      arrivals_.pop_front();
    }
  }
  bool InputMayCome() const override { return !arrivals_.empty(); }
  bool WaitUntil(Machine&, std::chrono::steady_clock::time_point deadline) override {
    ++waits;
    last_deadline = deadline;
    return false;
  }

  int pumps = 0;
  int waits = 0;
  std::chrono::steady_clock::time_point last_deadline;

 private:
  std::deque<Arrival> arrivals_;
};

inline MachineConfig TestConfig(ClockKind clock = ClockKind::Virtual) {
  MachineConfig config;
  config.drives['C'] = std::filesystem::temp_directory_path();
  config.clock = clock;
  config.start_time = DateTime{2024, 5, 17, 12, 0, 0};
  return config;
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(TestConfig()); }
  void TearDown() override { Machine::SetCurrent(nullptr); }

  void Start(const MachineConfig& config) {
    machine_ = std::make_unique<Machine>(config);
    machine_->console().SetHostOutput(&host_out_);
    Machine::SetCurrent(machine_.get());
  }
  Machine& m() { return *machine_; }

  // The loop of a program that waits for the next timer tick.
  void Wait1Tick() {
    const uint32_t first = m().Read32(kBdaTickCount);
    while (m().Read32(kBdaTickCount) == first) {
    }
  }

  std::ostringstream host_out_;
  std::unique_ptr<Machine> machine_;
};

}  // namespace vpc::testing
