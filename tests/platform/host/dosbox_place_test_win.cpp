// SPDX-License-Identifier: GPL-2.0-or-later
// Where the Windows build finds a DOSBox that the player did not name.
#include "platform/host/dosbox_place.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos/dos_runner.h"
#include "platform/host/environment_override.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace vpc::host {
namespace {

namespace fs = std::filesystem;

// Checks how FindDosbox picks an installation when PATH leads to none, with PATH and both Program
// Files variables pointed at scratch folders. Of two folders holding a DOSBox.exe, DOSBox-0.74-3
// must win over DOSBox-0.74. Once the variables lead only to empty places, nothing may be found
// and DefaultDosRunner must give an empty string.
TEST(DosboxPlace, TheNewestInstalledDosboxIsFoundAndQuotedForTheRunner) {
  const test_support::ScratchFolder scratch;
  const fs::path programs = scratch.Folder("Program Files (x86)");
  // DOSBox-X-empty gets no program, so a folder whose name alone fits must not be chosen.
  for (const char* folder : {"DOSBox-0.74", "DOSBox-0.74-3", "DOSBox-X-empty"}) {
    fs::create_directories(programs / folder);
  }
  WriteFile(programs / "DOSBox-0.74" / "DOSBox.exe", "MZ");
  WriteFile(programs / "DOSBox-0.74-3" / "DOSBox.exe", "MZ");
  const EnvironmentOverride path("PATH", scratch.Folder("empty").string());
  const EnvironmentOverride x86("ProgramFiles(x86)", programs.string());
  const EnvironmentOverride native("ProgramFiles", scratch.Folder("none").string());
  ASSERT_TRUE(FindDosbox());
  EXPECT_EQ(FindDosbox()->program, programs / "DOSBox-0.74-3" / "DOSBox.exe");
  // The path has spaces in it, so the runner's command needs the quotes to keep it one word.
  EXPECT_EQ(DefaultDosRunner(), '"' + (programs / "DOSBox-0.74-3" / "DOSBox.exe").string() + '"');

  const EnvironmentOverride nowhere("ProgramFiles(x86)", scratch.Folder("none").string());
  EXPECT_FALSE(FindDosbox());
  EXPECT_EQ(DefaultDosRunner(), "");
}

}  // namespace
}  // namespace vpc::host
