// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/host/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vpc::host {
namespace {

struct Case {
  std::vector<std::string> argv;
  std::optional<std::string> line;
};

// The arguments of the Microsoft C runtime's own examples of how it splits a
// command line, and the line each list is written as.
TEST(CommandLine, IsQuotedSoThatTheCRuntimeSplitsItBackIntoTheSameArguments) {
  const std::vector<Case> cases = {
      {{"run.exe"}, "run.exe"},
      {{"run.exe", "a b c", "d", "e"}, R"(run.exe "a b c" d e)"},
      {{"run.exe", R"(ab"c)", R"(\)", "d"}, R"(run.exe "ab\"c" \ d)"},
      {{"run.exe", R"(a\\\b)", "de fg", "h"}, R"(run.exe a\\\b "de fg" h)"},
      {{"run.exe", R"(a\"b)", "c", "d"}, R"(run.exe "a\\\"b" c d)"},
      {{"run.exe", R"(a\\b c)", "d", "e"}, R"(run.exe "a\\b c" d e)"},
      {{"run.exe", R"(ab" c d)"}, R"(run.exe "ab\" c d")"},
      // Backslashes before the closing quote would escape it.
      {{"run.exe", R"(C:\my dir\)"}, R"(run.exe "C:\my dir\\")"},
      {{"run.exe", R"(C:\dir\)"}, R"(run.exe C:\dir\)"},
      {{"run.exe", "", "x"}, R"(run.exe "" x)"},
      {{"run.exe", "tab\there", "new\nline"}, "run.exe \"tab\there\" \"new\nline\""},
      {{"run.exe", R"(")"}, R"(run.exe "\"")"},
      // argv[0] knows no escapes: a folder's trailing backslash stays one.
      {{R"(C:\Program Files\run.exe)", "-c"}, R"("C:\Program Files\run.exe" -c)"},
      {{R"(C:\a b\)"}, R"("C:\a b\")"},
      {{"ЖУК.exe", "привет мир"}, "ЖУК.exe \"привет мир\""},
      {{R"(run"me.exe)"}, std::nullopt},
      {{"run.exe", std::string("a\0b", 3)}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteCommandLine(c.argv), c.line) << c.argv.back();
  }
}

}  // namespace
}  // namespace vpc::host
