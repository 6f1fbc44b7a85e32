// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "menu_screen_fixture.h"

namespace {

// Steps the menu's pulse tick by tick and compares the brightness that reaches the DAC with listed
// values. AdvancePulse changes the shared Level by the current fade step and updates the ramp
// 240-255; Pulse collects the ramp's top after each tick, and Join prints that list when a
// comparison fails. Level carries over from tick to tick, so a table row calls ResetMainMenu
// before it sets its own steps.
std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int x : v)
    s += std::to_string(x) + " ";
  return s;
}

class PulseTest : public MenuTest {
 protected:
  // The top of the ramp 240-255 after each of `ticks` pulse ticks.
  std::vector<int> Pulse(int ticks) {
    std::vector<int> tops;
    for (int i = 0; i < ticks; ++i) {
      AdvancePulse();
      const auto top = Dac(255);
      EXPECT_TRUE(top[0] == top[1] && top[1] == top[2]);
      EXPECT_EQ(Dac(240), (std::array<uint8_t, 3>{0, 0, 0}));
      tops.push_back(top[0]);
    }
    return tops;
  }
};

TEST_F(PulseTest, TheStepsMoveTheLevelBetweenItsTurningPoints) {
  struct Case {
    const char* name;
    float fade_up;
    float fade_down;
    std::vector<int> tops;
  };
  // In the default cycle 14 - 7 = 7 is too low and becomes 10, and 54 + 11 = 65 is above 64 and
  // becomes 63.
  const std::vector<Case> cases = {
      {"default steps, a cycle of 13 ticks",
       11.0f,
       -7.0f,
       {63, 56, 49, 42, 35, 28, 21, 14, 10, 21, 32, 43, 54, 63, 56}},
      // The first tick still adds the default 11; halves round to even.
      {"fade-up 0.5 from the first turn at the bottom",
       0.5f,
       -7.0f,
       {63, 56, 49, 42, 35, 28, 21, 14, 10, 10, 11, 12, 12, 12, 13, 14, 14, 14}},
      {"fade-up 0 stays dark", 0.0f, -7.0f, {63, 56, 49, 42, 35, 28, 21, 14, 10, 10, 10, 10}},
      // 63 + 1 = 64 is not above 64: the level 64 reaches the DAC as 63.
      {"a positive fade-down step stays at the top", 11.0f, 1.0f, {63, 63, 63, 63, 63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMainMenu();
    settings.fade_up = c.fade_up;
    settings.fade_down = c.fade_down;
    const std::vector<int> tops = Pulse(static_cast<int>(c.tops.size()));
    EXPECT_EQ(tops, c.tops) << Join(tops);
  }
}

TEST_F(PulseTest, ALevelOf64ReachesTheDacAs63) {
  // From 10 at tick 9, steps of 1 reach 64 at tick 63, inside the 80.
  settings.fade_up = 1.0f;
  bool reached_64 = false;
  for (int i = 0; i < 80; ++i) {
    AdvancePulse();
    reached_64 |= Level.red == 64.0f;
    ASSERT_LE(Dac(255)[0], 63);
    if (Level.red == 64.0f) {
      EXPECT_EQ(Dac(255)[0], 63);
    }
  }
  EXPECT_TRUE(reached_64);
}

TEST_F(PulseTest, EachTickRedrawsTheHighlightedCaption) {
  CurrentEntry = 2;
  // The menu has not been drawn yet, so the 240 must come from this tick.
  AdvancePulse();
  EXPECT_EQ(EntryColour(2), 240);
  EXPECT_NE(EntryColour(0), 240);
}

}  // namespace
