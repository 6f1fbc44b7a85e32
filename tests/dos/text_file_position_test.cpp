// SPDX-License-Identifier: GPL-2.0-or-later
// The count of bytes a text file has moved past, by which a checker finds
// the line a read ended on.
#include <gtest/gtest.h>

#include <string>

#include "dos/dos_file.h"
#include "dos/word_reader.h"
#include "support/launcher_fixture.h"

namespace {

using TextFilePositionTest = LauncherTest;

TEST_F(TextFilePositionTest, CountsTheBytesMovedPastAcrossBufferRefillsAndReopens) {
  // Longer than the 512-byte buffer, so the count must carry over refills.
  const std::string text = std::string(700, 'a') + " tail\r\n";
  WriteFile("t.txt", text);
  TextFile file;
  ASSERT_EQ(file.Open("C:\\t.txt"), 0);
  EXPECT_EQ(file.Consumed(), 0u);
  file.Peek();
  EXPECT_EQ(file.Consumed(), 0u);  // a peek moves past nothing
  EXPECT_EQ(ReadWord(file), std::string(700, 'a'));
  EXPECT_EQ(file.Consumed(), 701u);  // the word and its space
  EXPECT_EQ(ReadWord(file), "tail");
  EXPECT_EQ(file.Consumed(), text.size());  // the CR and the LF after it
  EXPECT_EQ(ReadWord(file), "end");
  EXPECT_EQ(file.Consumed(), text.size());  // the end is no byte

  ASSERT_EQ(file.Open("C:\\t.txt"), 0);
  EXPECT_EQ(file.Consumed(), 0u);
  EXPECT_EQ(ReadUnsigned(file), 0u);  // nothing collected: "a..." is no number
}

}  // namespace
