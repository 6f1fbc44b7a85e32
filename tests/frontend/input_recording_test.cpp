// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/input_recording.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/input_script.h"
#include "platform/board/cp866.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace frontend {
namespace {

// Every keystroke the window can push comes back from the script's own
// reading of the name the recording gives it.
TEST(InputRecording, EveryKeyNameReadsBackAsTheSameKeystroke) {
  std::vector<vpc::KeyStroke> keys;
  for (const char* name :
       {"Enter", "Esc", "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right", "Home", "End",
        "PgUp", "PgDn", "Ins", "Del", "F1", "F11", "F12"}) {
    // The result is dereferenced unchecked, so the list may hold only names KeyByName knows.
    keys.push_back(*vpc::KeyByName(name));
  }
  // Starts after the blank, which the list above has as Space. The counter is an int because a
  // byte could never reach 256 and the loop would not end.
  for (int c = '!'; c < 256; ++c) {
    if (c != 0x7F) keys.push_back(vpc::KeyForCharacter(static_cast<uint8_t>(c)));
  }
  for (const vpc::KeyStroke key : keys) {
    SCOPED_TRACE(std::to_string(key.scan) + "/" + std::to_string(key.ascii));
    const std::optional<std::string> name = KeyScriptName(key);
    ASSERT_TRUE(name);
    const std::vector<Step> steps = ParseInputScript("key " + *name + "\n", "r");
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].keys[0].scan, key.scan);
    EXPECT_EQ(steps[0].keys[0].ascii, key.ascii);
  }
  // The keypad's Home with Num Lock off: the grey Home's scan code.
  EXPECT_EQ(KeyScriptName({0x47, 0}), std::optional<std::string>("Home"));
}

TEST(InputRecording, WritesTheTicksBetweenStepsAsWaits) {
  const test_support::ScratchFolder scratch;
  const std::filesystem::path file = scratch.path() / "session.input";
  std::string error;
  std::unique_ptr<InputRecording> recording = InputRecording::Open(file, error);
  ASSERT_TRUE(recording) << error;
  // The first key at tick 12 writes "wait 12"; the second, at the same tick, writes no wait at
  // all.
  recording->Key(*vpc::KeyByName("Down"), 12);
  recording->Key(*vpc::KeyByName("Down"), 12);
  recording->Shot("vkstrt-0001.png", 30);
  // 91 is the number written after the file name, 31 the tick: one past the shot's 30, hence "wait
  // 1".
  recording->Gif("vkstrt-0002.gif", 91, 31);
  recording->Key(vpc::KeyForCharacter('a'), 31);
  // Said once, where it happened.
  recording->FellBehind(40);
  // This call writes nothing and does not move the tick that waits are counted from: the key at 45
  // gives "wait 5", from 40, not "wait 1" from 44.
  recording->FellBehind(44);
  recording->Key(vpc::KeyForCharacter('b'), 45);
  ASSERT_TRUE(recording->Close(error)) << error;
  const std::string text = ReadFile(file);
  // The first line is cut off before comparing; what follows it holds 11 steps, the # line not
  // counted.
  EXPECT_EQ(text.substr(text.find('\n') + 1),
            "wait 12\nkey Down\nkey Down\nwait 18\nshot vkstrt-0001.png\nwait 1\n"
            "gif vkstrt-0002.gif 91\nkey a\nwait 9\n"
            "# the window fell behind the clock after tick 40: the replay may differ from here\n"
            "wait 5\nkey b\n");
  // It is an input script.
  EXPECT_EQ(ParseInputScript(text, "r").size(), 11u);
}

TEST(InputRecording, AFileThatCannotBeMadeSaysWhy) {
  const test_support::ScratchFolder scratch;
  std::string error;
  // The folder "no" was never made, so the file cannot be created in it.
  EXPECT_FALSE(InputRecording::Open(scratch.path() / "no" / "such.input", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace frontend
