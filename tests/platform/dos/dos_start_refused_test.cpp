// SPDX-License-Identifier: GPL-2.0-or-later
// A start that the player's choice or the host refuses is no silent failure:
// the notice names the program and why, on every host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/sandbox.h"
#include "support/dos_test_fixture.h"

namespace vpc::testing {
namespace {

TEST_F(DosTest, ARefusedStartSaysWhichProgramAndWhy) {
  WriteHost(c_ / "GAME.EXE", "MZ");
  std::vector<std::string> said;
  dos().SetNotice([&](const std::string& line) { said.push_back(line); });
  std::string why;
  const bool can_start = host::CanStartPrograms(why);
  // A host that starts no program (a web page) says so whatever the choice.
  const std::string refused = can_start ? "programs are refused (see --programs)" : why;
  struct Case {
    ProgramTrust trust;
    bool refused_here;
  };
  for (const Case c :
       {Case{ProgramTrust::Refused, true}, Case{ProgramTrust::Trusted, !can_start}}) {
    if (!c.refused_here) continue;
    said.clear();
    dos().SetPrograms(c.trust);
    int code = -1;
    EXPECT_EQ(dos().Exec("game.exe", "", code, {}), DosError::AccessDenied);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(said, std::vector<std::string>{"cannot start game.exe: " + refused});
  }
}

}  // namespace
}  // namespace vpc::testing
