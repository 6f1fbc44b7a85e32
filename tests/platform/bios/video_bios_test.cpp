// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/bios/video_bios.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/machine/machine.h"
#include "support/machine_fixture.h"

namespace vpc {
namespace {

class VideoBiosTest : public testing::MachineTest {
 protected:
  // Sets the 16-bit registers the tests need and returns the whole set after the interrupt, so a
  // test can check both results and registers that must be kept.
  RealModeCallStructure Int10(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    RealModeCallStructure regs;
    regs.eax = ax;
    regs.ebx = bx;
    regs.edx = dx;
    m().Interrupt(0x10, regs);
    return regs;
  }

  void FillVideoMemory(uint8_t value) {
    std::fill(m().card().memory().begin(), m().card().memory().end(), value);
  }
};

// The pattern, the grey palette and the moved window are state that a mode set has to undo.
// Without them, a BIOS that reset nothing could pass on a fresh machine.
TEST_F(VideoBiosTest, Mode13hClearsTheWindowAndLoadsTheDefaultPalette) {
  FillVideoMemory(0x5A);
  for (int i = 0; i < 256; ++i)
    m().card().SetPaletteEntry(static_cast<uint8_t>(i), 9, 9, 9);
  m().card().SetWindowBase(0x20000);
  Int10(0x0013);

  const DisplayState& display = m().card().display();
  EXPECT_EQ(display.kind, DisplayKind::Indexed8);
  EXPECT_EQ(display.bios_mode, 0x13);
  EXPECT_EQ(display.width, 320);
  EXPECT_EQ(display.height, 200);
  EXPECT_EQ(display.pitch, 320u);
  EXPECT_EQ(display.start_offset, 0u);
  EXPECT_EQ(m().card().window_base(), 0u);
  const auto& memory = m().card().memory();
  EXPECT_TRUE(
      std::all_of(memory.begin(), memory.begin() + 0x10000, [](uint8_t b) { return b == 0; }));
  // The first byte past the window must keep its pattern. This differs from a VBE mode set, which
  // clears all of video memory.
  EXPECT_EQ(memory[0x10000], 0x5A) << "only the 64 KB window is cleared";
  const auto palette = m().card().Palette();
  // The palette is a flat run of red, green, blue triples with values up to 63, so entry 1's blue
  // is at index 5.
  EXPECT_EQ(palette[1 * 3 + 2], 42);  // entry 1: blue
  EXPECT_EQ(palette[15 * 3], 63);     // entry 15: white
  EXPECT_EQ(palette[255 * 3], 0);     // entry 255: black
  EXPECT_EQ(m().Read8(0x449), 0x13);
  EXPECT_EQ(m().Read8(0xA0000 + 5), 0) << "the window at A0000h shows the cleared memory";
}

TEST_F(VideoBiosTest, Bit7OfTheModeKeepsVideoMemory) {
  Int10(0x0013);
  m().Write8(0xA0000 + 1234, 77);
  // 93h is mode 13h with bit 7 set. The bit is a request, not part of the mode, so the mode is
  // still reported as 13h.
  Int10(0x0093);
  EXPECT_EQ(m().Read8(0xA0000 + 1234), 77);
  EXPECT_EQ(m().card().display().bios_mode, 0x13);

  Int10(0x0003);
  m().Write16(kTextScreen + 10, 0x1E41);
  // 83h does the same for text mode 3, where the cell written above must survive.
  Int10(0x0083);
  EXPECT_EQ(m().Read16(kTextScreen + 10), 0x1E41);
}

TEST_F(VideoBiosTest, Mode3BlanksTheTextScreenAndHomesTheCursor) {
  Int10(0x0013);
  for (uint32_t i = 0; i < 80 * 25; ++i)
    m().Write16(kTextScreen + i * 2, 0x4F58);
  // DH is the row and DL the column, so 0C28h puts the cursor at row 12, column 40. It must be
  // away from the corner for the homing to show.
  Int10(0x0200, 0x0000, 0x0C28);  // cursor to row 12, column 40
  Int10(0x0003);

  const DisplayState& display = m().card().display();
  EXPECT_EQ(display.kind, DisplayKind::Text);
  EXPECT_EQ(display.bios_mode, 0x03);
  EXPECT_EQ(display.width, 80);
  EXPECT_EQ(display.height, 25);
  EXPECT_EQ(display.pitch, 160u);
  for (uint32_t i = 0; i < 80 * 25; ++i) {
    // A blank cell is a space (20h) with attribute 07h in the high byte. The first wrong cell ends
    // the test, which avoids up to 2000 repeated failures.
    ASSERT_EQ(m().Read16(kTextScreen + i * 2), 0x0720) << "cell " << i;
  }
  EXPECT_EQ(Int10(0x0300).edx & 0xFFFF, 0u) << "cursor at 0,0";
}

TEST_F(VideoBiosTest, GetModeAndCursorCallsAnswerFromTheDataArea) {
  Int10(0x0013);
  RealModeCallStructure regs = Int10(0x0F00, 0x1234);
  // AH holds the columns and AL the mode: 28h is 40 columns, with mode 13h. In text mode 3 the
  // same call gives 50h, 80 columns.
  EXPECT_EQ(regs.eax & 0xFFFF, 0x2813u);  // 40 columns, mode 13h
  EXPECT_EQ(regs.ebx & 0xFF00, 0u);       // page 0
  EXPECT_EQ(regs.ebx & 0x00FF, 0x34u);    // BL kept

  Int10(0x0003);
  Int10(0x0200, 0x0000, 0x1807);
  regs = Int10(0x0300);
  EXPECT_EQ(regs.edx & 0xFFFF, 0x1807u);
  // The cursor is stored as a little-endian word, so the column of 1807h comes first, at 450h, and
  // the row follows.
  EXPECT_EQ(m().Read8(0x450), 0x07);  // column
  EXPECT_EQ(m().Read8(0x451), 0x18);  // row
  EXPECT_EQ(Int10(0x0F00).eax & 0xFFFF, 0x5003u);
}

TEST_F(VideoBiosTest, UnknownFunctionsAndModesChangeNothing) {
  Int10(0x0013);
  // The card's generation is taken after the valid mode set, so an equal value at the end shows
  // that neither refused call altered the card.
  const uint64_t generation = m().card().generation();
  RealModeCallStructure regs = Int10(0x0012, 0x1111, 0x2222);  // a mode this BIOS lacks
  EXPECT_EQ(regs.eax, 0x0012u);
  EXPECT_EQ(m().card().display().bios_mode, 0x13);
  regs = Int10(0x1A00, 0x1111, 0x2222);
  EXPECT_EQ(regs.eax, 0x1A00u);
  EXPECT_EQ(regs.ebx, 0x1111u);
  EXPECT_EQ(m().card().generation(), generation);
}

}  // namespace
}  // namespace vpc
