// SPDX-License-Identifier: GPL-2.0-or-later
// A launcher machine in mode 13h for the menu tests: three entries, a
// one-glyph menu font and system font, and a background whose colours and
// pixels the tests can tell apart.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "dos/realmode.h"
#include "menu/korvn.h"
#include "menu/main_menu.h"
#include "support/launcher_fixture.h"
#include "support/picture_rows_builder.h"

class MenuTest : public LauncherTest {
 protected:
  static constexpr uint8_t kGlyphValue = 3;
  static constexpr uint8_t kBackgroundPixel = 9;

  void SetUp() override {
    LauncherTest::SetUp();
    ResetMainMenu();
    InitVgaMode();
    MenuFont.spacing = 2;
    SystemFont.spacing = 2;
    // Every caption's letters draw as one pixel of value 3 at their origin.
    for (const char c : std::string_view("ABCQrvx")) {
      MenuFont.glyphs[static_cast<uint8_t>(c)] = {1, 1, PictureOf({{kGlyphValue}})};
      SystemFont.glyphs[static_cast<uint8_t>(c)] = {1, 1, PictureOf({{kGlyphValue}})};
    }
    const std::array<uint16_t, 3> ys = {20, 40, 60};
    for (int i = 0; i < 3; ++i) {
      settings.menu[i] = {10, ys[i], std::string(1, char('A' + i)), uint8_t(16 * (i + 1)),
                          std::string("s") + char('0' + i) + ".txt"};
    }
    settings.menu_count = 3;
    for (int i = 0; i < 256; ++i) {
      // Blue, green, red.
      Background.palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    }
    for (auto& row : Background.image)
      row.fill(kBackgroundPixel);
  }
  void TearDown() override {
    ResetMainMenu();
    LauncherTest::TearDown();
  }

  uint8_t Pixel(uint32_t x, uint32_t y) { return m().Read8(0xA0000 + y * 320 + x); }
  // The base colour entry i shows at its origin, less the glyph value.
  int EntryColour(int i) { return Pixel(settings.menu[i].x, settings.menu[i].y) - kGlyphValue; }
  std::array<uint8_t, 3> Dac(int index) {
    const auto p = m().card().Palette();
    return {p[index * 3], p[index * 3 + 1], p[index * 3 + 2]};
  }
};
