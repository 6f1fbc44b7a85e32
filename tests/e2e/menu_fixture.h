// SPDX-License-Identifier: GPL-2.0-or-later
// The menu folder most menu tests share: three entries on a plain
// background whose palette differs in every channel, and helpers that read
// the highlight and the pulse from shots.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/folder_builder.h"

namespace e2e {

constexpr uint8_t kBackgroundPixel = 5;
constexpr uint8_t kEntryColour = 16;
constexpr int kEntryX = 10;
constexpr int kEntryY[] = {20, 40, 60};

// The background's own colours: distinct in every channel.
inline Rgb MenuColour(int i) {
  return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
}

// Up to three entries "One", "Two", "Three" running `scripts`.
inline void MenuFolder(const LauncherFolder& folder, const std::string& extra_settings = "",
                       const std::vector<std::string>& scripts = {"a.txt", "b.txt", "c.txt"}) {
  folder.Background(MenuColour, [](int, int) { return kBackgroundPixel; });
  const char* captions[] = {"One", "Two", "Three"};
  std::string ini;
  for (size_t i = 0; i < scripts.size(); ++i) {
    ini += "menu " + std::to_string(kEntryX) + " " + std::to_string(kEntryY[i]) + " " +
           std::to_string(kEntryColour) + " " + captions[i] + " " + scripts[i] + "\r\n";
  }
  folder.Ini(ini + extra_settings);
}

// Which of the three entries a shot shows highlighted (-1: none or several).
inline int Highlighted(const Shot& shot) {
  int found = -1;
  for (int i = 0; i < 3; ++i) {
    if (shot.At(kEntryX, kEntryY[i]) == 240 + kGlyphValue) {
      if (found != -1) return -1;
      found = i;
    }
  }
  return found;
}

// The input script lines that take one shot per tick, `count` of them.
inline std::string ShotsPerTick(const std::string& prefix, int count) {
  std::string steps;
  for (int i = 0; i < count; ++i)
    steps += "wait 1\nshot " + prefix + std::to_string(i) + ".png\n";
  return steps;
}

}  // namespace e2e
