// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace frontend {
namespace {

// Checks how the text of an input script becomes a list of steps. Each test hands ParseInputScript
// a short script and a name, then compares the returned steps' kinds, keys, ticks, files or line
// numbers, or, for a bad line, the message of the InputScriptError thrown. Keystrokes are compared
// by scan code and character; Describe turns a list of them into decimal scan/ascii pairs for
// failure messages. The size checks are ASSERTs because the indexing after them would run past the
// end of a short list.
std::string Describe(const std::vector<vpc::KeyStroke>& keys) {
  std::string out;
  for (const vpc::KeyStroke& key : keys) {
    out += std::to_string(key.scan) + "/" + std::to_string(key.ascii) + " ";
  }
  return out;
}

TEST(InputScript, ParsesEachStepWithItsArgument) {
  const std::vector<Step> steps = ParseInputScript(
      "key Enter\n"
      "key H\n"
      "key F12\n"
      "type Hi there\n"
      "wait 18\n"
      "wait 0\n"
      "shot out/menu 1.png\n"
      "text dump.txt\n",
      "s");
  ASSERT_EQ(steps.size(), 8u);

  EXPECT_EQ(steps[0].kind, StepKind::Key);
  ASSERT_EQ(steps[0].keys.size(), 1u);
  EXPECT_EQ(steps[0].keys[0].ascii, vpc::KeyByName("Enter")->ascii);
  EXPECT_EQ(steps[0].keys[0].scan, vpc::KeyByName("Enter")->scan);
  EXPECT_EQ(steps[1].keys[0].ascii, 'H');
  EXPECT_EQ(steps[2].keys[0].scan, vpc::KeyByName("F12")->scan);

  EXPECT_EQ(steps[3].kind, StepKind::Type);
  // "Hi there" is eight characters, the blank among them: index 2 is that blank and index 7 the
  // last e.
  ASSERT_EQ(steps[3].keys.size(), 8u) << Describe(steps[3].keys);
  EXPECT_EQ(steps[3].keys[2].ascii, ' ');
  EXPECT_EQ(steps[3].keys[7].ascii, 'e');

  EXPECT_EQ(steps[4].kind, StepKind::Wait);
  EXPECT_EQ(steps[4].ticks, 18u);
  EXPECT_EQ(steps[5].ticks, 0u);

  EXPECT_EQ(steps[6].kind, StepKind::Shot);
  EXPECT_EQ(steps[6].file, std::filesystem::path("out/menu 1.png"));
  EXPECT_EQ(steps[7].kind, StepKind::Text);
  EXPECT_EQ(steps[7].file, std::filesystem::path("dump.txt"));

  // Every line of this script is a step, so step i stands on line i + 1; lines count from 1.
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(steps[i].line, static_cast<int>(i + 1));
}

TEST(InputScript, AGifStepTakesTheLastWordAsItsTicks) {
  // The name keeps its inner blank, while the blanks around the number belong to neither: the file
  // is "out/menu 1.gif" and the ticks are 91.
  const std::vector<Step> steps = ParseInputScript("gif out/menu 1.gif  91 \n", "s");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, StepKind::Gif);
  EXPECT_EQ(steps[0].file, std::filesystem::path("out/menu 1.gif"));
  EXPECT_EQ(steps[0].ticks, 91u);
}

TEST(InputScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  const std::vector<Step> steps = ParseInputScript(
      "\xEF\xBB\xBF# a script\r\n"
      "\r\n"
      "   \t\n"
      "  # indented comment\n"
      "  key Esc\r\n"
      "wait 3",  // no line end after the last line
      "s");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].line, 5);
  EXPECT_EQ(steps[0].keys[0].ascii, vpc::KeyByName("Esc")->ascii);
  EXPECT_EQ(steps[1].line, 6);
  EXPECT_EQ(steps[1].ticks, 3u);
}

TEST(InputScript, TypeTakesTheRestOfTheLineAsWritten) {
  // One blank separates the word; every other character is a keystroke,
  // '#' and trailing blanks included.
  const std::vector<Step> steps = ParseInputScript("type  a#b \n", "s");
  ASSERT_EQ(steps.size(), 1u);
  std::string typed;
  for (const vpc::KeyStroke& key : steps[0].keys)
    typed += static_cast<char>(key.ascii);
  // Two blanks follow the word: the first separates, the second is typed.
  EXPECT_EQ(typed, " a#b ");
}

TEST(InputScript, CyrillicIsTypedAsItsCodePage866Byte) {
  const std::vector<Step> steps = ParseInputScript("type Да\nkey я\n", "s");
  ASSERT_EQ(steps.size(), 2u);
  // Each letter is two bytes in UTF-8, so two keys, not four, show that characters are converted,
  // not bytes.
  ASSERT_EQ(steps[0].keys.size(), 2u);
  EXPECT_EQ(steps[0].keys[0].ascii, 0x84);  // Д
  EXPECT_EQ(steps[0].keys[1].ascii, 0xA0);  // а
  ASSERT_EQ(steps[1].keys.size(), 1u);
  EXPECT_EQ(steps[1].keys[0].ascii, 0xEF);  // я
}

// As the BIOS keyboard interrupt leaves them: scan code high, character low.
TEST(InputScript, AKeyTakesAModifierAsTheBiosReportsIt) {
  struct Case {
    const char* name;
    unsigned key;
  };
  // Ctrl+C is 0x2E03: scan code 2E with character 3. Alt leaves the character 0 and gives digits
  // and cursor keys other scan codes, as in Alt+1, 0x7800. Modifier names and letters match in
  // either case, Shift+Esc equals plain Esc, and a lone + is a key, not a separator.
  const Case cases[] = {
      {"Ctrl+C", 0x2E03},         {"ctrl+a", 0x1E01},    {"Ctrl+Z", 0x2C1A},
      {"Ctrl+[", 0x1A1B},         {"Ctrl+2", 0x0300},    {"Ctrl+Enter", 0x1C0A},
      {"Ctrl+Backspace", 0x0E7F}, {"Ctrl+Left", 0x73E0}, {"Ctrl+PgUp", 0x84E0},
      {"Ctrl+F1", 0x5E00},        {"Ctrl+F12", 0x8A00},  {"Ctrl+Tab", 0x9400},
      {"Alt+X", 0x2D00},          {"ALT+x", 0x2D00},     {"Alt+1", 0x7800},
      {"Alt+0", 0x8100},          {"Alt+=", 0x8300},     {"Alt+F10", 0x7100},
      {"Alt+Up", 0x9800},         {"Alt+Del", 0xA300},   {"Alt+Enter", 0x1C00},
      {"Alt+Tab", 0xA500},        {"Shift+Tab", 0x0F00}, {"Shift+a", 0x1E41},
      {"Shift+1", 0x0221},        {"Shift+F1", 0x5400},  {"Shift+F11", 0x8700},
      {"Shift+Up", 0x48E0},       {"Shift+Esc", 0x011B}, {"+", 0x0D2B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Step> steps = ParseInputScript(std::string("key ") + c.name + "\n", "s");
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(steps[0].keys.size(), 1u);
    // << binds tighter than |, so scan code 0x2E and character 3 make 0x2E03.
    EXPECT_EQ(steps[0].keys[0].scan << 8 | steps[0].keys[0].ascii, c.key)
        << Describe(steps[0].keys);
  }
}

TEST(InputScript, RejectsBadLinesNamingFileAndLine) {
  struct Case {
    const char* line;
    const char* expected;  // part of the message
  };
  // Two kinds of key error are kept apart: a name that cannot be read, and a readable one with no
  // keystroke. Ctrl+1 is the second kind; Ctrl+Alt+Del, with two modifiers, is the first. Step
  // names are case-sensitive, a wait takes no sign, and a number too large is refused, not
  // wrapped.
  const Case cases[] = {
      {"press Enter", "unknown step 'press'"},
      {"Key Enter", "unknown step 'Key'"},
      {"key", "key needs a key name"},
      {"key Return", "unknown key name 'Return'"},
      {"key ab", "unknown key name 'ab'"},
      {"key F13", "unknown key name 'F13'"},
      {"key Ctrl+1", "the keyboard gives no keystroke for 'Ctrl+1'"},
      {"key Alt+\xD0\x94", "the keyboard gives no keystroke for 'Alt+"},  // Д
      {"key Ctrl++", "the keyboard gives no keystroke for 'Ctrl++'"},
      {"key Ctrl+Alt+Del", "unknown key name 'Ctrl+Alt+Del'"},
      {"key Hyper+C", "unknown key name 'Hyper+C'"},
      {"key Ctrl+", "unknown key name 'Ctrl+'"},
      {"key \xE2\x82\xAC", "unknown key name"},  // the euro sign is not in CP866
      {"type", "type needs the text"},
      {"type \xE2\x82\xAC", "not all of it is in code page 866"},
      {"wait", "wait needs a whole number"},
      {"wait -1", "wait needs a whole number"},
      {"wait +1", "wait needs a whole number"},
      {"wait 1.5", "wait needs a whole number"},
      {"wait 10 ticks", "wait needs a whole number"},
      {"wait 99999999999999999999999", "wait needs a whole number"},
      {"shot", "shot needs a file name"},
      {"text   ", "text needs a file name"},
      {"gif", "gif needs a file name and a number of ticks"},
      {"gif 40", "gif needs a file name and a number of ticks"},
      {"gif a.gif", "gif needs a file name and a number of ticks"},
      {"gif a.gif 0", "gif needs a whole number of ticks above 0, not '0'"},
      {"gif a.gif 1.5", "gif needs a whole number of ticks above 0, not '1.5'"},
      {"key \xC3\x28", "not valid UTF-8"},
      {"type \xED\xA0\x80", "not valid UTF-8"},  // a surrogate
      {"type \xC0\xAF", "not valid UTF-8"},      // an overlong '/'
      {"type \xD0", "not valid UTF-8"},          // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      // The comment and the wait put the bad line third, so the message must start with run.txt:3.
      ParseInputScript(std::string("# first\nwait 1\n") + c.line + "\n", "run.txt");
      // Reached only when nothing was thrown; without it an accepted bad line would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with("run.txt:3: ")) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace frontend
