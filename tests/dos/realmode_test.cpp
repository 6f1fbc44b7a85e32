// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/realmode.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/machine/machine.h"
#include "support/screen_fixture.h"

namespace {

using RealModeTest = ScreenTest;

// The segment distance from a block of `size` bytes to the block allocated
// right after it: its paragraphs plus the control block DOS puts before each.
int SegmentDistance(uint32_t size) {
  uint16_t sel1 = 0, seg1 = 0, sel2 = 0, seg2 = 0;
  GetLowMem(sel1, seg1, size);
  // The first block is still held here, so the second cannot take its place. Only the second
  // block's start enters the result, not its size.
  GetLowMem(sel2, seg2, 16);
  EXPECT_EQ(Int31Error, 0);
  // Both blocks go back before the return, so separate calls measure from the same free memory and
  // their results can be compared.
  FreeLowMem(sel2);
  FreeLowMem(sel1);
  return seg2 - seg1;
}

TEST_F(RealModeTest, GetLowMemRoundsUpToParagraphs) {
  // A 16-byte block is exactly one paragraph, so the distance less 1 is the fixed cost per block.
  // The cases subtract this measured cost instead of assuming it.
  const int overhead = SegmentDistance(16) - 1;
  struct Case {
    uint32_t size;
    int paragraphs;
  };
  // The sizes sit around paragraph edges: 17 bytes need 2 paragraphs, 510 and 512 both need 32,
  // and 513 spills into a 33rd.
  for (const Case c :
       {Case{1, 1}, Case{17, 2}, Case{256, 16}, Case{510, 32}, Case{512, 32}, Case{513, 33}}) {
    EXPECT_EQ(SegmentDistance(c.size) - overhead, c.paragraphs) << "size " << c.size;
  }
}

TEST_F(RealModeTest, FailedAllocationZeroesOutputsAndALaterSuccessKeepsTheError) {
  // Nonzero start values make the zeroing visible; with zeros here the checks would pass even if
  // the failing call left its outputs alone.
  uint16_t sel = 0xAAAA, seg = 0xBBBB;
  m().FailLowMemAllocations(1);
  GetLowMem(sel, seg, 510);
  EXPECT_EQ(sel, 0);
  EXPECT_EQ(seg, 0);
  const uint16_t error = Int31Error;
  EXPECT_NE(error, 0);

  // Only one failure was ordered, so this call succeeds, yet Int31Error keeps the old code. A
  // caller must judge success by the selector or segment, not by Int31Error alone.
  GetLowMem(sel, seg, 510);
  EXPECT_NE(sel, 0);
  EXPECT_NE(seg, 0);
  EXPECT_EQ(Int31Error, error);
  FreeLowMem(sel);
}

TEST_F(RealModeTest, RegsKeepWhatACallDoesNotSet) {
  uint16_t sel = 0, seg = 0;
  GetLowMem(sel, seg, 512);
  Regs.esi = 0x13572468;
  Regs.sp = 0x1111;
  Regs.ss = 0x2222;
  Regs.reserved = 0x33333333;

  vpc::SetLow16(Regs.eax, 0x4F00);
  Regs.es = seg;
  vpc::SetLow16(Regs.edi, 0);
  EXPECT_TRUE(RealModeInterrupt(0x10, Regs));
  // In a VBE answer AL = 4Fh says the function is supported and AH = 0 that it succeeded.
  EXPECT_EQ(vpc::Low16(Regs.eax), 0x004F);
  EXPECT_EQ(Regs.esi, 0x13572468u);
  char signature[4];
  CopyFromLowMem(seg, 0, signature, 4);
  EXPECT_EQ(std::string(signature, 4), "VESA");

  // The mode query sets no DI: the block lands at ES:0000h, where DI was left.
  std::vector<uint8_t> canary(256, 0xEE);
  CopyToLowMem(seg, 0, canary.data(), 256);
  // AX must be loaded again because the first call left its status there, while ES still holds the
  // block's segment.
  vpc::SetLow16(Regs.eax, 0x4F01);
  vpc::SetLow16(Regs.ecx, 0x101);
  RealModeInterrupt(0x10, Regs);
  EXPECT_EQ(vpc::Low16(Regs.edi), 0);
  std::vector<uint8_t> block(256);
  CopyFromLowMem(seg, 0, block.data(), 256);
  EXPECT_NE(block, canary);
  // Bytes 18 and 19 hold the width, low byte first: 80h and 02h make 0280h, which is 640.
  EXPECT_EQ(block[18] | (block[19] << 8), 640);  // mode 101h: 640x480
  FreeLowMem(sel);
}

TEST_F(RealModeTest, RealModeInterruptHandsTheHostItsOwnStack) {
  Regs.sp = 0x1111;
  Regs.ss = 0x2222;
  Regs.reserved = 0x33333333;
  vpc::SetLow16(Regs.eax, 0x0013);
  RealModeInterrupt(0x10, Regs);
  // In a DPMI register record a zero SS:SP asks the host to supply the stack, so stale values in
  // the shared Regs must not survive the call.
  EXPECT_EQ(Regs.sp, 0);
  EXPECT_EQ(Regs.ss, 0);
  EXPECT_EQ(Regs.reserved, 0u);
}

TEST_F(RealModeTest, CopiesAddressSegmentTimesSixteenPlusOffset) {
  const uint8_t bytes[3] = {0x11, 0x22, 0x33};
  CopyToLowMem(0x9000, 0x0005, bytes, 3);
  EXPECT_EQ(ReadLowMem8(0x90005), 0x11);
  // 90006h holds 22h and 90007h holds 33h; the low byte comes first, so the word is 3322h.
  EXPECT_EQ(ReadLowMem16(0x90006), 0x3322);
  WriteLowMem32(0x90010, 0xA1B2C3D4);
  uint8_t back[4] = {};
  CopyFromLowMem(0x9001, 0, back, 4);
  EXPECT_EQ(back[0], 0xD4);
  EXPECT_EQ(back[3], 0xA1);
}

TEST_F(RealModeTest, WaitOneTickEndsAtTheNextBoundary) {
  for (int i = 0; i < 3; ++i) {
    const uint32_t before = BiosTickCount();
    Wait1Tick();
    // From the second pass on, the wait starts exactly on a boundary and must still last a whole
    // tick.
    EXPECT_EQ(BiosTickCount(), before + 1);
    EXPECT_EQ(m().clock().Now(), m().clock().TickStart(m().clock().ElapsedTicks()));
  }
}

TEST_F(RealModeTest, WaitOneTickTakesTheMidnightResetAsAChange) {
  StartMachine(vpc::DateTime{2024, 5, 1, 23, 59, 59});
  uint32_t last = BiosTickCount();
  uint32_t now = last;
  int waits = 0;
  // The start is one second before midnight, about 18 ticks, so 100 waits are ample and only keep
  // a missing reset from looping forever.
  while (waits < 100) {
    Wait1Tick();
    ++waits;
    now = BiosTickCount();
    if (now < last) break;
    last = now;
  }
  EXPECT_EQ(now, 0u);
  EXPECT_LT(waits, 100);
}

TEST_F(RealModeTest, VideoModesThroughTheBios) {
  InitVgaMode();
  EXPECT_EQ(m().card().display().bios_mode, 0x13);
  InitTextMode();
  EXPECT_EQ(m().card().display().bios_mode, 0x03);
  // Called straight from protected mode, not through the shared record.
  EXPECT_EQ(Regs.eax, 0u);
}

TEST(RealModeUtilities, GetBitTakesTheBitNumberModulo32) {
  // 32 wraps to bit 0, which is set in 81h and clear in 80h; 63 wraps to bit 31.
  EXPECT_EQ(GetBit(0x81, 32), 1);
  EXPECT_EQ(GetBit(0x80, 32), 0);
  EXPECT_EQ(GetBit(0x80, 7), 1);
  EXPECT_EQ(GetBit(0x80000000u, 31), 1);
  EXPECT_EQ(GetBit(0x80000000u, 63), 1);
}

TEST(RealModeUtilities, IntToStrWritesPlainDecimal) {
  EXPECT_EQ(IntToStr(-2147483648), "-2147483648");
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(2147483647), "2147483647");
  EXPECT_EQ(IntToStr(-7), "-7");
}

TEST_F(RealModeTest, LinearAddrMapsOnlyAboveTheFirstMegabyte) {
  EXPECT_EQ(Linear_Addr(0x100000, 4096), 0xFFFFFFFFu);
  EXPECT_EQ(Linear_Addr(0xA0000, 4096), 0xFFFFFFFFu);
  const uint32_t lfb = Linear_Addr(vpc::kLfbPhysicalAddress, 0x400000);
  EXPECT_NE(lfb, 0xFFFFFFFFu);
  EXPECT_EQ(Int31Error, 0);
}

TEST_F(RealModeTest, KeyboardBiosGivesScanCodeAndCharacter) {
  EXPECT_FALSE(BiosKeyWaiting());
  m().keyboard().Push({0x1E, 'a'});
  m().keyboard().Push({0x48, 0});
  EXPECT_TRUE(BiosKeyWaiting());
  EXPECT_TRUE(BiosKeyWaiting());  // the test takes nothing out
  // The scan code is the high byte and the character the low one: 1Eh and 'a' (61h) give 1E61h. A
  // key without a character leaves the low byte 0.
  EXPECT_EQ(BiosReadKey(), 0x1E61);
  EXPECT_EQ(BiosReadKey(), 0x4800);
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST_F(RealModeTest, HaltEndsTheProgramWithItsCode) {
  try {
    Halt(3);
    FAIL() << "Halt returned";
  } catch (const vpc::ProgramExit& e) {
    EXPECT_EQ(e.code, 3);
  }
}

TEST_F(RealModeTest, LowMemSelectorIsTheFlatDataSelector) {
  EXPECT_EQ(LowMemSelector, m().DataSelector());
  EXPECT_EQ(DataSelector(), m().DataSelector());
  EXPECT_GT(SegmentLimit(DataSelector()), 0u);
}

}  // namespace
