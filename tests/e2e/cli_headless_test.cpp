// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/cli_process.h"
#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs vkstrt without a window, driven by an input script, and checks what such a run leaves
// behind: exit code, output, and the dumps and pictures the script asks for. Except for the DOS
// program test, the folder holds no vkstrt.ini, so the launcher shows its error message and waits
// for a key. What the script does next decides the exit code: 1 after a key, 125 when the script
// has run out, and 124 when the tick limit passes first.
const std::string kEnglishLine = "Error while Reading ini file";
const std::string kRussianLine = "Ошибка  при чтении конфиг";

TEST(CliHeadless, AMissingConfigurationShowsMessageZeroWaitsForAKeyAndExits1) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_missing_ini");
  const fs::path script = folder.parent_path() / "cli_missing_ini.txt";
  // The dump comes before Enter, while the message is still up. Its relative name is resolved in
  // the folder vkstrt runs in, not beside the script, which lies one level higher.
  e2e::WriteFile(script, "text out.txt\nkey Enter\n");
  const e2e::RunResult run =
      e2e::RunVkstrt({"--video", "headless", "--input", script.string()}, folder);
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.out.find(kEnglishLine + "\n" + kRussianLine + "\n"), std::string::npos) << run.out;

  // The dump was taken while the program waited for the key.
  const std::string dump = e2e::ReadFile(folder / "out.txt");
  EXPECT_NE(dump.find(kEnglishLine + "\n" + kRussianLine + "\n"), std::string::npos) << dump;
}

TEST(CliHeadless, AnEmptyScriptEndsWith125WhenTheProgramWaitsForAKey) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_empty_script");
  const fs::path script = folder.parent_path() / "cli_empty_script.txt";
  e2e::WriteFile(script, "");
  const e2e::RunResult run =
      e2e::RunVkstrt({"--video", "headless", "--input", script.string()}, folder);
  EXPECT_EQ(run.exit_code, 125);
  EXPECT_NE(run.out.find(kEnglishLine), std::string::npos) << run.out;
  // The launcher's own message is on its screen; the host says where it looked.
  EXPECT_EQ(run.err, "vkstrt: no vkstrt.ini in the host folder " + folder.string() +
                         " (C:\\); to start elsewhere run vkstrt FOLDER or give --start\n"
                         "vkstrt: no more input while the program waits for a key\n");
}

TEST(CliHeadless, TheTickLimitEndsARunThatWaitsTooLong) {
  const test_support::ScratchFolder scratch;
  const fs::path folder = scratch.Folder("cli_tick_limit");
  const fs::path script = folder.parent_path() / "cli_tick_limit.txt";
  // The wait is ten times the limit of 100 ticks given below, so the run ends before Enter is
  // sent.
  e2e::WriteFile(script, "wait 1000\nkey Enter\n");
  const e2e::RunResult run = e2e::RunVkstrt(
      {"--video", "headless", "--input", script.string(), "--max-ticks", "100"}, folder);
  EXPECT_EQ(run.exit_code, 124);
  // Only the end is compared, because other text comes before this line on standard error.
  EXPECT_TRUE(
      run.err.ends_with("\nvkstrt: the run passed the tick limit of 100 ticks (--max-ticks)\n"))
      << run.err;
}

TEST(CliHeadless, ADosProgramWithoutItsRunnerIsOneLineOnStandardError) {
  const e2e::LauncherFolder folder("cli_no_runner");
  e2e::MenuFolder(folder);
  // The two letters that open a DOS executable are enough here, since the runner is missing and
  // the program is never started.
  folder.Write("GAME.EXE", "MZ");
  folder.Script("a.txt", "exec GAME.EXE\r\n");
  // The failed start does not end the launcher: the second wait returns to the menu, and Esc
  // leaves it with exit code 0.
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 3\nkey Esc\n",
                                        {"--dos-runner", "/nonexistent/dosbox -x"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The message names the runner without its "-x", so the option is split at the space into a
  // program and its arguments.
  EXPECT_EQ(run.err,
            "vkstrt: cannot start C:\\GAME.EXE: the DOS runner /nonexistent/dosbox is not found\n");
}

TEST(CliHeadless, TwoRunsOfOneScriptGiveIdenticalShotsAndDumps) {
  std::string shots[2];
  std::string dumps[2];
  for (int run_number = 0; run_number < 2; ++run_number) {
    const test_support::ScratchFolder scratch;
    // Each run gets a folder of another name, so equal results also show that the path does not
    // get into them.
    const fs::path folder = scratch.Folder("cli_repeat_" + std::to_string(run_number));
    const fs::path script = folder.parent_path() / "cli_repeat.txt";
    e2e::WriteFile(script, "wait 3\nshot screen.png\ntext screen.txt\nkey Enter\n");
    const e2e::RunResult run =
        e2e::RunVkstrt({"--video", "headless", "--input", script.string()}, folder);
    EXPECT_EQ(run.exit_code, 1) << run.err;
    // The files are read within the pass because its scratch folder object ends with it.
    shots[run_number] = e2e::ReadFile(folder / "screen.png");
    dumps[run_number] = e2e::ReadFile(folder / "screen.txt");
  }
  // Two empty or broken files would also be equal, so the PNG signature is checked first.
  EXPECT_TRUE(shots[0].starts_with("\x89PNG\r\n\x1A\n"));
  EXPECT_EQ(shots[0], shots[1]);
  EXPECT_NE(dumps[0].find(kEnglishLine), std::string::npos);
  EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
