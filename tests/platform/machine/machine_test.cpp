// SPDX-License-Identifier: GPL-2.0-or-later
// The machine as a whole: which machine is current, how runs end, and where
// ports and interrupts go.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/machine_fixture.h"

namespace vpc::testing {
namespace {

using MachineBasicsTest = MachineTest;

// Checks the machine's basic wiring: the process-wide current machine, the default for drive C,
// and the routing of ports and interrupts to the video card. It also checks that Terminate and
// Stop leave by exceptions carrying their codes. The tests of the current machine clear that
// shared pointer first, so they do not depend on what ran before.
TEST(CurrentMachineTest, TheCurrentMachineIsSetByItsOwnerAndForgottenWhenItGoes) {
  Machine::SetCurrent(nullptr);
  EXPECT_EQ(Machine::CurrentOrNull(), nullptr);
  {
    Machine machine(TestConfig());
    Machine::SetCurrent(&machine);
    EXPECT_EQ(&Machine::Current(), &machine);
  }
  EXPECT_EQ(Machine::CurrentOrNull(), nullptr);
}

TEST(CurrentMachineDeathTest, AskingForAMachineWhenNoneIsSetIsAProgrammingError) {
  Machine::SetCurrent(nullptr);
  EXPECT_DEATH_IF_SUPPORTED(Machine::Current(), "no machine");
}

TEST(DrivesTest, DriveCIsTheHostsCurrentFolderUnlessMapped) {
  MachineConfig config = TestConfig();
  // With the mapping from TestConfig gone, drive C has to fall back to its default.
  config.drives.clear();
  Machine machine(config);
  const auto host = machine.dos().HostPath("C:\\");
  ASSERT_TRUE(host.has_value());
  EXPECT_TRUE(std::filesystem::equivalent(*host, std::filesystem::current_path()));
}

TEST_F(MachineBasicsTest, RunsEndByExceptionsThatCarryTheirCodes) {
  try {
    m().Terminate(3);
    FAIL();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  try {
    m().Stop(124, "tick limit");
    FAIL();
  } catch (const MachineStop& stop) {
    EXPECT_EQ(stop.code, 124);
    EXPECT_EQ(stop.message, "tick limit");
  }
}

TEST_F(MachineBasicsTest, DacPortsReachTheCard) {
  // Port 0x3C8 selects the palette entry to write, and 0x3C9 then takes red, green and blue in
  // turn. Entry 7 therefore fills palette bytes 21 to 23.
  m().Out8(0x3C8, 7);
  for (uint8_t v : {0x3F, 0x20, 0x01})
    m().Out8(0x3C9, v);
  const auto palette = m().card().Palette();
  EXPECT_EQ(palette[7 * 3 + 0], 0x3F);
  EXPECT_EQ(palette[7 * 3 + 2], 0x01);
  // Reading has its own index port, 0x3C7, after which 0x3C9 returns the same three components in
  // order.
  m().Out8(0x3C7, 7);
  EXPECT_EQ(m().In8(0x3C9), 0x3F);
  EXPECT_EQ(m().In8(0x3C9), 0x20);
  EXPECT_EQ(m().In8(0x3C9), 0x01);
  EXPECT_EQ(m().In8(0x60), 0xFF) << "nothing decodes other ports";
}

TEST_F(MachineBasicsTest, Int10hReachesTheVideoBiosAndOtherVectorsDoNothing) {
  RealModeCallStructure regs;
  // AH = 0 is the BIOS call that sets a video mode, and AL = 0x13 is the mode.
  regs.eax = 0x0013;
  m().Interrupt(0x10, regs);
  EXPECT_EQ(m().card().display().bios_mode, 0x13);
  RealModeCallStructure other;
  other.eax = 0x1234;
  other.flags = 0x0202;
  m().Interrupt(0x33, other);
  EXPECT_EQ(other.eax, 0x1234u);
  EXPECT_EQ(other.flags, 0x0202);
}

}  // namespace
}  // namespace vpc::testing
