// SPDX-License-Identifier: GPL-2.0-or-later
// A frame trace on a full disk: a mount of the test's own, which only a
// POSIX host gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/frame_trace.h"
#include "platform/bios/keyboard.h"
#include "support/file_contents.h"
#include "support/full_disk.h"
#include "support/scratch_folder.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

TEST(FrameTraceFullDisk, TheFirstLineThatCannotBeWrittenStopsTheTraceAndIsReportedAtItsEnd) {
  const std::unique_ptr<FullDisk> full = FullDisk::Make();
  if (!full) GTEST_SKIP() << "this host lets the test make no file system";
  const test_support::ScratchFolder scratch;
  std::string error;
  ASSERT_TRUE(StartFrameTrace(full->folder() / "trace.txt", error)) << error;
  for (int i = 0; i < 100 && FrameTraceActive(); ++i)
    TraceKey({0x2D, 'x'});
  EXPECT_FALSE(FrameTraceActive());
  TraceKey({0x2D, 'x'});  // nothing more is tried
  EXPECT_FALSE(StopFrameTrace(error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_FALSE(fs::exists(full->folder() / "trace.txt"));
  // The next trace starts afresh.
  ASSERT_TRUE(StartFrameTrace(scratch.path() / "trace.txt", error)) << error;
  TraceKey({0x15, 'y'});
  EXPECT_TRUE(StopFrameTrace(error)) << error;
  ASSERT_EQ(ReadFile(scratch.path() / "trace.txt").find("key 1 "), 0u);
}

}  // namespace
}  // namespace frontend
