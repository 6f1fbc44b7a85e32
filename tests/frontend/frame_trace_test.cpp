// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host_options.h"
#include "frontend/headless.h"
#include "platform/machine/machine.h"
#include "support/scratch_folder.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Starts a frame trace, drives the headless runner through its pumps, then stops the trace and
// reads the file back as one record a line to check what was presented and when. The trace is
// reached through free functions without a handle, so it is state shared by the process: the
// fixture starts it before each of its tests and stops it afterwards. A test must call
// StopFrameTrace before ReadTrace, so that the file is complete. The last test covers the
// command-line option that names the trace file.
struct TraceLine {
  std::string kind;
  int number = 0;
  long long since_start_us = 0;
  long long monotonic_us = 0;
  std::string last;  // the digest of a frame, the name of a key
};

std::vector<TraceLine> ReadTrace(const fs::path& file) {
  std::vector<TraceLine> lines;
  std::ifstream in(file);
  for (std::string text; std::getline(in, text);) {
    std::istringstream fields(text);
    TraceLine line;
    fields >> line.kind >> line.number >> line.since_start_us >> line.monotonic_us >> line.last;
    // The stream fails if one of the five fields is missing or a number does not parse; the
    // message then shows the raw line.
    EXPECT_TRUE(fields) << text;
    lines.push_back(line);
  }
  return lines;
}

class FrameTraceTest : public testing::Test {
 protected:
  void SetUp() override {
    vpc::MachineConfig config;
    config.drives['C'] = folder_;
    machine_ = std::make_unique<vpc::Machine>(config);
    std::string error;
    ASSERT_TRUE(StartFrameTrace(folder_ / "trace.txt", error)) << error;
  }
  void TearDown() override {
    std::string error;
    // Most tests have stopped the trace already, so the result is ignored here; the call matters
    // when a test ends early.
    StopFrameTrace(error);
    machine_.reset();
  }

  test_support::ScratchFolder scratch_;
  // Initialised from scratch_, so it has to be declared after it.
  const fs::path folder_ = scratch_.path();
  std::unique_ptr<vpc::Machine> machine_;
};

TEST_F(FrameTraceTest, HeadlessPresentsOnceAChangeAndBeforeTheKeysOfThePump) {
  HeadlessFrontend headless(ParseInputScript("key Down\n", "s"));
  headless.GiveInput(*machine_);  // the blank text screen, then the key
  headless.Pump(*machine_);       // nothing changed: no frame
  machine_->Write8(vpc::kTextScreen, 'A');
  headless.Pump(*machine_);
  machine_->card().Touch();  // a change that leaves the picture alone
  headless.Pump(*machine_);
  std::string error;
  ASSERT_TRUE(StopFrameTrace(error)) << error;

  const std::vector<TraceLine> lines = ReadTrace(folder_ / "trace.txt");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].kind, "frame");
  EXPECT_EQ(lines[1].kind, "key");
  // Scan code and character in hex: Down has scan code 50 and, as an extended key, the character
  // e0.
  EXPECT_EQ(lines[1].last, "50:e0");
  EXPECT_EQ(lines[2].kind, "frame");
  // Frames are numbered apart from keys: this is the third line but the second frame.
  EXPECT_EQ(lines[2].number, 2);
  EXPECT_NE(lines[2].last, lines[0].last);
  // A touch alone yields a frame, and its equal digest shows that the picture stayed the same.
  EXPECT_EQ(lines[3].last, lines[2].last);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GE(lines[i].monotonic_us, lines[i - 1].monotonic_us);
    // Both times come from one clock, so their difference is the moment the trace began and must
    // be equal on every line.
    EXPECT_EQ(lines[i].monotonic_us - lines[i].since_start_us,
              lines[0].monotonic_us - lines[0].since_start_us);
  }
}

TEST_F(FrameTraceTest, HeadlessRunningAWindowsScriptPresentsNothing) {
  HeadlessFrontend headless(ParseInputScript("key Down\n", "s"));
  headless.SetShowsScreen(false);
  headless.GiveInput(*machine_);
  machine_->Write8(vpc::kTextScreen, 'A');
  headless.Pump(*machine_);
  // The window did not open: the headless runner shows the screen now.
  headless.SetShowsScreen(true);
  headless.Pump(*machine_);
  std::string error;
  ASSERT_TRUE(StopFrameTrace(error)) << error;

  const std::vector<TraceLine> lines = ReadTrace(folder_ / "trace.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, "key");
  EXPECT_EQ(lines[1].kind, "frame");
  // Numbering starts at 1 here, so the hidden pumps used up no frame numbers.
  EXPECT_EQ(lines[1].number, 1);
}

TEST_F(FrameTraceTest, AFileThatCannotBeOpenedIsReportedAndNothingIsTraced) {
  std::string error;
  EXPECT_FALSE(StartFrameTrace(folder_ / "no-such-folder" / "trace.txt", error));
  EXPECT_EQ(error, "no such folder");
  EXPECT_FALSE(FrameTraceActive());
  TraceKey({0x2D, 'x'});  // harmless without a trace
}

TEST(TraceFramesOption, TakesAFileName) {
  app::HostEnvironment env;
  env.current_folder = fs::current_path();
  EXPECT_EQ(app::ParseHostOptions({"--trace-frames", "t.txt"}, env).options.trace_frames,
            fs::path("t.txt"));
  // An empty name after the equals sign is refused rather than taken as an empty path.
  EXPECT_EQ(app::ParseHostOptions({"--trace-frames="}, env).request, app::Request::Error);
  EXPECT_FALSE(app::ParseHostOptions({}, env).options.trace_frames);
}

}  // namespace
}  // namespace frontend
