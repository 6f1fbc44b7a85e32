// SPDX-License-Identifier: GPL-2.0-or-later
// vkstrt FOLDER and the configuration files, as a user meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/menu_fixture.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs vkstrt as a separate process and checks how its folder argument, options and configuration
// files act together. The tests lay out folders and files, start the program with a chosen working
// folder and environment, then compare the exit code, the two output streams and any file written.
// Two files can supply options: the user's, found through XDG_CONFIG_HOME or HOME, and the add-on
// folder's own, which wins where both set the same option. A value that cannot be taken ends the
// run with exit code 2, and the message names the file, line and column.
TEST(CliConfig, AFolderArgumentRunsThatAddOnFolder) {
  const e2e::LauncherFolder menu("cli_folder_arg");
  e2e::MenuFolder(menu);
  const fs::path script = menu.root().parent_path() / "quit.txt";
  // The wait lets the menu come up before Esc is sent. The script lies outside the menu folder and
  // is passed by its full path, while the folder is passed by name alone.
  e2e::WriteFile(script, "wait 3\nkey Esc\n");
  // Started from elsewhere, as a file manager would: the menu comes and Esc ends it.
  const e2e::RunResult run = e2e::RunVkstrt(
      {"--video", "headless", "--input", script.string(), menu.root().filename().string()},
      menu.root().parent_path());
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(CliConfig, PrintConfigShowsEachOptionAndWhereItCameFrom) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_print_config");
  const fs::path config = scratch.Folder("xdg/vkstrt");
  fs::create_directories(folder / "addon");
  e2e::WriteFile(config / "vkstrt.conf", "# mine\nscale = 4\nfullscreen = on\n");
  e2e::WriteFile(folder / "addon" / "vkstrt.conf", "scale = 2\n");
  const e2e::RunResult run = e2e::RunVkstrt({"--print-config", "addon", "--aspect", "off"}, folder,
                                            std::chrono::seconds(60),
                                            {"XDG_CONFIG_HOME=" + config.parent_path().string()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Each expected line pairs a value with its source: the command line, the default, or a file and
  // line. The vbe line, left at its default, is printed commented out.
  for (const std::string& line : std::vector<std::string>{
           "drive = C=" + fs::canonical(folder / "addon").string() + " # command line (FOLDER)\n",
           "start = C:\\                             # command line (FOLDER)\n",
           "# vbe = 2.0                             # default\n",
           "aspect = off                            # command line\n",
           "scale = 2                               # " + (folder / "addon").string() +
               "/vkstrt.conf:1\n",
           "fullscreen = on                         # " + config.string() + "/vkstrt.conf:3\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  // Without XDG_CONFIG_HOME the file is in ~/.config.
  const e2e::RunResult home_run =
      e2e::RunVkstrt({"--print-config"}, folder, std::chrono::seconds(60),
                     {"XDG_CONFIG_HOME=", "HOME=" + scratch.path().string()});
  // The run above came before the file was moved and serves as the control. The rename needs
  // .config to exist, so it is made first.
  fs::create_directories(scratch.path() / ".config");
  fs::rename(config, scratch.path() / ".config" / "vkstrt");
  const e2e::RunResult moved =
      e2e::RunVkstrt({"--print-config"}, folder, std::chrono::seconds(60),
                     {"XDG_CONFIG_HOME=", "HOME=" + scratch.path().string()});
  EXPECT_EQ(home_run.out.find("fullscreen = on"), std::string::npos) << home_run.out;
  // The empty XDG_CONFIG_HOME counts as not set; otherwise the file under HOME would not be found
  // here.
  EXPECT_NE(moved.out.find("fullscreen = on"), std::string::npos) << moved.out;
}

// An add-on's words in vkstrt's messages reach a terminal shown, not obeyed.
TEST(CliConfig, ControlBytesOfAFileAreShownInItsMessages) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_config_controls");
  // The name and the value both carry terminal escape sequences. The literal is split after \x07
  // because the 'a' of "ale" would otherwise be read as another hex digit.
  e2e::WriteFile(folder / "vkstrt.conf",
                 "sc\x1b]0;x\x07"
                 "ale = 2\nvbe = \x1b[2J\n");
  const e2e::RunResult run = e2e::RunVkstrt({"--video", "headless"}, folder);
  EXPECT_EQ(run.exit_code, 2);
  // No raw escape byte may reach standard error; the two checks below look for the same bytes
  // spelled out as \x1b and \x07.
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("warning: " + (folder / "vkstrt.conf").string() +
                         ":1:1: unknown name 'sc\\x1b]0;x\\x07ale'; left aside"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("vbe \\x1b[2J: the VBE level is"), std::string::npos) << run.err;
}

// The file to start from goes where the player's own is read, never over one.
TEST(CliConfig, WriteConfigWritesTheUsersFileOnce) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_write_config");
  // The test makes neither xdg nor vkstrt inside it, so the program has to create the folders on
  // the way to the file.
  const fs::path file = scratch.path() / "xdg" / "vkstrt" / "vkstrt.conf";
  const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" +
                                                (scratch.path() / "xdg").string()};
  const e2e::RunResult first =
      e2e::RunVkstrt({"--write-config"}, folder, std::chrono::seconds(60), environment);
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, "vkstrt: wrote " + file.string() + "\n");
  // The line breaks around the text show that the scale option stands on a line of its own,
  // commented out.
  EXPECT_NE(e2e::ReadFile(file).find("\n# scale = 3\n"), std::string::npos);
  // Different content goes in before the second run, so an overwrite would show in the last check.
  e2e::WriteFile(file, "scale = 4\n");
  const e2e::RunResult again =
      e2e::RunVkstrt({"--write-config"}, folder, std::chrono::seconds(60), environment);
  EXPECT_EQ(again.exit_code, 2);
  EXPECT_EQ(again.err, "vkstrt: --write-config: " + file.string() +
                           " is there already; it is left as it is\n");
  EXPECT_EQ(e2e::ReadFile(file), "scale = 4\n");
}

TEST(CliConfig, AMistakeInAConfigurationFileIsItsFileAndLineAndExitCode2) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_bad_config");
  e2e::WriteFile(folder / "vkstrt.conf", "scale = 40\n\ndos-runner = /bin/sh\n");
  const e2e::RunResult run = e2e::RunVkstrt({"--video", "headless"}, folder);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  // Both mistakes, a line each, the hint once at the end.
  const std::string file = (folder / "vkstrt.conf").string();
  EXPECT_TRUE(run.err.starts_with("vkstrt: " + file + ":1:9: scale 40: ")) << run.err;
  EXPECT_NE(run.err.find("\nvkstrt: " + file +
                         ":3:1: dos-runner is not taken from an add-on folder's own"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(run.err.ends_with(" or on the command line; try --help\n")) << run.err;
  // Two line ends mean one line for each mistake, so the closing hint has to share the second one.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
}

}  // namespace
