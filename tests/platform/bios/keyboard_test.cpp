// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS keyboard buffer, INT 16h and the key names of the input script.
#include <gtest/gtest.h>

#include <string>

#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

using KeyboardTest = MachineTest;

// The words at 41Ah and 41Ch are the head and tail, and those at 480h and 482h the bounds of the
// ring, all as offsets from 400h. Equal head and tail mean an empty buffer. A keystroke is one
// word with the scan code in the high byte: 1Eh and 'A' (41h) make 1E41h, and the tail moves from
// 1Eh to 20h.
TEST_F(KeyboardTest, KeystrokesSitInTheBiosDataAreaRing) {
  EXPECT_EQ(m().Read16(0x41A), 0x1E);
  EXPECT_EQ(m().Read16(0x41C), 0x1E);
  EXPECT_EQ(m().Read16(0x480), 0x1E);
  EXPECT_EQ(m().Read16(0x482), 0x3E);
  ASSERT_TRUE(m().keyboard().Push({0x1E, 'A'}));
  EXPECT_EQ(m().Read16(0x41E), 0x1E41);
  EXPECT_EQ(m().Read16(0x41C), 0x20);
  // A key that arrives through the BIOS data area directly is seen too.
  m().Write16(0x420, 0x3062);
  // Moving the tail is what makes the word at 420h part of the queue: (22h - 1Eh) / 2 gives two
  // keys. Keyboard must therefore work from memory and keep no count of its own.
  m().Write16(0x41C, 0x22);
  EXPECT_EQ(m().keyboard().Count(), 2);
  EXPECT_EQ(m().keyboard().Pop().ascii, 'A');
  EXPECT_EQ(m().keyboard().Pop().ascii, 'b');
  EXPECT_EQ(m().Read16(0x41A), 0x22);
  EXPECT_FALSE(m().keyboard().HasKey());
}

// The bounds 1Eh to 3Eh leave room for 16 words, but one stays free, because a completely filled
// ring would have head equal to tail and look empty.
TEST_F(KeyboardTest, TheRingHoldsFifteenKeystrokesAndWraps) {
  Keyboard& kb = m().keyboard();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 15; ++i)
      ASSERT_TRUE(kb.Push({0x10, static_cast<uint8_t>('a' + i)}));
    // The refused key must not disturb the queue; the pops below still give the fifteen letters in
    // order.
    EXPECT_FALSE(kb.Push({0x10, 'z'})) << "full";
    EXPECT_EQ(kb.Count(), 15);
    for (int i = 0; i < 15; ++i)
      EXPECT_EQ(kb.Pop().ascii, 'a' + i);
    EXPECT_EQ(kb.Count(), 0);
    kb.Push({0x39, ' '});  // shifts the ring's start for the next round
    kb.Pop();
  }
  // Wherever the ring has wrapped, the head must be a word-aligned offset inside the bounds, with
  // 3Eh itself excluded.
  const uint16_t head = m().Read16(0x41A);
  EXPECT_TRUE(head >= 0x1E && head < 0x3E && head % 2 == 0);
}

TEST_F(KeyboardTest, Int16ReadsAndTestsKeysWithTheZeroFlag) {
  RealModeCallStructure regs;
  regs.eax = 0x1100;
  m().Interrupt(0x16, regs);
  EXPECT_NE(regs.flags & kZeroFlag, 0) << "no key";
  EXPECT_EQ(regs.eax, 0x1100u);

  m().keyboard().Push({0x48, 0xE0});
  m().keyboard().Push({0x1C, 0x0D});
  // The upper half of EAX is set so that the result, FFFF48E0h, shows that just AX is replaced.
  regs.eax = 0xFFFF1100;
  m().Interrupt(0x16, regs);
  EXPECT_EQ(regs.flags & kZeroFlag, 0);
  EXPECT_EQ(regs.eax, 0xFFFF48E0u);
  EXPECT_EQ(m().keyboard().Count(), 2) << "a test leaves the key in the buffer";

  // The old functions give grey keys with 00h, the enhanced ones with E0h.
  regs.eax = 0x0100;
  // Function 01h tests without removing, so the same arrow key is still there for function 10h,
  // which reads and removes it. Function 00h then gets the Enter key behind it.
  m().Interrupt(0x16, regs);
  EXPECT_EQ(Low16(regs.eax), 0x4800);
  regs.eax = 0x1000;
  m().Interrupt(0x16, regs);
  EXPECT_EQ(Low16(regs.eax), 0x48E0);
  regs.eax = 0x0000;
  m().Interrupt(0x16, regs);
  EXPECT_EQ(Low16(regs.eax), 0x1C0D);
  EXPECT_FALSE(m().keyboard().HasKey());

  // This character has the same ASCII byte, E0h, as a grey key but scan code 0. The change from
  // E0h to 00h must look at the scan code too, or the letter would be lost.
  m().keyboard().Push(KeyForCharacter(0xE0));  // Cyrillic "р"
  regs.eax = 0x0000;
  m().Interrupt(0x16, regs);
  EXPECT_EQ(Low16(regs.eax), 0x00E0) << "a character, not a grey key";
}

// With no key queued, a blocking read could never return. The machine throws MachineStop out of
// Interrupt instead, with exit code 125 and a message.
TEST_F(KeyboardTest, AKeyReadWithNothingToComeEndsTheRun) {
  RealModeCallStructure regs;
  regs.eax = 0x1000;
  try {
    m().Interrupt(0x16, regs);
    FAIL() << "no stop";
  } catch (const MachineStop& stop) {
    EXPECT_EQ(stop.code, 125);
    EXPECT_FALSE(stop.message.empty());
  }
}

TEST(KeyNamesTest, NamesGiveTheKeystrokesOfAUsKeyboard) {
  struct Case {
    const char* name;
    uint8_t scan, ascii;
  };
  // Shift changes the character but not the scan code, so "H" and "h" share 23h. Key names match
  // in either case ("Enter", "enter"), arrows and their neighbours carry E0h as ASCII, function
  // keys 0, and a Cyrillic letter has scan code 0.
  const Case cases[] = {
      {"H", 0x23, 'H'},      {"h", 0x23, 'h'},          {"!", 0x02, '!'},
      {"0", 0x0B, '0'},      {"~", 0x29, '~'},          {"?", 0x35, '?'},
      {"\\", 0x2B, '\\'},    {" ", 0x39, ' '},          {"Space", 0x39, ' '},
      {"Enter", 0x1C, 0x0D}, {"enter", 0x1C, 0x0D},     {"Esc", 0x01, 0x1B},
      {"Tab", 0x0F, 0x09},   {"Backspace", 0x0E, 0x08}, {"Up", 0x48, 0xE0},
      {"Down", 0x50, 0xE0},  {"Left", 0x4B, 0xE0},      {"Right", 0x4D, 0xE0},
      {"Home", 0x47, 0xE0},  {"End", 0x4F, 0xE0},       {"PgUp", 0x49, 0xE0},
      {"PgDn", 0x51, 0xE0},  {"Ins", 0x52, 0xE0},       {"Del", 0x53, 0xE0},
      {"F1", 0x3B, 0},       {"F10", 0x44, 0},          {"F11", 0x85, 0},
      {"F12", 0x86, 0},      {"\xD1\x8F", 0x00, 0xEF},  // "я" in UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto key = KeyByName(c.name);
    // The test must stop here for an unknown name, since the lines below read the optional's
    // value.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->scan, c.scan);
    EXPECT_EQ(key->ascii, c.ascii);
  }
  // An empty name, a key number past F12, trailing letters, a control character and a character
  // outside the code page must each give no key rather than a near match.
  for (const char* bad : {"", "F13", "Enterr", "\x01", "\xC3\xA9" /* é: not in CP866 */}) {
    EXPECT_FALSE(KeyByName(bad).has_value()) << bad;
  }
}

TEST(KeyNamesTest, EveryPrintableCharacterHasItsKeyAndCaseSharesIt) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    SCOPED_TRACE(c);
    const KeyStroke key = KeyForCharacter(static_cast<uint8_t>(c));
    EXPECT_NE(key.scan, 0);
    EXPECT_EQ(key.ascii, c);
    if (c >= 'a' && c <= 'z') {
      // The expression turns a lower-case letter into its capital: 'h' (68h) becomes 'H' (48h),
      // and both must come from key 23h.
      EXPECT_EQ(key.scan, KeyForCharacter(c - 'a' + 'A').scan);
    }
  }
  EXPECT_EQ(KeyForCharacter(0x8F).scan, 0) << "Cyrillic";
}

}  // namespace
}  // namespace vpc::testing
