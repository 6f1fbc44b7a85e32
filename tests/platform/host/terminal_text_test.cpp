// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminal.h"

namespace vpc::host {
namespace {

// Tests EscapeControls from a table: control characters become \x and two hex digits unless listed
// in kept, and other text, UTF-8 included, passes unchanged.
TEST(EscapeControls, ShowsEveryControlCharacterButThoseKept) {
  struct Case {
    std::string text;
    std::string kept;
    std::string shown;
  };
  // A C1 control is two bytes in UTF-8 but is shown as one code: C2 9B becomes \x9b. A lone C2 at
  // the end of the text forms no character and stays as it is.
  const Case cases[] = {
      {"plain ASCII, Привет ╔═╗", "", "plain ASCII, Привет ╔═╗"},
      {"\x1b[31mred\x1b[0m", "", "\\x1b[31mred\\x1b[0m"},
      {"bell\a cr\r lf\n tab\t del\x7f nul" + std::string(1, '\0'), "",
       "bell\\x07 cr\\x0d lf\\x0a tab\\x09 del\\x7f nul\\x00"},
      {"line\n\ttab\r", "\t\n", "line\n\ttab\\x0d"},
      // C1 controls in UTF-8: CSI (U+009B) and OSC (U+009D); U+00A0 is none.
      {"\xC2\x9B"
       "2J \xC2\x9D"
       "0;x \xC2\xA0",
       "", "\\x9b2J \\x9d0;x \xC2\xA0"},
      {"cut \xC2", "", "cut \xC2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapeControls(c.text, c.kept), c.shown);
  }
}

}  // namespace
}  // namespace vpc::host
