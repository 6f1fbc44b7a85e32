// SPDX-License-Identifier: GPL-2.0-or-later
// The run's settings: what the configuration sets and the version texts
// chosen by its language. A module of its own, below the fonts, pictures and
// scripts that read it; the configuration reader in korvn fills it in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A menu entry.
struct Tmenu {
  uint16_t x = 0;
  uint16_t y = 0;
  std::string caption;  // at most 23 bytes
  uint8_t colour = 0;
  std::string script;  // script file name, or "quit"
};

// A text label.
struct TText {
  uint16_t x = 0;
  uint16_t y = 0;
  std::string text;  // at most 23 bytes
  uint8_t colour = 0;
};

constexpr size_t kMaxCaption = 23;

enum class Language { English, Russian };

// Everything the configuration sets, with the values before it is read.
struct Settings {
  bool debug = false;
  std::string dir;  // the resource folder
  std::array<Tmenu, 256> menu{};
  uint8_t menu_count = 0;
  std::array<TText, 256> labels{};
  uint8_t label_count = 0;
  Language language = Language::English;
  float fade_up = 11.0f;
  float fade_down = -7.0f;
};
extern Settings settings;

// The version line texts, set once after the configuration is read.
extern std::string version_text;
extern std::string release_date_text;

// The settings and texts back to program start.
void ResetSettings();
