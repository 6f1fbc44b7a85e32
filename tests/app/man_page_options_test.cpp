// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/host_options.h"

namespace app {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Every option of the parser has an entry: its name bold at the start of a
// line, and on the next line, indented, a sentence of what it does.
TEST(ManPageOptions, EveryOptionHasItsSynopsisAndASentence) {
  const std::vector<std::string> lines = LinesOf(ManPageOptions());
  for (const std::string_view name : OptionNames()) {
    SCOPED_TRACE(std::string(name));
    const std::string bold = "*" + std::string(name) + "*";
    int entries = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].find(bold) != 0 && lines[i].find(", " + bold) == std::string::npos) continue;
      ++entries;
      const std::string& description = lines[i + 1];
      ASSERT_GT(description.size(), 12u);
      EXPECT_EQ(description[0], '\t');
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(description[1]))) << description;
    }
    EXPECT_EQ(entries, 1);
  }
}

// What --help lays out as a list (the input script's steps) stays a list,
// one entry a line; words --help breaks at a hyphen are whole again; scdoc's
// markup characters in the text are escaped.
TEST(ManPageOptions, KeepsListsWholeWordsAndLiteralText) {
  const std::string text = ManPageOptions();
  const std::vector<std::string> lines = LinesOf(text);
  const std::vector<std::string> entries = {"\t\t*key* NAME - one keystroke",
                                            "*type* TEXT - ",
                                            "*wait* N - ",
                                            "*shot* FILE - ",
                                            "*text* FILE - ",
                                            "*gif* FILE N - "};
  size_t at = 0;
  while (at < lines.size() && lines[at].find(entries[0]) != 0)
    ++at;
  ASSERT_LT(at + entries.size(), lines.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(lines[at + i].find(entries[i]), 0u) << lines[at + i];
    const bool last = i + 1 == entries.size();
    EXPECT_EQ(lines[at + i].ends_with(" ++"), !last) << lines[at + i];
  }
  EXPECT_NE(text.find("the system's files read-only,"), std::string::npos);
  EXPECT_NE(text.find("WAYLAND\\_DISPLAY"), std::string::npos);
  EXPECT_EQ(text.find("WAYLAND_DISPLAY"), std::string::npos);
}

}  // namespace
}  // namespace app
