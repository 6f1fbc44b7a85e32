// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

using e2e::LauncherFolder;

// Which entry each of the shots s0, s1, ... shows highlighted.
std::vector<int> HighlightsIn(const LauncherFolder& folder, int count) {
  std::vector<int> found;
  for (int i = 0; i < count; ++i) {
    const e2e::Shot shot = folder.ShotAt("s" + std::to_string(i) + ".png");
    // -2 marks a shot that is missing or not indexed, apart from the -1 that Highlighted gives for
    // none or several. Testing ok first also keeps At from reading pixels that are not there.
    found.push_back(shot.ok && shot.indexed ? e2e::Highlighted(shot) : -2);
  }
  return found;
}

// Shot s0 is taken before any key and one more after each, so a case lists one highlight more than
// keys. From entry 0, Up wraps to 2 and Down returns to 0; H and P do the same.
TEST(MenuKeys, UpAndDownWrapAndHAndPTypedAsCharactersMoveTheHighlightToo) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<int> highlights;  // before the first key and after each
  };
  const std::vector<Case> cases = {
      {"arrows", {"Up", "Down", "Down", "Down", "Down"}, {0, 2, 0, 1, 2, 0}},
      {"letters", {"H", "P", "P", "H"}, {0, 2, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LauncherFolder folder(std::string("menu_keys_") + c.name);
    e2e::MenuFolder(folder);
    std::string input = "wait 3\nshot s0.png\n";
    for (size_t i = 0; i < c.keys.size(); ++i) {
      // The first round of "arrows" gives "key Up", "wait 1", "shot s1.png"; the wait lets the key
      // take effect before the shot.
      input += "key " + c.keys[i] + "\nwait 1\nshot s" + std::to_string(i + 1) + ".png\n";
    }
    const e2e::RunResult run = folder.Run(input + "key Esc\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(HighlightsIn(folder, static_cast<int>(c.highlights.size())), c.highlights);
    // The entry left behind is drawn in its own colour again.
    const e2e::Shot last = folder.ShotAt("s1.png");
    // In both cases the first key leaves entry 0, so its pixel in s1 must be 16 + 1 = 17 again,
    // not the highlight's 241.
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(last.At(e2e::kEntryX, e2e::kEntryY[0]), e2e::kEntryColour + e2e::kGlyphValue);
  }
}

TEST(MenuKeys, EscapeAndTheQuitEntryEndTheProgramInTextModeWithExitCode0) {
  struct Case {
    const char* name;
    std::string keys;
  };
  for (const Case& c : {Case{"escape", "key Esc\n"}, Case{"quit_entry", "key Down\nkey Enter\n"}}) {
    SCOPED_TRACE(c.name);
    const LauncherFolder folder(std::string("menu_end_") + c.name);
    // Two scripts make two entries, so one Down reaches the one that runs "quit".
    e2e::MenuFolder(folder, "", {"a.txt", "quit"});
    const e2e::RunResult run = folder.Run("wait 3\n" + c.keys + "shot end.png\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const e2e::Shot end = folder.ShotAt("end.png");
    ASSERT_TRUE(end.ok);
    // The text screen's picture: 80 columns of character cells, not 320x200.
    EXPECT_EQ(end.width % 80, 0u);
    // Needed beside the check above, because 320 is itself a multiple of 80 and a menu picture
    // would pass that one.
    EXPECT_GT(end.width, 320u) << "the screen is not in text mode";
  }
}

// Only the lower-case word ends the program, as the test before shows. Here the folder "made"
// proves that the script ran, and the shot that the menu came back.
TEST(MenuKeys, AnEntryWhoseScriptIsCapitalQuitRunsAScriptOfThatName) {
  const LauncherFolder folder("menu_capital_quit");
  e2e::MenuFolder(folder, "", {"Quit"});
  folder.Script("Quit", "mkdir made\r\n");
  const e2e::RunResult run = folder.Run("wait 3\nkey Enter\nwait 3\nshot s0.png\nkey Esc\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(folder.root() / "made"));
  // Back in the menu after the script.
  EXPECT_EQ(HighlightsIn(folder, 1), std::vector<int>{0});
}

TEST(MenuKeys, KeysPressedDuringTheIntroAreThrownAway) {
  const LauncherFolder folder("menu_intro_keys");
  e2e::MenuFolder(folder);
  folder.IntroPictures();
  // One key during each intro picture; the menu comes up long after both.
  const e2e::RunResult run =
      folder.Run("wait 10\nkey Down\nwait 100\nkey Down\nwait 600\nshot s0.png\nkey Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // A single Down that got through would show entry 1, and two would show entry 2.
  EXPECT_EQ(HighlightsIn(folder, 1), std::vector<int>{0});
}

}  // namespace
