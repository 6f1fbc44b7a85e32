// SPDX-License-Identifier: GPL-2.0-or-later
// A window that cannot open: the run names the cause and ends (exit code 2),
// unless an input script can carry it on headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The libraries behind a display leak what they keep, which is no fault of ours.
std::string NoLeakChecks() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? std::string(options) + ":" : "") +
         "detect_leaks=0";
}

TEST(CliNoWindow, AWindowThatCannotOpenEndsTheRunNamingTheDisplayAndWhy) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_no_window");
  e2e::WriteFile(folder / "s.txt", "wait 1\n");
  const std::string no_server = "DISPLAY=:59999";  // no X server there
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string said;  // the end of the line on standard error
  };
  const std::vector<Case> cases = {
      {{},
       {no_server, "WAYLAND_DISPLAY="},
       "cannot open a window on DISPLAY=:59999 (x11 not available); for a headless run give an "
       "input script with --input FILE (see --help)\n"},
      {{"--video", "window", "--input", "s.txt"},
       {no_server, "WAYLAND_DISPLAY="},
       "cannot open a window on DISPLAY=:59999 (x11 not available); --video window asks for one\n"},
      {{"--video", "window"},
       {"DISPLAY=", "WAYLAND_DISPLAY="},
       "cannot open a window with neither DISPLAY nor WAYLAND_DISPLAY set ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> environment = c.environment;
    environment.push_back(NoLeakChecks());
    const e2e::RunResult run =
        e2e::RunVkstrt(c.args, folder, std::chrono::seconds(60), environment);
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(("\n" + run.err).find("\nvkstrt: " + c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("running headless"), std::string::npos) << run.err;
  }
}

// With no display at all and no input script, an add-on folder's run ends at
// once with the hint, before the launcher starts (it ran headless to the tick
// limit before, exit code 124).
TEST(CliNoWindow, NoDisplayAndNoInputScriptEndAtOnceWithTheHint) {
  const e2e::LauncherFolder folder("cli_no_display");
  e2e::MenuFolder(folder);
  const e2e::RunResult run =
      e2e::RunVkstrt({folder.root().string()}, folder.root(), std::chrono::seconds(60),
                     {"DISPLAY=", "WAYLAND_DISPLAY=", NoLeakChecks()});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_EQ(run.err,
            "vkstrt: cannot open a window with neither DISPLAY nor WAYLAND_DISPLAY set; for a "
            "headless run give an input script with --input FILE (see --help)\n");
}

TEST(CliNoWindow, AMissingWindowModuleIsNamed) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_no_module");
  // A copy of vkstrt without its window module beside it.
  const fs::path copy = scratch.Folder("bin") / "vkstrt";
  fs::copy_file(VK_BINARY_DIR "/vkstrt", copy);
  const e2e::RunResult run = e2e::RunProgram(copy.string(), {"--video", "window"}, folder,
                                             std::chrono::seconds(60), {"DISPLAY=:59999"});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_NE(run.err.find("vkstrt: cannot open a window on DISPLAY=:59999 (cannot load the window "
                         "module: "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("vkstrt-window.so"), std::string::npos) << run.err;
}

}  // namespace
