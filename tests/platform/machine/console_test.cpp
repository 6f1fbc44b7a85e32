// SPDX-License-Identifier: GPL-2.0-or-later
// The text console: the 80x25 screen at B8000h, the host stream, and reads
// through the keyboard BIOS.
#include <gtest/gtest.h>

#include <string>

#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

// Drives the machine's text console and checks both places its output goes: the cells of text
// memory, in CP866 with colours, and host_out_, in UTF-8. Input tests push keys into the keyboard
// buffer first and then read them back through ReadKey or ReadLine, so that no read has to wait.
// Cell and RowText look at memory directly and not through the console, so they show what a
// program would see there.
class ConsoleTest : public MachineTest {
 protected:
  // Two bytes a cell, the character in the low byte and the colours in the high one. The last
  // cell, row 24 and column 79, is at offset (24 * 80 + 79) * 2 = 3998.
  uint16_t Cell(int row, int col) { return m().Read16(kTextScreen + (row * 80 + col) * 2); }
  std::string RowText(int row, int count) {
    std::string text;
    for (int col = 0; col < count; ++col)
      text += static_cast<char>(Cell(row, col) & 0xFF);
    return text;
  }
  void Type(std::string_view keys) {
    for (char c : keys)
      m().keyboard().Push(KeyForCharacter(static_cast<uint8_t>(c)));
  }
  Console& con() { return m().console(); }
};

TEST_F(ConsoleTest, WritesLandOnTheScreenInTheCurrentColoursAndOnTheHostAsUtf8) {
  con().SetTextColor(4);
  con().SetBackground(1);
  con().Clear();
  // 14h is background 1 in the high four bits and text colour 4 in the low four; 20h is a space.
  EXPECT_EQ(Cell(24, 79), 0x1420) << "cleared in the current colours";
  con().Write("Hi ");
  con().Write("\x8F\xE0\xA8\xA2\xA5\xE2");  // "Привет" in CP866
  EXPECT_EQ(Cell(0, 0), 0x1448);
  EXPECT_EQ(Cell(0, 1), 0x1469);
  // The screen keeps the CP866 byte 8Fh, while the host gets the same letter as D0 9F.
  EXPECT_EQ(Cell(0, 3), 0x148F);
  EXPECT_EQ(host_out_.str(), "Hi \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  // Columns count characters, not UTF-8 bytes: three for "Hi " and six for the word.
  EXPECT_EQ(con().cursor_col(), 9);
  EXPECT_EQ(m().Read8(0x450), 9) << "the cursor is kept in the BIOS data area";
  EXPECT_EQ(m().Read8(0x451), 0);
}

TEST_F(ConsoleTest, LineEndsMoveToTheNextRowAndBecomeNewlinesOnTheHost) {
  con().Clear();
  con().WriteLine("one");
  // CR and LF together must give a single newline on the host, not two.
  con().Write("two\r\nthree");
  EXPECT_EQ(RowText(0, 3), "one");
  EXPECT_EQ(RowText(1, 3), "two");
  EXPECT_EQ(RowText(2, 5), "three");
  EXPECT_EQ(host_out_.str(), "one\ntwo\nthree");
  EXPECT_EQ(con().cursor_row(), 2);
  EXPECT_EQ(con().cursor_col(), 5);
}

TEST_F(ConsoleTest, OnATerminalControlBytesAreShownAndLinesKept) {
  const std::string text = "\x1b]0;owned\x07\x1b[2Jend\ttab\x7f";
  con().Write(text);
  EXPECT_EQ(host_out_.str(), text) << "into a file or a pipe as it is";
  host_out_.str("");
  // The second argument says that the stream is a terminal. Control bytes are then written out as
  // text, except for tabs and line ends, which keep the layout.
  con().SetHostOutput(&host_out_, true);
  con().Write(text);
  con().WriteLine("next");
  EXPECT_EQ(host_out_.str(), "\\x1b]0;owned\\x07\\x1b[2Jend\ttab\\x7fnext\n");
}

TEST_F(ConsoleTest, LongLinesWrapAndTheBottomLineScrollsTheScreen) {
  con().SetTextColor(2);
  con().Clear();
  // One more than a row holds: 80 fill row 0 and the last x starts row 1, with a blank after it.
  con().Write(std::string(81, 'x'));
  EXPECT_EQ(RowText(1, 2), "x ");
  con().Clear();
  for (int line = 0; line < 25; ++line)
    con().WriteLine(std::string(1, static_cast<char>('A' + line)));
  // 25 line ends from the top leave the cursor on a fresh last row, the
  // first line scrolled away.
  EXPECT_EQ(RowText(0, 1), "B");
  EXPECT_EQ(RowText(23, 1), "Y");
  EXPECT_EQ(Cell(24, 0), 0x0220) << "the new row is blank in the current colours";
  EXPECT_EQ(con().cursor_row(), 24);
  EXPECT_EQ(con().cursor_col(), 0);
}

TEST_F(ConsoleTest, TheConsoleFollowsTheCursorThatAModeSetHomes) {
  con().Clear();
  con().WriteLine("before");
  RealModeCallStructure regs;
  // INT 10h with AH = 0 sets a mode, here mode 3, and homes the cursor behind the console's back.
  // The console must go by that cursor and not by a position of its own, or Z would land on row 1.
  regs.eax = 0x0003;
  m().Interrupt(0x10, regs);
  con().Write("Z");
  EXPECT_EQ(Cell(0, 0) & 0xFF, 'Z');
}

TEST_F(ConsoleTest, ExtendedKeysReadAsZeroThenTheirScanCode) {
  m().keyboard().Push(*KeyByName("Up"));
  m().keyboard().Push(*KeyByName("F1"));
  m().keyboard().Push(*KeyByName("a"));
  m().keyboard().Push(KeyForCharacter(0xE0));  // "р" shares E0h with the grey keys
  // The first half of Up. The 0 tells the program that a scan code follows, and KeyPressed must
  // count that code as a key, or a polling loop would leave it behind.
  EXPECT_EQ(con().ReadKey(), 0);
  EXPECT_TRUE(con().KeyPressed()) << "the scan code is pending";
  EXPECT_EQ(con().ReadKey(), 0x48);
  EXPECT_EQ(con().ReadKey(), 0);
  EXPECT_EQ(con().ReadKey(), 0x3B);
  EXPECT_EQ(con().ReadKey(), 'a');
  // This E0h is a letter and comes back at once as itself, with no 0 before it.
  EXPECT_EQ(con().ReadKey(), 0xE0);
  EXPECT_FALSE(con().KeyPressed());
  // With no front-end a key can never arrive, so the read stops the machine instead of waiting for
  // ever.
  EXPECT_THROW(con().ReadKey(), MachineStop);
}

TEST_F(ConsoleTest, ReadLineEchoesEditsAndEndsAtEnter) {
  con().Clear();
  con().Write("> ");
  // The backspace takes back the d, so the text before Left is abc.
  Type("abd\bc");
  m().keyboard().Push(*KeyByName("Left"));
  // Left has no character and must change nothing. The E0h after it is a letter and belongs to the
  // line.
  Type("\xE0\r");
  EXPECT_EQ(con().ReadLine(), "abc\xE0");
  EXPECT_EQ(RowText(0, 7), "> abc\xE0 ");
  EXPECT_EQ(con().cursor_row(), 1);
  EXPECT_EQ(con().cursor_col(), 0);
  // The host gets the line as it ended up, with no trace of the d or of the backspace.
  EXPECT_EQ(host_out_.str(), "> abc\xD1\x80\n");
}

TEST_F(ConsoleTest, BackspaceAtTheStartOfALineEditsNothing) {
  con().Clear();
  // With nothing typed yet, both backspaces must be ignored and not move the cursor off the start
  // of the line.
  Type("\b\bok\r");
  EXPECT_EQ(con().ReadLine(), "ok");
  EXPECT_EQ(RowText(0, 2), "ok");
}

TEST_F(ConsoleTest, ConsoleCallsPumpTheFrontEnd) {
  ScriptedFrontend frontend;
  m().SetFrontend(&frontend);
  con().Write("x");
  con().WriteLine("y");
  con().Clear();
  con().KeyPressed();
  // At least one pump for each of the four calls above, so a program that only prints still keeps
  // its window alive.
  EXPECT_GE(frontend.pumps, 4);
  // The front-end is a local and goes away before the fixture's machine, which must not keep a
  // pointer to it.
  m().SetFrontend(nullptr);
}

}  // namespace
}  // namespace vpc::testing
