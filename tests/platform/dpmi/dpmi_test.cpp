// SPDX-License-Identifier: GPL-2.0-or-later
// The DPMI host's INT 31h services as the program calls them.
#include <gtest/gtest.h>

#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

// Drives the INT 31h services through one register-level helper and checks the carry flag, the
// returned registers and the descriptors left behind. Call fills a register set, hands it to the
// machine and returns the changed copy; Base and Allocate build on it. The fixture adds no state
// of its own, so what links two calls in a test is the machine, with its descriptors, its
// conventional memory and its keyboard queue.
class DpmiTest : public MachineTest {
 protected:
  // The upper half of EAX carries a marker, so a test can tell whether a service wrote more than
  // AX. For function 0100h the host sees EAX = ABCD0100h.
  DpmiRegisters Call(uint16_t function, uint32_t bx = 0, uint32_t cx = 0, uint32_t dx = 0,
                     uint32_t si = 0, uint32_t di = 0, RealModeCallStructure* rmcs = nullptr) {
    DpmiRegisters regs;
    regs.eax = 0xABCD0000u | function;
    regs.ebx = bx;
    regs.ecx = cx;
    regs.edx = dx;
    regs.esi = si;
    regs.edi = di;
    m().Int31(regs, rmcs);
    return regs;
  }
  // Service 0006h returns the base split over CX:DX; CX = 000Ah and DX = 0000h join to A0000h.
  uint32_t Base(uint16_t selector) {
    const DpmiRegisters r = Call(0x0006, selector);
    EXPECT_FALSE(r.carry);
    return Low16(r.ecx) << 16 | Low16(r.edx);
  }
  struct Block {
    uint16_t segment, selector;
  };
  // Sizes are in paragraphs of 16 bytes. A refused request fails the test but still returns, and
  // the segment is then the error code from AX.
  Block Allocate(uint16_t paragraphs) {
    const DpmiRegisters r = Call(0x0100, paragraphs);
    EXPECT_FALSE(r.carry) << paragraphs;
    return {Low16(r.eax), Low16(r.edx)};
  }
};

TEST_F(DpmiTest, DosMemoryBlocksAreDisjointConventionalMemoryWithTheirOwnSelectors) {
  const Block a = Allocate(32);
  const Block b = Allocate(0x100);
  EXPECT_GE(a.segment, 0x1000);
  EXPECT_LT(b.segment + 0x100, 0xA000);
  EXPECT_GE(b.segment, a.segment + 32) << "blocks must not overlap";
  EXPECT_EQ(Base(a.selector), uint32_t{a.segment} << 4);
  // A limit is the last valid offset: 32 paragraphs are 512 bytes, so it is 511.
  EXPECT_EQ(m().SegmentLimit(a.selector), 32u * 16 - 1);
  EXPECT_EQ(m().SegmentLimit(b.selector), 0x100u * 16 - 1);
  EXPECT_EQ(Call(0x0100, 32).eax >> 16, 0xABCDu) << "only AX is written";
}

TEST_F(DpmiTest, FreedBlocksAreReusedFirstFitAndMergeWithTheirNeighbours) {
  // FFFFh paragraphs cannot fit below 1 MB, so this request takes nothing and just reads the
  // largest free block from BX.
  const uint16_t initial_largest = Low16(Call(0x0100, 0xFFFF).ebx);
  const Block a = Allocate(0x100);
  const Block b = Allocate(0x100);
  const Block c = Allocate(0x100);
  EXPECT_FALSE(Call(0x0101, 0, 0, b.selector).carry);
  EXPECT_EQ(m().SegmentLimit(b.selector), 0u) << "its selector is gone";
  EXPECT_EQ(Allocate(0x80).segment, b.segment) << "first fit takes the hole";
  // The 80h paragraphs placed at b's old segment stay held while a and c go back, so the largest
  // free run must fall short of the first reading.
  Call(0x0101, 0, 0, a.selector);
  Call(0x0101, 0, 0, c.selector);
  const DpmiRegisters probe = Call(0x0100, 0xFFFF);
  EXPECT_LT(Low16(probe.ebx), initial_largest) << "the block in the middle still splits the arena";
}

TEST_F(DpmiTest, AFailedAllocationReportsInsufficientMemoryAndTheLargestBlock) {
  const DpmiRegisters r = Call(0x0100, 0xFFFF);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(Low16(r.eax), kDpmiInsufficientMemory);
  // Segments 1000h..9FFFh, less one paragraph for the block's control block.
  EXPECT_EQ(Low16(r.ebx), 0x8FFF);
  const Block all = Allocate(0x8FFF);
  const DpmiRegisters none = Call(0x0100, 1);
  EXPECT_TRUE(none.carry);
  EXPECT_EQ(Low16(none.ebx), 0);
  Call(0x0101, 0, 0, all.selector);
  EXPECT_FALSE(Call(0x0100, 0x8FFF).carry) << "freeing gives the whole arena back";
}

TEST_F(DpmiTest, TestsCanMakeTheNextAllocationsFail) {
  // The forced failures leave the arena alone: BX still reports 8FFFh paragraphs free, and the
  // third request succeeds.
  m().FailLowMemAllocations(2);
  for (int i = 0; i < 2; ++i) {
    const DpmiRegisters r = Call(0x0100, 32);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(Low16(r.eax), kDpmiInsufficientMemory);
    EXPECT_EQ(Low16(r.ebx), 0x8FFF);
  }
  EXPECT_FALSE(Call(0x0100, 32).carry);
}

TEST_F(DpmiTest, FreeingSomethingThatIsNoDosBlockFails) {
  // The data selector is a valid descriptor but no block from 0100h; the refusal must leave its
  // limit as it was.
  const DpmiRegisters r = Call(0x0101, 0, 0, m().DataSelector());
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(Low16(r.eax), kDpmiInvalidSelector);
  EXPECT_EQ(m().SegmentLimit(m().DataSelector()), 0xFFFFFFFFu);
}

TEST_F(DpmiTest, NewDescriptorsTakeABaseAndALimit) {
  const DpmiRegisters alloc = Call(0x0000, 0, 1);
  ASSERT_FALSE(alloc.carry);
  const uint16_t selector = Low16(alloc.eax);
  EXPECT_NE(selector, m().DataSelector());
  EXPECT_FALSE(Call(0x0007, selector, 0x000A, 0x0000).carry);
  EXPECT_EQ(Base(selector), 0xA0000u);
  EXPECT_FALSE(Call(0x0008, selector, 0, 0xFFFF).carry);
  EXPECT_EQ(m().SegmentLimit(selector), 0xFFFFu);
  EXPECT_NE(Low16(Call(0x0000, 0, 1).eax), selector);
  EXPECT_EQ(Call(0x0000, 0, 0).carry, true) << "no descriptors asked for";
}

TEST_F(DpmiTest, BadSelectorsAreRefused) {
  for (uint16_t function : {0x0006, 0x0007, 0x0008}) {
    for (uint16_t selector : {0x0000, 0x1234, 0x0F00 | 7}) {
      SCOPED_TRACE(function * 0x10000 + selector);
      const DpmiRegisters r = Call(function, selector, 0, 0x1000);
      EXPECT_TRUE(r.carry);
      EXPECT_EQ(Low16(r.eax), kDpmiInvalidSelector);
      // SegmentLimit reads 0 for a selector without a descriptor, which is also how the test of
      // freed blocks sees that a selector is gone.
      EXPECT_EQ(m().SegmentLimit(selector), 0u);
    }
  }
}

TEST_F(DpmiTest, TheDataSelectorIsFlatAndItsLimitCanBeRaised) {
  EXPECT_EQ(Base(m().DataSelector()), 0u);
  EXPECT_EQ(m().SegmentLimit(m().DataSelector()), 0xFFFFFFFFu);
  EXPECT_FALSE(Call(0x0008, m().DataSelector(), 0xE03F, 0xFFFF).carry);
  EXPECT_EQ(m().SegmentLimit(m().DataSelector()), 0xE03FFFFFu);
}

TEST_F(DpmiTest, ARealModeSegmentAlwaysGetsTheSameSelector) {
  const uint16_t a = Low16(Call(0x0002, 0xB800).eax);
  EXPECT_EQ(Base(a), 0xB8000u);
  EXPECT_EQ(m().SegmentLimit(a), 0xFFFFu);
  EXPECT_EQ(Low16(Call(0x0002, 0xB800).eax), a);
  EXPECT_NE(Low16(Call(0x0002, 0x0040).eax), a);
}

TEST_F(DpmiTest, SimulatedInterruptsRunTheRealModeHandlerOnTheStructure) {
  m().keyboard().Push({0x1E, 'a'});
  RealModeCallStructure rmcs;
  rmcs.eax = 0x1100;
  rmcs.edi = 0x12345678;
  // Set beforehand so that finding it clear shows the handler's work: INT 16h with AH = 11h clears
  // it when a key waits, and AX becomes scan code 1Eh above 'a', 61h.
  rmcs.flags = kZeroFlag;
  const DpmiRegisters r = Call(0x0300, 0x16, 0, 0, 0, 0, &rmcs);
  EXPECT_FALSE(r.carry);
  EXPECT_EQ(rmcs.flags & kZeroFlag, 0);
  EXPECT_EQ(Low16(rmcs.eax), 0x1E61);
  EXPECT_EQ(rmcs.edi, 0x12345678u) << "fields the handler does not set are kept";

  RealModeCallStructure untouched;
  untouched.eax = 0x4C00;
  EXPECT_FALSE(Call(0x0300, 0x60, 0, 0, 0, 0, &untouched).carry);
  EXPECT_EQ(untouched.eax, 0x4C00u) << "no handler behind this vector";
  EXPECT_TRUE(Call(0x0300, 0x16).carry) << "no structure";
}

TEST_F(DpmiTest, OnlyTheCardsFrameBufferCanBeMapped) {
  // The address goes in as BX:CX and the size as SI:DI, here 0040h:0000h or 4 MB. CX is passed as
  // 0, so the comparison below relies on a frame buffer address that is a multiple of 64 KB, and
  // expects it mapped at that same address.
  const DpmiRegisters lfb = Call(0x0800, kLfbPhysicalAddress >> 16, 0x0000, 0, 0x0040, 0x0000);
  EXPECT_FALSE(lfb.carry);
  EXPECT_EQ(Low16(lfb.ebx) << 16 | Low16(lfb.ecx), kLfbPhysicalAddress);
  for (uint32_t physical : {0xA0000u, 0xFFFFFu, 0x00200000u}) {
    SCOPED_TRACE(physical);
    const DpmiRegisters r = Call(0x0800, physical >> 16, physical & 0xFFFF, 0, 0x0001, 0);
    EXPECT_TRUE(r.carry);
    EXPECT_EQ(Low16(r.eax), kDpmiInvalidValue);
  }
}

TEST_F(DpmiTest, UnknownServicesAreUnsupported) {
  const DpmiRegisters r = Call(0x0501);
  EXPECT_TRUE(r.carry);
  EXPECT_EQ(Low16(r.eax), kDpmiUnsupported);
}

}  // namespace
}  // namespace vpc::testing
