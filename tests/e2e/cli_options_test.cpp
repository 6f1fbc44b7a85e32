// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/cli_process.h"
#include "e2e/menu_fixture.h"
#include "support/full_disk.h"
#include "support/scratch_folder.h"
#include "vk_version.h"

namespace {

// Starts the built programs as child processes and checks what their callers see: the exit code,
// standard output and standard error. The tests follow one path: make a scratch folder, write an
// input script there if one is needed, run the program in that folder, and compare the captured
// result. Exit code 2 covers refused options and scripts and output that cannot be written, while
// 125 is a run left waiting for a key. The tests share no state, so they may run in any order.
TEST(CliOptions, HelpListsTheOptionsAndExitCodes) {
  const test_support::ScratchFolder scratch;
  const e2e::RunResult run = e2e::RunVkstrt({"--help"}, scratch.Folder("cli_help"));
  EXPECT_EQ(run.exit_code, 0);
  for (const char* text : {"--drive X=DIR", "--start", "--time", "--clock", "--vbe", "--video",
                           "--input", "--max-ticks", "--dos-runner", "--version", "124", "125"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(run.err, "");
}

TEST(CliOptions, EveryProgramsVersionIsTheBuildsOne) {
  // With an empty version the comparison below would still hold for a program that prints its
  // name, a space and nothing more.
  ASSERT_STRNE(vk::kVersion, "");
  for (const char* program :
       {"vkstrt", "tools/vkcheck/vkcheck", "tools/vkfont/vkfont", "tools/vkconv/vkconv"}) {
    SCOPED_TRACE(program);
    const test_support::ScratchFolder scratch;
    const e2e::RunResult run = e2e::RunProgram(std::string(VK_BINARY_DIR) + '/' + program,
                                               {"--version"}, scratch.Folder("cli_version"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out,
              std::filesystem::path(program).filename().string() + ' ' + vk::kVersion + '\n');
    EXPECT_EQ(run.err, "");
  }
}

TEST(CliOptions, AMalformedOptionIsOneLineOnStandardErrorAndExitCode2) {
  // A bad value, an unknown option, a stray word and a drive folder that does not exist. The
  // message has to contain args[0], so for the two pairs it must name the option and not just the
  // value.
  const std::vector<std::vector<std::string>> cases = {
      {"--vbe", "4.0"}, {"--bogus"}, {"vkstrt.ini"}, {"--drive", "D=/no/such/folder"}};
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0]);
    const test_support::ScratchFolder scratch;
    const e2e::RunResult run = e2e::RunVkstrt(args, scratch.Folder("cli_bad_option"));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    // Must stop here on empty output: size() - 1 would wrap to npos, which is also what find
    // returns, and the next check would pass.
    ASSERT_FALSE(run.err.empty());
    // The first line feed being the last character proves one single, terminated line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("try --help"), std::string::npos) << run.err;
  }
}

TEST(CliOptions, ABadInputScriptIsRefusedBeforeTheRunWithItsLine) {
  const test_support::ScratchFolder scratch;
  const auto folder = scratch.Folder("cli_bad_script");
  e2e::WriteFile(folder / "s.txt", "key Enter\nwait soon\n");
  const e2e::RunResult run = e2e::RunVkstrt({"--video", "headless", "--input", "s.txt"}, folder);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");  // the launcher never started
  EXPECT_NE(run.err.find("s.txt:2: wait needs a whole number"), std::string::npos) << run.err;
}

TEST(CliOptions, AShotThatCannotBeWrittenEndsTheRunNamingTheScriptAndLine) {
  const test_support::ScratchFolder scratch;
  const auto folder = scratch.Folder("cli_shot_unwritable");
  e2e::WriteFile(folder / "s.txt", "# a shot\nshot nowhere/x.png\n");
  const e2e::RunResult run = e2e::RunVkstrt({"--video", "headless", "--input", "s.txt"}, folder);
  EXPECT_EQ(run.exit_code, 2);
  // The leading line feed requires earlier output on standard error, with this message starting a
  // line of its own. The relative name of the shot must appear resolved against the working
  // folder.
  EXPECT_NE(run.err.find("\nvkstrt: s.txt:2: cannot write shot " +
                         (folder / "nowhere/x.png").string() + ": "),
            std::string::npos)
      << run.err;
}

TEST(CliOptions, AnInputScriptThatCannotBeReadIsOneLineNamingItAndExitCode2) {
  const test_support::ScratchFolder scratch;
  const auto folder = scratch.Folder("cli_unreadable_script");
  std::filesystem::create_directory(folder / "scripts");
  struct Case {
    std::string file;
    std::string reason;
  };
  // One case for each way of failing: not a file, not there, a failing read, and input without an
  // end, which only the limit of 8388608 bytes (8 MiB) stops.
  const std::vector<Case> cases = {
      {"scripts", "a folder, not a file"},
      {"missing.txt", "no such file"},
      {"/proc/self/mem", "Input/output error"},  // opens, then fails to read
      {"/dev/zero", "longer than 8388608 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const e2e::RunResult run = e2e::RunVkstrt({"--video", "headless", "--input", c.file}, folder);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "vkstrt: --input " + c.file + ": cannot read it: " + c.reason + "; try --help\n");
  }
}

TEST(CliOptions, AnInputScriptComesFromAFifoOrAProcessSubstitution) {
  const test_support::ScratchFolder scratch;
  const auto folder = scratch.Folder("cli_piped_script");
  const std::string vkstrt = VK_BINARY_DIR "/vkstrt";
  // Bash puts the word after the command into $0, so the path of vkstrt needs no quoting inside
  // the text. With exec the program replaces the shell, and the exit code and time limit apply to
  // it directly. Process substitution is not in plain sh, hence /bin/bash below.
  const std::vector<std::string> commands = {
      "exec \"$0\" --video headless --input <(printf 'text piped.txt\\n')",
      // The writer gives up in time should vkstrt never open the FIFO.
      "mkfifo fifo && { timeout 20 sh -c \"printf 'text fifo.txt\\n' >fifo\" & } && "
      "exec \"$0\" --video headless --input fifo",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    // No vkstrt.ini: the launcher says so and waits for a key the script never gives.
    const e2e::RunResult run = e2e::RunProgram("/bin/bash", {"-c", command, vkstrt}, folder);
    EXPECT_EQ(run.exit_code, 125) << run.err;
  }
  // Each script names a different file, so both existing shows that each source was really read
  // and run.
  EXPECT_TRUE(std::filesystem::exists(folder / "piped.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder / "fifo.txt"));
}

TEST(CliOptions, HelpOrVersionThatCannotBeWrittenIsExitCode2ButARunGoesOn) {
  const test_support::ScratchFolder scratch;
  const auto folder = scratch.Folder("cli_full_output");
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    // Every write to /dev/full fails with "no space left", which stands in for a full disk.
    const e2e::RunResult run =
        e2e::RunWithOutputTo("/dev/full", VK_BINARY_DIR "/vkstrt", {option}, folder);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, "vkstrt: cannot write to standard output: No space left on device\n");
  }
  // The DOS console mirrored there is the launcher's: it ends as it would
  // (no vkstrt.ini: its message, a key, exit code 1).
  e2e::WriteFile(folder / "s.txt", "key Enter\n");
  const e2e::RunResult run = e2e::RunWithOutputTo(
      "/dev/full", VK_BINARY_DIR "/vkstrt", {"--video", "headless", "--input", "s.txt"}, folder);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.err.starts_with("vkstrt: no vkstrt.ini in the host folder ")) << run.err;
  // Just one line, so the lost standard output is not complained about in a run of the launcher.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(CliOptions, AFrameTraceThatCannotBeWrittenIsReportedWhenTheRunEnds) {
  // The runs below start in this thread's namespace, and so see the full disk.
  const std::unique_ptr<FullDisk> full = FullDisk::Make();
  if (!full) GTEST_SKIP() << "this host lets the test make no file system";
  const std::string trace = (full->folder() / "trace.txt").string();
  const std::string reported =
      "vkstrt: --trace-frames " + trace + ": cannot write it: No space left on device\n";
  // A run that would end with 0 ends with 2 instead.
  const e2e::LauncherFolder menu("cli_trace_full");
  e2e::MenuFolder(menu);
  // Esc leaves the menu, the ordinary way out, so only the failed trace can account for the 2.
  const e2e::RunResult quit = menu.Run("wait 3\nkey Esc\n", {"--trace-frames", trace});
  EXPECT_EQ(quit.exit_code, 2);
  EXPECT_EQ(quit.err, reported);
  // Any other end of the run keeps its own code; the trace is reported after it.
  const test_support::ScratchFolder scratch;
  const auto empty = scratch.Folder("cli_trace_full_waits");
  // /dev/null is an empty script: without a vkstrt.ini the launcher waits for a key that never
  // comes, which gives 125.
  const e2e::RunResult waits = e2e::RunVkstrt(
      {"--video", "headless", "--input", "/dev/null", "--trace-frames", trace}, empty);
  EXPECT_EQ(waits.exit_code, 125);
  // ends_with also fixes the order: the trace message comes last, after the one that explains the
  // end of the run.
  EXPECT_TRUE(waits.err.ends_with("waits for a key\n" + reported)) << waits.err;
}

}  // namespace

namespace {

TEST(CliOptions, ASharedScriptsControlBytesAreShownInTheMessageNotObeyed) {
  const test_support::ScratchFolder scratch;
  const auto folder = scratch.Folder("cli_script_escapes");
  // ESC ]0; up to BEL is the sequence that sets a terminal's window title, so echoing these bytes
  // raw would act on the terminal.
  e2e::WriteFile(folder / "shared.txt", "wait 1\nkey \x1b]0;owned\x07\n");
  const e2e::RunResult run =
      e2e::RunVkstrt({"--video", "headless", "--input", "shared.txt"}, folder);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("shared.txt:2: "), std::string::npos) << run.err;
  // The doubled backslashes ask for the escapes spelled out as text: a backslash, x, 1, b.
  EXPECT_NE(run.err.find("\\x1b]0;owned\\x07"), std::string::npos) << run.err;
}

}  // namespace
