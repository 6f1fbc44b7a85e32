#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/cli_process.h"

namespace {

TEST(CliOptions, HelpListsTheOptionsAndExitCodes) {
  const e2e::RunResult run = e2e::RunVkstrt({"--help"}, e2e::FreshFolder("cli_help"));
  EXPECT_EQ(run.exit_code, 0);
  for (const char* text : {"--drive X=DIR", "--start", "--time", "--clock", "--vbe", "--video",
                           "--input", "--max-ticks", "--dos-runner", "--version", "124", "125"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(run.err, "");
}

TEST(CliOptions, VersionNamesTheProgram) {
  const e2e::RunResult run = e2e::RunVkstrt({"--version"}, e2e::FreshFolder("cli_version"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "vkstrt 0.6\n");
}

TEST(CliOptions, AMalformedOptionIsOneLineOnStandardErrorAndExitCode2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--vbe", "4.0"}, {"--bogus"}, {"vkstrt.ini"}, {"--drive", "D=/no/such/folder"}};
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0]);
    const e2e::RunResult run = e2e::RunVkstrt(args, e2e::FreshFolder("cli_bad_option"));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("try --help"), std::string::npos) << run.err;
  }
}

TEST(CliOptions, ABadInputScriptIsRefusedBeforeTheRunWithItsLine) {
  const auto folder = e2e::FreshFolder("cli_bad_script");
  e2e::WriteFile(folder / "s.txt", "key Enter\nwait soon\n");
  const e2e::RunResult run = e2e::RunVkstrt({"--video", "headless", "--input", "s.txt"}, folder);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");  // the launcher never started
  EXPECT_NE(run.err.find("s.txt:2: wait needs a whole number"), std::string::npos) << run.err;
}

}  // namespace
