// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of vkconv: the direction, the files and what to do with
// them.
#pragma once

#include <string>
#include <vector>

namespace vkconv {

enum class Request { Convert, Help, Version };
enum class Direction { None, ToCp866, ToUtf8 };

struct Options {
  Request request = Request::Convert;
  Direction direction = Direction::None;
  std::vector<std::string> files;
  std::string output;  // -o: where the one file's conversion goes; empty for in place
  bool check = false;  // report, write nothing
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace vkconv
