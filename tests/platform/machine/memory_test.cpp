// SPDX-License-Identifier: GPL-2.0-or-later
// The memory map of the first megabyte and the linear frame buffer.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

using MemoryTest = MachineTest;

// Exercises the machine's address decoding: ordinary memory, the VGA window, the text screen, the
// BIOS data area and the linear frame buffer. Most checks write through one path and read through
// another, such as a write through the machine that is then looked up in the card's own memory.
// The card's generation counter serves as the sign that something visible has changed.
TEST_F(MemoryTest, ValuesAreLittleEndianAcrossAccessSizes) {
  m().Write32(0x20000, 0x11223344);
  EXPECT_EQ(m().Read8(0x20000), 0x44);
  EXPECT_EQ(m().Read16(0x20002), 0x1122);
  // The bytes from 0x20000 were 44 33 22 11. Writing BB AA at offset 1 makes them 44 BB AA 11,
  // which reads back as 0x11AABB44.
  m().Write16(0x20001, 0xAABB);
  EXPECT_EQ(m().Read32(0x20000), 0x11AABB44u);
  const uint8_t bytes[] = {1, 2, 3};
  m().WriteBlock(0x30000, bytes, sizeof bytes);
  uint8_t back[3] = {};
  m().ReadBlock(0x30000, back, sizeof back);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 3), std::vector<uint8_t>(bytes, bytes + 3));
}

TEST_F(MemoryTest, TheVgaWindowShowsVideoMemoryFromTheWindowBase) {
  VideoCard& card = m().card();
  const uint64_t generation = card.generation();
  m().Write8(kVgaWindow + 5, 0x7A);
  EXPECT_EQ(card.memory()[5], 0x7A);
  EXPECT_GT(card.generation(), generation);

  card.SetWindowBase(3 * 0x10000);
  // The last two bytes of the 64 KB window, so a bank that is off by one or a swapped byte order
  // would show here.
  m().Write16(kVgaWindow + 0xFFFE, 0xBEEF);
  EXPECT_EQ(card.memory()[3 * 0x10000 + 0xFFFE], 0xEF);
  EXPECT_EQ(card.memory()[3 * 0x10000 + 0xFFFF], 0xBE);
  card.memory()[3 * 0x10000 + 7] = 0x42;
  EXPECT_EQ(m().Read8(kVgaWindow + 7), 0x42);
  // Offset 5 now means video byte 0x30005, which was not written; the 0x7A is still at video byte
  // 5.
  EXPECT_EQ(m().Read8(kVgaWindow + 5), 0x00) << "bank 0 is no longer in view";

  // A bank past the end of video memory decodes nothing.
  card.SetWindowBase(static_cast<uint32_t>(card.memory().size()));
  m().Write8(kVgaWindow, 0x55);
  EXPECT_EQ(m().Read8(kVgaWindow), 0xFF);
}

TEST_F(MemoryTest, BlockCopiesToTheScreenLandInVideoMemory) {
  std::vector<uint8_t> screen(64000);
  // The uint8_t counter wraps from 255 to 0, so the pattern repeats every 256 bytes.
  std::iota(screen.begin(), screen.end(), uint8_t{0});
  m().WriteBlock(kVgaWindow, screen.data(), screen.size());
  EXPECT_TRUE(std::equal(screen.begin(), screen.end(), m().card().memory().begin()));

  // A copy that straddles ordinary memory and the window goes byte by byte.
  const uint8_t straddle[] = {0xA1, 0xA2, 0xA3, 0xA4};
  // The first two bytes go to ordinary memory just below the window, and the other two to video
  // bytes 0 and 1.
  m().WriteBlock(kVgaWindow - 2, straddle, sizeof straddle);
  EXPECT_EQ(m().Read16(kVgaWindow - 2), 0xA2A1);
  EXPECT_EQ(m().card().memory()[0], 0xA3);
  EXPECT_EQ(m().card().memory()[1], 0xA4);
  uint8_t back[4] = {};
  m().ReadBlock(kVgaWindow - 2, back, sizeof back);
  EXPECT_EQ(back[3], 0xA4);
}

TEST_F(MemoryTest, TheTextScreenIsOrdinaryMemoryThatShows) {
  // Low byte 0x20 is a space and high byte 0x07 is its attribute, light grey on black.
  EXPECT_EQ(m().Read16(kTextScreen), 0x0720) << "a blank screen at power-on";
  const uint64_t generation = m().card().generation();
  m().Write16(kTextScreen + 2, 0x1F41);
  EXPECT_EQ(m().Read16(kTextScreen + 2), 0x1F41);
  EXPECT_GT(m().card().generation(), generation);
  const uint64_t after = m().card().generation();
  m().Write8(0x50000, 1);
  EXPECT_EQ(m().card().generation(), after) << "ordinary memory is not on the screen";
}

TEST_F(MemoryTest, AddressesAboveTheFirstMegabyteWrapUntilTheFrameBufferIsMapped) {
  m().Write8(kFirstMegabyte + 0x600, 0x99);
  EXPECT_EQ(m().Read8(0x600), 0x99);
  // Before the mapping call below, a write to this address must not reach the card.
  m().Write8(kLfbPhysicalAddress + 0x10, 0x77);
  EXPECT_EQ(m().card().memory()[0x10], 0x00);

  DpmiRegisters regs;
  // DPMI function 0x0800 maps a physical address range. BX:CX holds the address and SI:DI the
  // size, each split into high and low 16 bits.
  regs.eax = 0x0800;
  regs.ebx = kLfbPhysicalAddress >> 16;
  regs.ecx = kLfbPhysicalAddress & 0xFFFF;
  regs.esi = 0x0040;  // 4 MB
  regs.edi = 0;
  m().Int31(regs, nullptr);
  ASSERT_FALSE(regs.carry);

  // The last four bytes of video memory. Being little-endian, the write puts its top byte, 0xCA,
  // in the very last one.
  const uint32_t last = kLfbPhysicalAddress + static_cast<uint32_t>(m().card().memory().size()) - 4;
  m().Write32(last, 0xCAFEF00D);
  EXPECT_EQ(m().card().memory()[m().card().memory().size() - 1], 0xCA);
  EXPECT_EQ(m().Read32(last), 0xCAFEF00Du);
  std::vector<uint8_t> row(1024, 0x3C);
  m().WriteBlock(kLfbPhysicalAddress + 2048, row.data(), row.size());
  EXPECT_EQ(m().card().memory()[2048 + 1023], 0x3C);
}

TEST_F(MemoryTest, BlockReadsOfTheBiosDataAreaSeeTheCurrentTickCount) {
  m().clock().AdvanceTo(m().clock().TickStart(40));
  uint8_t bda[0x10] = {};
  m().ReadBlock(0x468, bda, sizeof bda);
  // The block starts at 0x468, so the tick count at 0x46C is found in bytes 4 to 7. The top byte
  // is widened first, because shifting an int by 24 could reach its sign bit. After 40 ticks the
  // expected value is 0xC0080.
  const uint32_t count = bda[4] | bda[5] << 8 | bda[6] << 16 | uint32_t{bda[7]} << 24;
  EXPECT_EQ(count, 0xC0058u + 40);
}

TEST_F(MemoryTest, ThePowerOnBiosDataAreaDescribesAColourTextDisplay) {
  EXPECT_EQ(m().Read16(0x413), 640) << "conventional memory in KB";
  EXPECT_EQ(m().Read8(0x449), 0x03);
  EXPECT_EQ(m().Read16(0x44A), 80);
  EXPECT_EQ(m().Read16(0x463), 0x3D4);
  // The BIOS keeps the number of rows less one here, so 24 means a screen of 25 rows.
  EXPECT_EQ(m().Read8(0x484), 24);
}

}  // namespace
}  // namespace vpc::testing
