// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/folder_builder.h"
#include "e2e/menu_fixture.h"

namespace {

using e2e::LauncherFolder;
using e2e::Widen;

// Palette entry 255 (the top of the pulsing ramp) in shots p0, p1, ..., as
// the 6-bit level; -1 for a shot that did not come out.
std::vector<int> TopOfRamp(const LauncherFolder& folder, int count) {
  std::vector<int> levels;
  for (int i = 0; i < count; ++i) {
    const e2e::Shot shot = folder.ShotAt("p" + std::to_string(i) + ".png");
    if (!shot.ok || shot.palette.size() != 256) {
      levels.push_back(-1);
      continue;
    }
    const e2e::Rgb top = shot.palette[255];
    int level = -1;
    for (int v = 0; v < 64; ++v) {
      if (top == e2e::Rgb{Widen(uint8_t(v)), Widen(uint8_t(v)), Widen(uint8_t(v))}) level = v;
    }
    levels.push_back(level);
  }
  return levels;
}

std::string Join(const std::vector<int>& v) {
  std::string s;
  for (int x : v)
    s += std::to_string(x) + " ";
  return s;
}

TEST(MenuPulse, TheDefaultStepsGiveACycleOfThirteenTicks) {
  const LauncherFolder folder("menu_pulse_default");
  e2e::MenuFolder(folder);
  constexpr int kShots = 30;
  const e2e::RunResult run = folder.Run("wait 5\n" + e2e::ShotsPerTick("p", kShots) + "key Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const std::vector<int> cycle = {63, 56, 49, 42, 35, 28, 21, 14, 10, 21, 32, 43, 54};
  const std::vector<int> levels = TopOfRamp(folder, kShots);
  // One shot per tick: consecutive shots are consecutive steps of the cycle.
  bool matched = false;
  for (size_t offset = 0; offset < cycle.size() && !matched; ++offset) {
    matched = true;
    for (int i = 0; i < kShots; ++i) {
      if (levels[i] != cycle[(offset + i) % cycle.size()]) matched = false;
    }
  }
  EXPECT_TRUE(matched) << Join(levels);

  // The ramp runs from black at 240 to the level at 255.
  const e2e::Shot shot = folder.ShotAt("p0.png");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.palette[240], (e2e::Rgb{0, 0, 0}));
}

TEST(MenuPulse, AConfiguredFadeUpStepTakesOverAtTheFirstTurnAtTheBottom) {
  const LauncherFolder folder("menu_pulse_fade_up");
  e2e::MenuFolder(folder, "menufadeup 0.5\r\n");
  constexpr int kShots = 24;
  // From the start of the run, so that the first pulse ticks are seen.
  const e2e::RunResult run = folder.Run(e2e::ShotsPerTick("p", kShots) + "key Esc\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::vector<int> levels = TopOfRamp(folder, kShots);
  // Shots before the menu came up show no ramp yet; the menu itself shows
  // full brightness until the first pulse tick, which may fall in the same
  // tick as the menu's start.
  while (!levels.empty() && levels.front() != 63)
    levels.erase(levels.begin());
  if (levels.size() > 1 && levels[1] == 63) levels.erase(levels.begin());
  // The first tick still adds the default 11 (and turns at once); on the way
  // up from 10 the half steps round to the even neighbour.
  const std::vector<int> expected = {63, 56, 49, 42, 35, 28, 21, 14, 10, 10,
                                     11, 12, 12, 12, 13, 14, 14, 14, 15};
  ASSERT_GE(levels.size(), expected.size()) << Join(levels);
  levels.resize(expected.size());
  EXPECT_EQ(levels, expected) << Join(levels);
}

}  // namespace
