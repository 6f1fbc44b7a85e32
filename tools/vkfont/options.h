// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of vkfont: a subcommand, its files and its options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vkfont {

// A malformed command line; a failed operation is 1.
constexpr int kUsageExitCode = 2;
constexpr int kFailureExitCode = 1;

enum class Command { Help, Version, Cut, Sample };
enum class Palette { Vga, Grey, Ramps };

struct SampleOptions {
  uint32_t colour = 0;
  std::optional<int16_t> spacing;  // the font kind's own when not given
  Palette palette = Palette::Vga;
  int scale = 1;
  bool full_screen = false;
};

struct Options {
  Command command = Command::Help;
  // cut: sheet, description, font file; sample: font file or glyph font
  // description, text, PNG file.
  std::vector<std::string> files;
  SampleOptions sample;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace vkfont
